#!/usr/bin/env bash
# Plays scripts in a fresh temporary directory with its own user profile
# and printer file, one run of the program each, in order, in the same
# directory:  run_script.sh PROGRAM SCRIPT [SCRIPT...]
set -u
program=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-script.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config"
export QUILLET_PRINTER="$work/printer.out"
export QUILLET_SOURCE_DIR
QUILLET_SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
unset DISPLAY WAYLAND_DISPLAY
cd "$work/run" || exit 1
for script in "$@"; do
  "$program" --headless --script "$script" || exit 1
done
