#!/usr/bin/env bash
# Sets everything up, builds Quillet and starts it on a fresh demo folder.
# With a display the window opens; without one the demo script is played
# headless through the scripted user.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
# Only the program (and the help library beside it), not the test suite.
QUILLET_TARGET=quillet "$top/scripts/build.sh"
build=${QUILLET_BUILD_DIR:-$top/build}
demo=${QUILLET_DEMO_DIR:-$top/demo}
rm -rf "$demo"
mkdir -p "$demo/.config"
# The demo keeps its own user profile, so the real one is not touched.
export XDG_CONFIG_HOME="$demo/.config"
"$build/quillet" --make-demo "$demo"
cd "$demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/quillet"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): playing the demo headless."
exec "$build/quillet" --headless --script "$top/scripts/demo.qs"
