#!/bin/bash
# The command lines of quillet and quillet-sample: help, and options that
# are refused with the usage line and status 2, whether or not there is a
# display (a refused line never reaches it).
#
# Usage: command_line_test.sh QUILLET QUILLET_SAMPLE
set -u
quillet=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export HOME=$work XDG_CONFIG_HOME=$work/config
failed=0

# check STATUS STDOUT_START STDERR_PART DISPLAY PROGRAM ARG...
# (an empty STDERR_PART: nothing on standard error)
check() {
  local status=$1 out=$2 err=$3 display=$4
  shift 4
  local got
  if [ -n "$display" ]; then
    DISPLAY=$display "$@" > out.txt 2> err.txt < /dev/null
  else
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" > out.txt 2> err.txt < /dev/null
  fi
  got=$?
  local what="$(basename "$1") ${*:2} (DISPLAY=${display:-unset})"
  if [ "$got" != "$status" ]; then
    echo "FAIL $what: status $got, not $status"; failed=1
  elif [ "$(head -c ${#out} out.txt)" != "$out" ]; then
    echo "FAIL $what: standard output starts \"$(head -c 80 out.txt)\", not \"$out\""; failed=1
  elif [ -z "$err" ] && [ -s err.txt ]; then
    echo "FAIL $what: standard error is not empty: $(cat err.txt)"; failed=1
  elif [ -n "$err" ] && ! grep -qF -- "$err" err.txt; then
    echo "FAIL $what: standard error lacks \"$err\": $(cat err.txt)"; failed=1
  else
    echo "ok   $what"
  fi
}

# No display, and a display that is not there: the same refusals.
for display in "" ":4711"; do
  check 2 "" "quillet: unknown option '--bogus'" "$display" "$quillet" --bogus
  check 2 "" "Usage: quillet [OPTION]... [MODULE]" "$display" "$quillet" -x NOTES.QNB
  check 2 "" "Try 'quillet --help'" "$display" "$quillet" --desktop --verbose
  check 2 "" "quillet: --script needs a file name" "$display" "$quillet" --script
  check 2 "" "quillet: --make-demo needs a folder" "$display" "$quillet" --make-demo
  check 2 "" "Usage: quillet-sample" "$display" "$sample" --bogus
  check 2 "" "quillet-sample: --script needs a file name" "$display" "$sample" --script
done
check 2 "" "quillet: --headless needs --script FILE" "" "$quillet" --headless

# -h is --help, for both programs, with and without a display.
for display in "" ":4711"; do
  for flag in -h --help; do
    check 0 "Usage: quillet [OPTION]... [MODULE]" "" "$display" "$quillet" "$flag"
    check 0 "Usage: quillet-sample" "" "$display" "$sample" "$flag"
  done
done
"$quillet" --help > long.txt
"$quillet" -h > short.txt
cmp -s long.txt short.txt || { echo "FAIL quillet -h differs from --help"; failed=1; }
grep -q -- "-h, --help" long.txt || { echo "FAIL quillet --help does not name -h"; failed=1; }

# After "--" a name that starts with "-" is a module, not an option: the
# run goes on to look for a display.
check 1 "" "quillet: no display" "" "$quillet" -- -x.QNB
[ -e ./--help ] && { echo "FAIL a file named --help was made"; failed=1; }

[ "$failed" = 0 ] && echo PASS
exit "$failed"
