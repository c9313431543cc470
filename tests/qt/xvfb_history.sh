#!/bin/bash
# The history windows on a real X server (Xvfb) under the Qt driver: a
# person opens a record's history from the main list's popup menu, views a
# kept version, restores one into the Edit window's editor and saves it,
# and brings a deleted record back from the Deleted records window; the
# bytes reach the module. With QUILLET_SCREENSHOTS set the windows are
# written there as PNG files.
#
# Usage: with_xvfb.sh xvfb_history.sh QUILLET MODULE
#   QUILLET  the program
#   MODULE   a module with a history beside it (the fixture HIST.QNB)
# Runs under with_xvfb.sh, which gives it a display of its own.
set -u
quillet=$1
module=$2

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home
export QUILLET_PRINTER=$work/printer.out LC_ALL=C TZ=UTC
cp "$module" H.QNB
cp "$module-history" H.QNB-history
printf '%s' "$work/H.QNB" > QUILLET.DAT
truncate -s 12750 QUILLET.DAT

# The bytes of the module at an offset: slot 0 of 4000-byte records holds
# "Shopping list", the third record comes back into slot 2.
holds() { [ "$(dd if=H.QNB bs=1 skip="$1" count="${#2}" 2> /dev/null)" = "$2" ]; }
shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
}
mainWindow() { xdotool search --onlyvisible --name "^Quillet ver" 2> /dev/null | head -1; }

"$quillet" > quillet.log 2>&1 &
pid=$!
waitFor windowStarting "Quillet ver. 3.2"
waitFor hasKeyboard "Quillet ver. 3.2"
eval "$(xdotool getwindowgeometry --shell "$(mainWindow)")"
# The main list's rows, about 14 pixels high below the menu bar.
rowX=$((X + 60))
rowY() { echo $((Y + 44 + 14 * $1)); }

# History... on "Shopping list", the second row: its two kept versions.
xdotool mousemove "$rowX" "$(rowY 1)" click 1 click 3
waitFor windowStarting "Popup Menu"
xdotool key h
waitFor windowStarting "History of 'Shopping list'"
waitFor hasKeyboard "History of 'Shopping list'"
shots
# View shows the newest, "Milk" and "Eggs" on two lines.
xdotool key alt+v
waitFor windowStarting "Kept version of 'Shopping list'"
shots
xdotool key Escape
waitFor noWindowStarting "Kept version"
waitFor hasKeyboard "History of 'Shopping list'"
xdotool key Escape
waitFor noWindowStarting "History of"

# The Edit window: the oldest version into the editor from its popup menu,
# then saved.
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+e
waitFor windowStarting "Edit Record"
waitFor hasKeyboard "Edit Record"
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Edit Record' | head -1)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 3)) click 3
waitFor windowStarting "Popup Menu"
xdotool key h
waitFor windowStarting "History of 'Shopping list'"
waitFor hasKeyboard "History of 'Shopping list'"
xdotool key Down alt+r
waitFor noWindowStarting "History of"
waitFor hasKeyboard "Edit Record"
shots
xdotool key alt+s
waitFor noWindowStarting "Edit Record"
waitFor holds 44042 "Milk"$'\0'

# Deleted records...: "Old plan" back under its name.
waitFor hasKeyboard "Quillet ver. 3.2"
eval "$(xdotool getwindowgeometry --shell "$(mainWindow)")"
xdotool mousemove $((X + 60)) $((Y + 58)) click 3
waitFor windowStarting "Popup Menu"
xdotool key d
waitFor windowStarting "Deleted records of H.QNB"
waitFor hasKeyboard "Deleted records of H.QNB"
shots
xdotool key alt+r
waitFor noWindowStarting "Deleted records"
waitFor holds $((44000 + 2 * 4042 + 2)) "Old plan"
waitFor holds $((44000 + 2 * 4042 + 42)) "Plan from last year."

waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+q
waitFor ended
wait "$pid" || fail "the program ended with status $?"
echo "PASS"
