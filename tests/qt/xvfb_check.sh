#!/bin/bash
# The Qt driver on a real X server (Xvfb): a person's typing, clicks,
# Enter, Escape, a double click and a right click on the sample program,
# a key its item field refuses, and files dragged in from and out to
# another program.
#
# Usage: xvfb_check.sh SAMPLE PEER
#   SAMPLE  the sample under the Qt driver (writes layout.txt, refuses "#")
#   PEER    the other program (drop_peer: "accept OUT" or "drag FILE")
# Exits 77, which CTest counts as skipped, without xvfb-run or xdotool.
set -u
sample=$1
peer=$2
if ! command -v xvfb-run > /dev/null || ! command -v xdotool > /dev/null; then
  echo "xvfb-run or xdotool is missing: skipped"
  exit 77
fi
if [ -z "${XVFB_CHECK_INSIDE:-}" ]; then
  exec env XVFB_CHECK_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
cleanup() {
  for p in $(jobs -p); do kill "$p" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
mkdir -m 700 run config
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config

fail() {
  [ -n "${XVFB_CHECK_SHOT:-}" ] && command -v import > /dev/null && import -window root "$XVFB_CHECK_SHOT"
  echo "FAIL: $*"
  for w in $(xdotool search --onlyvisible --name "" 2> /dev/null); do echo "window [$(xdotool getwindowname "$w")]"; done
  for f in SAMPLE.TXT sample.log peer.log; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}
# Waits for a condition, up to 10 seconds.
waitFor() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for: $*"
}
windowNamed() {
  local literal
  literal=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
  xdotool search --onlyvisible --name "^$literal\$" > /dev/null 2>&1
}
noWindowNamed() { ! windowNamed "$1"; }
saved() { grep -qx "$1" SAMPLE.TXT 2> /dev/null; }
notSaved() { [ -f SAMPLE.TXT ] && ! grep -q "$1" SAMPLE.TXT; }
# The middle of a control, and of the list's rows (a row is about 18
# pixels high), from the sample's layout.txt.
centerOf() { awk -v n="$1" '$1 == n { printf "%d %d", $2 + $4 / 2, $3 + $5 / 2 }' layout.txt; }
listRow() { awk -v r="$1" '$1 == "list" { printf "%d %d", $2 + 30, $3 + 10 + 18 * r }' layout.txt; }
# Moves the pointer to x y in steps, as a hand does.
glide() {
  read -r fx fy < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((fx + ($1 - fx) * i / 8)) $((fy + ($2 - fy) * i / 8))
    sleep 0.05
  done
}

"$sample" > sample.log 2>&1 &
pid=$!
waitFor windowNamed "Shopping List"
waitFor test -f layout.txt
# The keyboard to the sample (another program's window may have taken it).
focusSample() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Shopping List$' | head -1)"; }
focusSample

# Typing into the item field, whose subclass refuses "#"; Enter presses
# the default button (Add).
xdotool type --delay 30 "Mi#lk"
xdotool key Return
xdotool type --delay 30 "Bread"
xdotool key alt+u Return alt+s
waitFor saved "1 x Bread !"
saved "1 x Milk" || fail "the refused # reached the field"

# A click selects an item; a double click renames it.
read -r x y < <(listRow 0)
xdotool mousemove "$x" "$y" click 1
xdotool click --repeat 2 --delay 60 1
waitFor windowNamed "Rename Item"
xdotool type --delay 30 "Butter"
xdotool key Return
waitFor noWindowNamed "Rename Item"
# Escape leaves the rename dialog without a change.
xdotool click --repeat 2 --delay 60 1
waitFor windowNamed "Rename Item"
xdotool type --delay 30 "Cream"
xdotool key Escape
waitFor noWindowNamed "Rename Item"
xdotool key alt+s
waitFor saved "Butter"
grep -q Cream SAMPLE.TXT && fail "Escape renamed the item"

# A right click opens the list's popup menu; its Remove asks first.
read -r x y < <(listRow 1)
xdotool mousemove "$x" "$y" click 1 click 3
waitFor windowNamed "Popup Menu"
xdotool key r
waitFor windowNamed "Remove Item?"
xdotool key y
waitFor noWindowNamed "Remove Item?"
xdotool key alt+s
waitFor notSaved "Bread"

# A file dragged in from another program: its lines become items.
printf 'Eggs\nFlour\n' > groceries.txt
"$peer" drag "$work/groceries.txt" > peer.log 2>&1 &
peerPid=$!
waitFor windowNamed "Drop Peer"
xdotool mousemove 1020 220 mousedown 1
glide 1040 240
read -r x y < <(centerOf list)
glide "$x" "$y"
glide $((x + 10)) "$y"
xdotool mouseup 1
waitFor grep -q "drag ended: taken" peer.log
waitFor grep -q "drag finished" peer.log
kill "$peerPid"
focusSample
xdotool key alt+s
waitFor saved "Flour"

# An item dragged out with the right button: the other program gets it as
# a file.
"$peer" accept "$work/received.txt" > peer.log 2>&1 &
waitFor windowNamed "Drop Peer"
read -r x y < <(listRow 0)
xdotool mousemove "$x" "$y" click 1
xdotool mousedown 3
glide $((x + 30)) "$y"
glide 1020 220
glide 1030 230
xdotool mouseup 3
waitFor test -f received.txt
grep -q "/TMPDIR/Butter.TXT$" received.txt || fail "received $(cat received.txt)"

# File, Exit: the program ends (through DosExit) with status 0.
focusSample
xdotool key alt+f
waitFor windowNamed "File"
xdotool key x
waitFor noWindowNamed "Shopping List"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "the sample ended with status $status"
echo "xvfb check passed"
