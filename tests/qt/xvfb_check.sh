#!/bin/bash
# The Qt driver on a real X server (Xvfb): a person's typing, clicks,
# Enter, Escape, a double click and a right click on the sample program,
# a key its item field refuses, and files dragged in from and out to
# another program.
#
# Usage: with_xvfb.sh xvfb_check.sh SAMPLE PEER
#   SAMPLE  the sample under the Qt driver (writes layout.txt, refuses "#")
#   PEER    the other program (drop_peer: "accept OUT" or "drag FILE")
#
# Every wait is for a condition a person would see (a window shows, has
# the keyboard, a file is written), with a generous limit: on a loaded
# machine any step may take seconds.
set -u
sample=$1
peer=$2
# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
logs="SAMPLE.TXT sample.log peer.log"

# The showing window with exactly this title.
windowId() {
  local literal
  literal=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
  xdotool search --onlyvisible --name "^$literal\$" 2> /dev/null | head -1
}
windowNamed() { [ -n "$(windowId "$1")" ]; }
noWindowNamed() { ! windowNamed "$1"; }
# The window with exactly this title has the keyboard: the program has
# brought it to the front (and, for the main window, taken it out of the
# modal state).
hasKeyboard() {
  local id
  id=$(windowId "$1")
  [ -n "$id" ] && [ "$(xdotool getwindowfocus 2> /dev/null)" = "$id" ]
}
peerSaid() { grep -qx "$1" peer.log 2> /dev/null; }
saved() { grep -qx "$1" SAMPLE.TXT 2> /dev/null; }
notSaved() { [ -f SAMPLE.TXT ] && ! grep -q "$1" SAMPLE.TXT; }
# The middle of a control, and of the list's rows (a row is about 18
# pixels high), from the sample's layout.txt.
centerOf() { awk -v n="$1" '$1 == n { printf "%d %d", $2 + $4 / 2, $3 + $5 / 2 }' layout.txt; }
listRow() { awk -v r="$1" '$1 == "list" { printf "%d %d", $2 + 30, $3 + 10 + 18 * r }' layout.txt; }

"$sample" > sample.log 2>&1 &
pid=$!
waitFor windowNamed "Shopping List"
waitFor test -f layout.txt
# The keyboard to the sample (another program's window may have taken it).
focusSample() { xdotool windowfocus --sync "$(windowId "Shopping List")"; }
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
waitFor hasKeyboard "Rename Item"
xdotool type --delay 30 "Butter"
xdotool key Return
waitFor noWindowNamed "Rename Item"
waitFor hasKeyboard "Shopping List"
# Escape leaves the rename dialog without a change.
xdotool click --repeat 2 --delay 60 1
waitFor hasKeyboard "Rename Item"
xdotool type --delay 30 "Cream"
xdotool key Escape
waitFor noWindowNamed "Rename Item"
waitFor hasKeyboard "Shopping List"
xdotool key alt+s
waitFor saved "Butter"
grep -q Cream SAMPLE.TXT && fail "Escape renamed the item"

# A right click opens the list's popup menu; its Remove asks first.
read -r x y < <(listRow 1)
xdotool mousemove "$x" "$y" click 1 click 3
waitFor windowNamed "Popup Menu"
xdotool key r
waitFor hasKeyboard "Remove Item?"
xdotool key y
waitFor noWindowNamed "Remove Item?"
waitFor hasKeyboard "Shopping List"
xdotool key alt+s
waitFor notSaved "Bread"

# A file dragged in from another program: its lines become items. The
# button comes up once the sample has answered that it takes the drop.
printf 'Eggs\nFlour\n' > groceries.txt
"$peer" drag "$work/groceries.txt" > peer.log 2>&1 &
peerPid=$!
waitFor peerSaid ready
xdotool mousemove 1020 220 mousedown 1
glide 1040 240
read -r x y < <(centerOf list)
glide "$x" "$y"
glide $((x + 10)) "$y"
waitFor peerSaid "drag accepted"
xdotool mouseup 1
waitFor peerSaid "drag ended: taken"
waitFor peerSaid "drag finished"
kill "$peerPid"
wait "$peerPid"
waitFor noWindowNamed "Drop Peer"
focusSample
xdotool key alt+s
waitFor saved "Flour"

# An item dragged out with the right button: the other program gets it as
# a file.
# The hand moves on over the other program until the drag has reached it
# (the sample hands the drag to the desktop once it has begun its own).
"$peer" accept "$work/received.txt" > peer.log 2>&1 &
waitFor peerSaid ready
read -r x y < <(listRow 0)
xdotool mousemove "$x" "$y" click 1
xdotool mousedown 3
glide $((x + 30)) "$y"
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
