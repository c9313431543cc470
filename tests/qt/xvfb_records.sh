#!/bin/bash
# The record windows on a real X server (Xvfb) under the Qt driver: a
# person adds a record by typing, edits it and views it; the bytes reach
# the module. With QUILLET_SCREENSHOTS set the open windows are written
# there as PNG files, with a record of 29999 bytes in each.
#
# Usage: with_xvfb.sh xvfb_records.sh QUILLET MODULE
#   QUILLET  the program
#   MODULE   a module whose records fill their slots (the fixture LONG.QNB)
# Runs under with_xvfb.sh, which gives it a display of its own.
set -u
quillet=$1
module=$2

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home
export QUILLET_PRINTER=$work/printer.out LC_ALL=C
cp "$module" LONG.QNB
printf '%s' "$work/LONG.QNB" > QUILLET.DAT
truncate -s 12750 QUILLET.DAT

# The bytes of the module at an offset.
bytesAt() { dd if=LONG.QNB bs=1 skip="$1" count="$2" 2> /dev/null; }
holds() { [ "$(bytesAt "$1" "${#2}")" = "$2" ]; }
shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
}

"$quillet" > quillet.log 2>&1 &
pid=$!
waitFor windowStarting "Quillet ver. 3.2"
waitFor hasKeyboard "Quillet ver. 3.2"

# Add: the name, Enter to the editor, two lines, Save.
xdotool key alt+a
waitFor windowStarting "Add Record"
waitFor hasKeyboard "Add Record"
xdotool type --delay 20 "Typed by hand"
xdotool key Return
xdotool type --delay 20 "First line"
xdotool key Return
xdotool type --delay 20 "second line."
shots
xdotool key alt+s
waitFor noWindowStarting "Add Record"
# Slot 2 of a module of 30000-byte records.
slot=$((44000 + 2 * 30042))
waitFor holds $((slot + 2)) "Typed by hand"
holds $((slot + 42)) "First line"$'\r\n'"second line." || fail "the typed text is not in slot 2"

# Edit it: more text at the end, Save.
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+e
waitFor windowStarting "Edit Record"
waitFor hasKeyboard "Edit Record"
xdotool key ctrl+End
xdotool type --delay 20 " Edited."
xdotool key alt+s
waitFor noWindowStarting "Edit Record"
waitFor holds $((slot + 42)) "First line"$'\r\n'"second line. Edited."

# The full records in the three windows, for the screenshots; the View
# window's copy goes into a new record.
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key Home
xdotool key alt+v
waitFor windowStarting "View Record"
shots
waitFor hasKeyboard "View Record"
xdotool key ctrl+Home ctrl+shift+End ctrl+c
xdotool key Escape
waitFor noWindowStarting "View Record"
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+a
waitFor windowStarting "Add Record"
waitFor hasKeyboard "Add Record"
xdotool type --delay 20 "Pasted"
xdotool key Return ctrl+v
sleep 0.5
shots
xdotool key alt+c
waitFor noWindowStarting "Add Record"
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key Home
xdotool key alt+e
waitFor windowStarting "Edit Record"
shots
waitFor hasKeyboard "Edit Record"
xdotool key alt+c
waitFor noWindowStarting "Edit Record"
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+q
waitFor ended
wait "$pid" || fail "the program ended with status $?"
echo "PASS"
