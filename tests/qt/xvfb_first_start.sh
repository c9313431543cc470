#!/bin/bash
# A first start on a real X server (Xvfb) under the Qt driver: in an empty
# folder the main window shows, with its title, behind the extension
# dialog and then the module dialog, each of which has the keyboard;
# Cancel in the module dialog ends the program with status 0. With
# QUILLET_SCREENSHOTS set the windows of both steps are pictured there.
#
# Usage: with_xvfb.sh xvfb_first_start.sh QUILLET
# Runs under with_xvfb.sh, which gives it a display of its own.
set -u
quillet=$1

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home start
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home LC_ALL=C

windowId() { xdotool search --onlyvisible --name "^$1" 2> /dev/null | head -1; }
# The main window shows, with a size a person can see.
mainShows() {
  local id geometry
  id=$(windowId "Quillet ver. 3.2   word wrap OFF")
  [ -n "$id" ] || fail "the main window does not show behind \"$1\""
  geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  read -r width height <<< "$geometry"
  [ "${width:-0}" -ge 300 ] && [ "${height:-0}" -ge 400 ] || fail "the main window is $geometry"
}
# Pictures of the main window and the dialog, once both are written (each
# file appears whole), kept under the step's name.
mainShot="frame-Quillet_ver__3_2___word_wrap_OFF.png"
shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  rm -f "$work/shots/"*.png
  kill -USR1 "$pid"
  waitFor test -f "$work/shots/$1"
  waitFor test -f "$work/shots/$mainShot"
  mkdir -p "$QUILLET_SCREENSHOTS"
  for f in "$work/shots/$1" "$work/shots/$mainShot"; do cp "$f" "$QUILLET_SCREENSHOTS/$2-$(basename "$f")"; done
}

cd start || exit 1
QUILLET_SCREENSHOTS=$work/shots "$quillet" > ../quillet.log 2>&1 &
pid=$!
cd .. || exit 1
waitFor windowStarting "Set data file extention"
waitFor hasKeyboard "Set data file extention"
mainShows "Set data file extention"
shots "dialog1250-Set_data_file_extention.png" extension
xdotool key Return
waitFor windowStarting "Data files used in Global Searches"
waitFor hasKeyboard "Data files used in Global Searches"
mainShows "Data files used in Global Searches"
shots "dialog230-Data_files_used_in_Global_Searches.png" modules
xdotool key alt+c
waitFor ended
wait "$pid" || fail "the program ended with status $?"
[ -f start/QUILLET.DAT ] && fail "a module list was written"
echo "PASS"
