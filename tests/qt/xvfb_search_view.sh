#!/bin/bash
# The search view on a real X server (Xvfb) under the Qt driver, a window
# of a thread of its own: a person searches the texts of three modules
# with the keyboard; the view opens with the keyboard at the first match,
# F5 goes on to the third module, "~Current" makes the third module the
# current one in the list file and gives the keyboard back to the main
# window. With QUILLET_SCREENSHOTS set the view is pictured there at its
# first match and at the one in the third module.
#
# Which record the view shows, the check learns as a person could: from
# what Print gives the printer (a file here) after "Yes" to "Is Your
# Printer Ready?". F5 is pressed once the view shows a match: one that
# comes while the search is on its way to the next match is not taken.
#
# Usage: with_xvfb.sh xvfb_search_view.sh QUILLET FIXTURES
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

firstEntryIs() { [ "$(head -c $((${#work} + 1 + ${#1})) QUILLET.DAT)" = "$work/$1" ]; }
# The windows pictured now; the view's picture is kept as $1.png too, since
# its last look as it closes (the match no longer selected) takes the
# picture's own name.
shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
  cp "$QUILLET_SCREENSHOTS"/dialog6-Search_Record*"$2"* "$QUILLET_SCREENSHOTS/$1.png"
}

"$quillet" > quillet.log 2>&1 &
pid=$!
main="Quillet ver"
view="Search Record       Module : "
waitFor windowStarting "$main"
waitFor hasKeyboard "$main"

xdotool key alt+s
waitFor hasKeyboard "Search Records"
xdotool type --delay 20 "harbour"
xdotool key Return
waitFor windowStarting "${view}SA.QNB"
waitFor hasKeyboard "${view}SA.QNB"
shots search-view-first-match SA_QNB

# The records printed so far, and whether the last one is $1 (a pattern:
# in the C locale an accented letter is two bytes).
prints() { grep -c "Record Name : " printer.out 2> /dev/null; }
morePrintsThan() { [ "$(prints)" -gt "$1" ]; }
lastPrinted() { grep "Record Name : " printer.out 2> /dev/null | tail -1 | grep -q "Record Name : $1"; }
# Waits until the view shows the match of record $1: the view prints the
# record it shows, as often as it takes (a print that came before the
# match showed has the record before it).
waitForMatch() {
  local deadline=$((SECONDS + limit)) before
  until lastPrinted "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for the view to show $1"
    before=$(prints)
    xdotool key alt+p
    waitFor hasKeyboard "Is Your Printer Ready?"
    xdotool key y
    waitFor morePrintsThan "${before:-0}"
  done
}
# Harbour log, Shopping, the crème brûlée, then the third module.
waitForMatch "Harbour log"
for next in "Shopping" "Cr..me br..l..e" "harbour walk"; do
  xdotool key F5
  waitForMatch "$next"
done
waitFor windowStarting "${view}SC.QNB"
shots search-view-third-module SC_QNB
xdotool key alt+c
waitFor noWindowStarting "$view"
waitFor firstEntryIs SC.QNB
waitFor hasKeyboard "$main"
xdotool key alt+q
waitFor ended
wait "$pid" || fail "the program ended with status $?"
echo "PASS"
