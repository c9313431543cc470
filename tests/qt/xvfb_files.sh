#!/bin/bash
# Files in and out of the program with another program on a real X server
# (Xvfb) under the Qt driver: a record dragged from the main list, and
# from the View window's editor, onto the other program's folder arrives
# there as a file with its header and text, even though that program
# copies it only after the drop; a file dragged
# from the other program onto the main list becomes a record; the
# program's drag folder is gone once it ends.
#
# Usage: with_xvfb.sh xvfb_files.sh QUILLET PEER MODULE
#   QUILLET  the program
#   PEER     the other program (drop_peer: "copy DIR" or "drag FILE")
#   MODULE   the fixture B.QNB (Birthdays, Recipes, Travel; 4000-byte records)
# Runs under with_xvfb.sh, which gives it a display of its own.
set -u
quillet=$1
peer=$2
module=$3

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home dropped
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home LC_ALL=C
cp "$module" B.QNB
printf '%s' "$work/B.QNB" > QUILLET.DAT
truncate -s 12750 QUILLET.DAT

logs="quillet.log peer.log"
mainWindow() { xdotool search --onlyvisible --name "^Quillet ver" 2> /dev/null | head -1; }
hasMainWindow() { [ -n "$(mainWindow)" ]; }
noMainWindow() { [ -z "$(mainWindow)" ]; }
peerSaid() { grep -qx "$1" peer.log 2> /dev/null; }
# Bytes of the module at an offset.
holds() { [ "$(dd if=B.QNB bs=1 skip="$1" count="${#2}" 2> /dev/null)" = "$2" ]; }

"$quillet" > quillet.log 2>&1 &
pid=$!
waitFor hasMainWindow
eval "$(xdotool getwindowgeometry --shell "$(mainWindow)")"
# The main list's rows (about 14 pixels high below the menu bar) and a
# place in the list below them.
rowX=$((X + 60))
rowY() { echo $((Y + 44 + 14 * $1)); }
emptyY=$((Y + 300))

# The record "Recipes" dragged onto the other program, which copies the
# file only once the drop is over, as a file manager does.
"$peer" copy "$work/dropped" > peer.log 2>&1 &
peerPid=$!
waitFor peerSaid ready
# The press selects the row it is on.
xdotool mousemove "$rowX" "$(rowY 1)" mousedown 1
glide $((rowX + 40)) "$(rowY 1)"
glide 1020 220
glide 1030 230
step=1
nudge() {
  peerSaid "drag over" && return 0
  step=$((-step))
  xdotool mousemove_relative -- "$step" "$step"
  return 1
}
waitFor nudge
xdotool mouseup 1
copyOver() { grep -q "^copied\|^copy failed" peer.log 2> /dev/null; }
waitFor copyOver
peerSaid "copied Recipes" || fail "the other program could not copy the file: $(cat peer.log)"
expected=$(printf 'RECORD NAME : Recipes\r\n\r\nPancakes: 2 eggs, 250 ml milk, 125 g flour.')
[ "$(cat dropped/Recipes)" = "$expected" ] || fail "the dropped file holds [$(od -c dropped/Recipes | head)]"

# The same record dragged out of the View window's editor (opened with a
# double click).
rm -f dropped/Recipes
xdotool mousemove "$rowX" "$(rowY 1)" click --repeat 2 --delay 80 1
viewWindow() { xdotool search --onlyvisible --name "^View Record" 2> /dev/null | head -1; }
hasViewWindow() { [ -n "$(viewWindow)" ]; }
waitFor hasViewWindow
eval "$(xdotool getwindowgeometry --shell "$(viewWindow)")"
# The other program afresh (one drop each), above the View window.
kill "$peerPid"
wait "$peerPid" 2> /dev/null
"$peer" copy "$work/dropped" > peer.log 2>&1 &
peerPid=$!
waitFor peerSaid ready
# With the right button, which drags in an editor wherever it is pressed.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 3
glide $((X + WIDTH / 2 + 40)) $((Y + HEIGHT / 2))
glide 1020 220
glide 1030 230
waitFor nudge
xdotool mouseup 3
waitFor copyOver
peerSaid "copied Recipes" || fail "the other program could not copy the View window's file: $(cat peer.log)"
[ "$(cat dropped/Recipes)" = "$expected" ] || fail "the View window's file holds [$(od -c dropped/Recipes | head)]"
xdotool key Return
noViewWindow() { [ -z "$(viewWindow)" ]; }
waitFor noViewWindow
kill "$peerPid"
wait "$peerPid" 2> /dev/null

# A text file dragged from the other program onto the main list becomes
# the module's fourth record.
printf 'Dear Anna,\r\nsee you on Tuesday.\r\n' > letter.txt
: > peer.log
"$peer" drag "$work/letter.txt" > peer.log 2>&1 &
peerPid=$!
waitFor peerSaid ready
xdotool mousemove 1020 220 mousedown 1
glide 1040 240
glide "$rowX" "$emptyY"
glide $((rowX + 10)) "$emptyY"
waitFor peerSaid "drag accepted"
xdotool mouseup 1
waitFor peerSaid "drag ended: taken"
slot=$((44000 + 3 * 4042))
waitFor holds $((slot + 2)) "letter.txt"
dd if=B.QNB bs=1 skip=$((slot + 42)) count="$(stat -c %s letter.txt)" 2> /dev/null | cmp -s - letter.txt ||
  fail "the letter's text is not in slot 3"
kill "$peerPid"
wait "$peerPid" 2> /dev/null

# Quit: the drag folder goes with the program.
xdotool windowfocus --sync "$(mainWindow)" 2> /dev/null
xdotool key alt+q
waitFor noMainWindow
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "the program ended with status $status"
ls run | grep -q quillet-drag && fail "the drag folder is left: $(ls run)"
echo "xvfb files check passed"
