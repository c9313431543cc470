#!/bin/bash
# A module in a synced folder on a real X server (Xvfb) under the Qt
# driver: a Syncthing conflict copy found at start is merged with the
# keyboard; a person types into an Edit window while a sync tool renames
# another computer's module over the file, and keeps the text typed with
# Keep mine (Alt+M) in the question Save asks. With QUILLET_SCREENSHOTS set
# the questions are pictured there.
#
# Usage: with_xvfb.sh xvfb_sync.sh QUILLET FIXTURES
#   QUILLET   the program
#   FIXTURES  the folder of the fixture modules (A.QNB, SYNC.QNB)
# Runs under with_xvfb.sh, which gives it a display of its own.
set -u
quillet=$1
fixtures=$2

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home
export QUILLET_PRINTER=$work/printer.out LC_ALL=C
cp "$fixtures/A.QNB" A.QNB
cp "$fixtures/SYNC.QNB" SYNC.QNB
cp "$fixtures/SYNC.QNB" A.sync-conflict-20240305-143000-ABCDEF7.QNB
printf '%s' "$work/A.QNB" > QUILLET.DAT
truncate -s 12750 QUILLET.DAT

shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
}
# A record name in the module's index.
named() { [ "$(dd if=A.QNB bs=1 skip=$((4 + 44 * $1)) count=${#2} 2> /dev/null)" = "$2" ]; }

"$quillet" > quillet.log 2>&1 &
pid=$!
waitFor windowStarting "Conflict copy"
waitFor hasKeyboard "Conflict copy"
shots
xdotool key alt+y
waitFor named 5 "Holiday plan"
waitFor windowStarting "Conflict copy"
waitFor hasKeyboard "Conflict copy"
xdotool key Return
waitFor noWindowStarting "Conflict copy"
[ -f A.sync-conflict-20240305-143000-ABCDEF7.QNB.merged ] || fail "the copy was not moved aside"
cmp -s SYNC.QNB A.sync-conflict-20240305-143000-ABCDEF7.QNB.merged || fail "the copy was changed"

# Edit "Book: Dune" (the first name of the list): text typed, then the
# other computer's module comes in under the window.
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key Home alt+e
waitFor windowStarting "Edit Record"
waitFor hasKeyboard "Edit Record"
xdotool key ctrl+End
xdotool type --delay 20 " Typed here."
cp "$fixtures/A.QNB" .sync-tmp
sed 's/Re-read chapter 3\./Re-read chapter 4./' .sync-tmp > .sync-tmp2
mv .sync-tmp2 A.QNB
rm -f .sync-tmp
waitFor windowStarting "Edit Record .*(changed by another program)"
xdotool key alt+s
waitFor windowStarting "Record changed by another program"
waitFor hasKeyboard "Record changed by another program"
shots
xdotool key alt+m
waitFor noWindowStarting "Edit Record"
waitFor named 4 "Book: Dune (mine)"
grep -aq "Frank Herbert, 1965. Re-read chapter 3. Typed here." A.QNB || fail "the text typed is not in the module"
grep -aq "Re-read chapter 4." A.QNB || fail "the other computer's text is gone"
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+q
waitFor ended
