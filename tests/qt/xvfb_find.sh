#!/bin/bash
# The Find window on a real X server (Xvfb) under the Qt driver and a
# window manager: a person presses Ctrl+L in the main window, types, goes
# down the list with the arrow keys and opens a record of the third module
# with Enter, then types a text no record holds and gets the Add window
# with that name. With QUILLET_SCREENSHOTS set the Find window is pictured
# with its list, and the View window over it.
#
# Which record opened, the check learns as a person could: from the View
# window's title (its module) and from what Print gives the printer (a
# file here) after "Yes" to "Is Your Printer Ready?".
#
# Usage: with_xvfb.sh xvfb_find.sh QUILLET FIXTURES
#   QUILLET   the program
#   FIXTURES  the folder of the fixture modules (SA.QNB, SB.QNB, SC.QNB)
# Runs under with_xvfb.sh, which gives it a display of its own.
set -u
quillet=$1
fixtures=$2

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home
export QUILLET_PRINTER=$work/printer.out LC_ALL=C
logs="quillet.log printer.out"
cp "$fixtures/SA.QNB" "$fixtures/SB.QNB" "$fixtures/SC.QNB" .
writeModuleList SA.QNB SB.QNB SC.QNB

# A window manager, as on a desktop, when there is one.
if command -v openbox > /dev/null; then
  openbox --sm-disable > openbox.log 2>&1 &
  sleep 1
fi

# The windows pictured now, the one of dialog $2 kept as $1.png.
shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
  cp "$(ls -t "$QUILLET_SCREENSHOTS"/dialog"$2"-* | head -1)" "$QUILLET_SCREENSHOTS/$1.png"
}

"$quillet" > quillet.log 2>&1 &
pid=$!
main="Quillet ver"
waitFor windowStarting "$main"
waitFor hasKeyboard "$main"

xdotool key ctrl+l
waitFor hasKeyboard "Find"
xdotool type --delay 60 "har"
# The names first, answered with each key: Harbour log (SA), harbour walk
# (SC); the texts stream in after them and move no line already shown, so
# the key that goes down needs not wait for them.
xdotool key Down
sleep 1
shots find-list 720
xdotool key Return
view="View Record       Module : SC.QNB"
waitFor windowStarting "$view"
waitFor hasKeyboard "$view"
shots find-view 440
xdotool key alt+p
waitFor hasKeyboard "Is Your Printer Ready?"
xdotool key y
printed() { grep -q "Record Name : harbour walk" printer.out 2> /dev/null; }
waitFor printed
# The box that asked has gone; Escape is for the view once it has the
# keyboard again.
waitFor hasKeyboard "$view"
xdotool key Escape
waitFor noWindowStarting "View Record"
waitFor hasKeyboard "Find"

# A text no record holds: Enter ends the window and Add asks for the record.
xdotool key ctrl+a BackSpace
xdotool type --delay 60 "Quayside"
xdotool key Return
waitFor noWindowStarting "Find"
waitFor hasKeyboard "Add Record       Module : SA.QNB"
xdotool type --delay 30 "Boats at the quay."
xdotool key alt+s
waitFor noWindowStarting "Add Record"
waitFor hasKeyboard "$main"
saved() { grep -q "Boats at the quay." SA.QNB; }
waitFor saved
xdotool key alt+q
waitFor ended
wait "$pid" || fail "the program ended with status $?"
echo "PASS"
