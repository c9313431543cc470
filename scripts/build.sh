#!/usr/bin/env bash
# Configures and builds Quillet into build/ (or $QUILLET_BUILD_DIR), with
# $QUILLET_JOBS jobs (all cores when unset); everything, or only the target
# $QUILLET_TARGET names. Arguments go to the configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLET_BUILD_DIR:-$top/build}
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$top" -B "$build" "$@" >/dev/null
if [ -n "${QUILLET_TARGET:-}" ]; then
  cmake --build "$build" -j "$jobs" --target "$QUILLET_TARGET"
else
  cmake --build "$build" -j "$jobs"
fi
