#!/usr/bin/env bash
# Sets everything up, builds Quillet and runs the whole test suite.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$@"
build=${QUILLET_BUILD_DIR:-$top/build}
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
cd "$build"
ctest --output-on-failure -j "$jobs"
