#!/bin/bash
# The program's windows under a window manager (openbox) on a real X
# server (Xvfb): when the Add window closes from its "Save File?" question
# the main window has the keyboard, every time; a message box opens over
# the main window where the window manager moved it while a modal dialog
# held it. With QUILLET_SCREENSHOTS set the windows are pictured there.
#
# Usage: with_xvfb.sh xvfb_window_manager.sh QUILLET MODULE
#   QUILLET  the program
#   MODULE   the fixture B.QNB (Birthdays, Recipes, Travel)
# Runs under with_xvfb.sh, which gives it a display of its own; skipped
# (77) without openbox.
set -u
quillet=$1
module=$2
if ! command -v openbox > /dev/null; then
  echo "openbox is missing: skipped"
  exit 77
fi

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home LC_ALL=C
cp "$module" B.QNB
printf '%s' "$work/B.QNB" > QUILLET.DAT
truncate -s 12750 QUILLET.DAT
logs="quillet.log openbox.log"

openbox > openbox.log 2>&1 &
# The window manager runs once it names its window on the root window.
wmRuns() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
waitFor wmRuns

shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
}
windowId() { xdotool search --onlyvisible --name "^$1" 2> /dev/null | head -1; }
# The centre of a window (its client area) as "X Y".
centre() {
  eval "$(xdotool getwindowgeometry --shell "$(windowId "$1")")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

"$quillet" > quillet.log 2>&1 &
pid=$!
waitFor windowStarting "Quillet ver. 3.2"
waitFor hasKeyboard "Quillet ver. 3.2"

# Escape in the Add window, Yes: the record is saved, the window goes, and
# the main window has the keyboard (the window manager is never left to
# choose). Each round is another race of the window's going with the
# keyboard's hand-over.
for n in 1 2 3 4 5 6 7 8; do
  xdotool key alt+a
  waitFor windowStarting "Add Record"
  waitFor hasKeyboard "Add Record"
  xdotool type --delay 10 "Round $n"
  xdotool key Return
  xdotool type --delay 10 "text of round $n"
  xdotool key Escape
  waitFor windowStarting "Save File?"
  waitFor hasKeyboard "Save File?"
  [ "$n" = 1 ] && shots
  xdotool key alt+y
  waitFor noWindowStarting "Add Record"
  # The hand-over takes a moment, never long.
  deadline=$((SECONDS + 5))
  until hasKeyboard "Quillet ver. 3.2"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "round $n: the main window does not have the keyboard; it is on [$(xdotool getwindowname "$(xdotool getwindowfocus)")]"
    sleep 0.05
  done
done

# The main window moved while the module dialog holds it: the question of
# Delete then opens centred on where it is now.
xdotool key alt+m
waitFor windowStarting "Data files used in Global Searches"
waitFor hasKeyboard "Data files used in Global Searches"
xdotool windowmove "$(windowId "Quillet ver. 3.2")" 700 60
sleep 0.5
xdotool key Escape
waitFor noWindowStarting "Data files used in Global Searches"
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+d
waitFor windowStarting "Are You Sure"
read -r mx my < <(centre "Quillet ver. 3.2")
read -r bx by < <(centre "Are You Sure")
# Within the window manager's decoration of the two windows.
[ $((mx > bx ? mx - bx : bx - mx)) -le 12 ] && [ $((my > by ? my - by : by - my)) -le 30 ] ||
  fail "the box is centred at $bx,$by, the main window at $mx,$my"
shots
xdotool key Escape
waitFor noWindowStarting "Are You Sure"
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+q
waitFor ended
wait "$pid" || fail "the program ended with status $?"
# The records were saved.
for n in 1 2 3 4 5 6 7 8; do grep -q "Round $n" B.QNB || fail "Round $n was not saved"; done
echo "PASS"
