#!/bin/bash
# Runs a command on a virtual X server of its own (Xvfb, 1280x1024) and
# ends the server after it; the command's exit status is the script's.
#
# Usage: with_xvfb.sh COMMAND [ARG]...
# Exits 77, which CTest counts as skipped, without Xvfb, xauth, xdpyinfo,
# xdotool or mcookie.
#
# Xvfb picks a free display number itself and writes it once it takes
# connections; the display must then answer before the command starts.
# The server loads every cookie of its file whatever display it names, so
# the client's entry is added once the number is known. No key repeats: a
# key held down while the machine is busy would type twice. No reset when
# the last client leaves: the first look at the display would otherwise
# close it under the command's feet.
set -u
for tool in Xvfb xauth xdpyinfo xdotool mcookie; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is missing: skipped"
    exit 77
  fi
done

# Seconds the server may take to come up.
limit=90

dir=$(mktemp -d)
xvfbPid=
cleanup() {
  if [ -n "$xvfbPid" ]; then
    kill "$xvfbPid" 2> /dev/null
    wait "$xvfbPid" 2> /dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$dir/xvfb.log" ] && { echo "--- Xvfb"; cat "$dir/xvfb.log"; }
  exit 1
}

export XAUTHORITY=$dir/xauth
cookie=$(mcookie)
: > "$dir/display"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2> /dev/null
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset -r -screen 0 1280x1024x24 \
  3> "$dir/display" > "$dir/xvfb.log" 2>&1 &
xvfbPid=$!
number=
deadline=$((SECONDS + limit))
until [ -n "$number" ]; do
  read -r number < "$dir/display"
  [ -n "$number" ] && break
  kill -0 "$xvfbPid" 2> /dev/null || fail "Xvfb did not start"
  [ "$SECONDS" -lt "$deadline" ] || fail "Xvfb named no display within $limit seconds"
  sleep 0.05
done
export DISPLAY=:$number
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
deadline=$((SECONDS + limit))
until xdpyinfo > /dev/null 2>&1; do
  [ "$SECONDS" -lt "$deadline" ] || fail "display $DISPLAY does not answer within $limit seconds"
  sleep 0.05
done

"$@"
