#!/bin/sh
# Runs GoogleTest cases that need a user without every right (a module it
# may not read or write, a folder it may not write in) as such a user:
# the one running the tests, unless that is root; then the user nobody,
# through setpriv. Fails when a case was skipped even so.
#
# Usage: unprivileged.sh TEST_PROGRAM FILTER
# Exits 77 (skipped) as root without setpriv or the user nobody.
set -u
program=$1
filter=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v setpriv > /dev/null || ! id nobody > /dev/null 2>&1; then
    echo "setpriv or the user nobody is missing: skipped"
    exit 77
  fi
  group=$(id -gn nobody)
  TMPDIR=/tmp setpriv --reuid=nobody --regid="$group" --clear-groups --inh-caps=-all \
    "$program" --gtest_filter="$filter" > "$out" 2>&1
else
  "$program" --gtest_filter="$filter" > "$out" 2>&1
fi
status=$?
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' "$out"; then
  echo "FAIL: a case was skipped, though it ran without the rights it needs"
  exit 1
fi
grep -q '^\[  PASSED  \] [1-9]' "$out" || { echo "FAIL: no case ran"; exit 1; }
