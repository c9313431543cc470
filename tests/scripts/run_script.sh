#!/usr/bin/env bash
# Plays scripts in a fresh temporary directory with its own user profile
# and printer file, one run of the program each, in order, in the same
# directory:  run_script.sh PROGRAM SCRIPT [SCRIPT...]
# Relative names (the program, the scripts, $QUILLET_FIXTURES) are taken
# from the directory it is started in.
set -u
absolute() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s' "$PWD/$1" ;; esac; }
program=$1
shift
case $program in */*) program=$(absolute "$program") ;; esac
# The programs built beside it (qnb) are on the PATH, for "run" steps.
case $program in */*) export PATH="$(dirname "$program"):$PATH" ;; esac
scripts=()
for script in "$@"; do scripts+=("$(absolute "$script")"); done
if [ ${#scripts[@]} -eq 0 ]; then
  echo "usage: run_script.sh PROGRAM SCRIPT [SCRIPT...]" >&2
  exit 2
fi
[ -n "${QUILLET_FIXTURES:-}" ] && export QUILLET_FIXTURES=$(absolute "$QUILLET_FIXTURES")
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
for script in "${scripts[@]}"; do
  "$program" --headless --script "$script" || exit 1
done
