#!/bin/bash
# Every character kept, on a real X server (Xvfb) under the Qt driver:
# text typed with xdotool into Add (dashes, the euro sign, Polish, CJK, an
# emoji) is stored in a new module as exactly its UTF-8 bytes with CR LF
# line ends and comes back identically from View and Edit through the
# clipboard; a dead key and a compose sequence type their letters; text
# pasted from xclip the same, and a middle click pastes the primary
# selection, which a selection in the View window offers in turn. A module written in code
# page 850 shows "é" in View, and a typed "€" there is refused with a
# message. A name of 38 bytes takes no two-byte letter, and a record of
# 1000-byte slots fills to its last byte with whole letters only. With
# QUILLET_SCREENSHOTS set the windows are pictured with such text.
#
# Usage: with_xvfb.sh xvfb_text.sh QUILLET FIXTURES
#   QUILLET   the program
#   FIXTURES  the folder of the fixture modules (CP850.QNB, C.QNB)
# Runs under with_xvfb.sh, which gives it a display of its own. Needs
# xclip; skipped (77) without it.
set -u
quillet=$1
fixtures=$2
command -v xclip > /dev/null || { echo "xclip is missing: skipped"; exit 77; }

# shellcheck source=tests/qt/xvfb_steps.sh
. "$(dirname "$0")/xvfb_steps.sh"
mkdir -m 700 run config home
# xdotool reads its text in the locale's encoding: UTF-8.
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home LC_ALL=C.UTF-8
export QUILLET_PRINTER=$work/printer.out

typed="café naïve – 5 € ü ß Łódź 東京 😀"
pasted="Pasted – € 東京 😀"

# The bytes of a module at an offset, and whether they are these and then
# the NUL that ends them.
bytesOf() { dd if="$1" bs=1 skip="$2" count="$3" 2> /dev/null | od -An -tx1 | tr -s ' \n' ' '; }
holds() {
  local n
  n=$(printf '%s' "$3" | wc -c)
  [ "$(bytesOf "$1" "$2" $((n + 1)))" = "$( (printf '%s' "$3"; printf '\0') | od -An -tx1 | tr -s ' \n' ' ')" ]
}
clipboardIs() { [ "$(xclip -o -selection clipboard 2> /dev/null)" = "$1" ]; }
shots() {
  [ -n "${QUILLET_SCREENSHOTS:-}" ] || return 0
  kill -USR1 "$pid"
  sleep 1
}
# Types slowly: xdotool lends each character beyond the keyboard a key of
# its own for the moment.
typeText() { xdotool type --delay 60 "$1"; }
# Starts the program on one module; its pictures go to a folder named
# after the module.
shotsDir=${QUILLET_SCREENSHOTS:-}
start() {
  printf '%s' "$work/$1" > QUILLET.DAT
  truncate -s 12750 QUILLET.DAT
  [ -n "$shotsDir" ] && export QUILLET_SCREENSHOTS=$shotsDir/${1%.QNB}
  "$quillet" > quillet.log 2>&1 &
  pid=$!
  waitFor windowStarting "Quillet ver. 3.2"
  waitFor hasKeyboard "Quillet ver. 3.2"
}
quit() {
  waitFor hasKeyboard "Quillet ver. 3.2"
  xdotool key alt+q
  waitFor ended
  wait "$pid" || fail "the program ended with status $?"
}
openAdd() {
  waitFor hasKeyboard "Quillet ver. 3.2"
  xdotool key alt+a
  waitFor windowStarting "Add Record"
  waitFor hasKeyboard "Add Record"
}
# The shown record's text through the clipboard, from the window open now.
copyAll() {
  printf 'none' | xclip -selection clipboard
  xdotool key ctrl+Home ctrl+shift+End ctrl+c
}

# ---- A new module (an empty file): typed, viewed, edited, pasted.
: > NEW.QNB
start NEW.QNB
openAdd
typeText "Typed note"
xdotool key Return
typeText "$typed"
xdotool key Return
typeText "line two "
# A dead key and the letter after it, and a compose sequence.
xdotool key dead_acute e Multi_key o c
shots
xdotool key alt+s
waitFor noWindowStarting "Add Record"
# Slot 0 of a module of 30000-byte records.
waitFor holds NEW.QNB 44002 "Typed note"
holds NEW.QNB 44042 "$typed"$'\r\n'"line two é©" || fail "the typed text is not in slot 0 as typed"

waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key Home alt+v
waitFor windowStarting "View Record"
waitFor hasKeyboard "View Record"
shots
copyAll
waitFor clipboardIs "$typed"$'\n'"line two é©"
xdotool key Escape
waitFor noWindowStarting "View Record"

waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key alt+e
waitFor windowStarting "Edit Record"
waitFor hasKeyboard "Edit Record"
copyAll
waitFor clipboardIs "$typed"$'\n'"line two é©"
xdotool key alt+c
waitFor noWindowStarting "Edit Record"

printf '%s\n%s' "$pasted" "second line" | xclip -selection clipboard
openAdd
typeText "Pasted note"
xdotool key Return ctrl+v
sleep 0.5
shots
xdotool key alt+s
waitFor noWindowStarting "Add Record"
# Slot 1, its line end made CR LF.
waitFor holds NEW.QNB $((44000 + 30042 + 2)) "Pasted note"
holds NEW.QNB $((44000 + 30042 + 42)) "$pasted"$'\r\n'"second line" || fail "the pasted text is not in slot 1 as pasted"

# The X11 primary selection: a middle click pastes it into the editor, and
# text selected in the View window is offered as it.
primaryIs() { [ "$(xclip -o -selection primary 2> /dev/null)" = "$1" ]; }
printf '%s' "$pasted" | xclip -selection primary
openAdd
typeText "Middle note"
xdotool key Return
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "^Add Record" | head -1)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 2
sleep 0.5
xdotool key alt+s
waitFor noWindowStarting "Add Record"
waitFor holds NEW.QNB $((44000 + 2 * 30042 + 2)) "Middle note"
holds NEW.QNB $((44000 + 2 * 30042 + 42)) "$pasted" || fail "the middle click did not paste the primary selection"
# Middle note comes first in the list.
printf 'none' | xclip -selection primary
waitFor hasKeyboard "Quillet ver. 3.2"
xdotool key Home alt+v
waitFor windowStarting "View Record"
waitFor hasKeyboard "View Record"
xdotool key ctrl+Home ctrl+shift+End
waitFor primaryIs "$pasted"
xdotool key Escape
waitFor noWindowStarting "View Record"
quit

# ---- A module in code page 850: shown right, "€" refused.
cp "$fixtures/CP850.QNB" CP850.QNB
start CP850.QNB
shots
xdotool key Home alt+v
waitFor windowStarting "View Record"
waitFor hasKeyboard "View Record"
copyAll
waitFor clipboardIs "Crème brûlée"$'\n'"Köln, Zürich."
shots
xdotool key Escape
waitFor noWindowStarting "View Record"
openAdd
typeText "Thé"
xdotool key Return
typeText "5 "
typeText "€"
waitFor windowStarting "Error ..."
shots
xdotool key Return
waitFor noWindowStarting "Error ..."
waitFor hasKeyboard "Add Record"
typeText "à Zürich"
xdotool key alt+s
waitFor noWindowStarting "Add Record"
# Slot 2 of 4000-byte records: the code page's bytes, and no euro sign.
waitFor holds CP850.QNB $((44000 + 2 * 4042 + 2)) "Th"$'\x82'
holds CP850.QNB $((44000 + 2 * 4042 + 42)) "5 "$'\x85'" Z"$'\x81'"rich" || fail "the code page record is not as typed"
quit

# ---- The byte limits at a character's edge, in 1000-byte slots.
cp "$fixtures/C.QNB" C.QNB
start C.QNB
openAdd
name38="Limits at the edge of a name: 38 bytes"
typeText "${name38}é"
xdotool key Return
# 997 bytes pasted leave two: no "€" (three bytes), then a "ü".
printf '%s' "$(printf 'ü%.0s' $(seq 498))a" | xclip -selection clipboard
xdotool key ctrl+v
sleep 0.5
typeText "€"
typeText "ü"
sleep 0.5
shots
xdotool key alt+s
waitFor noWindowStarting "Add Record"
waitFor holds C.QNB $((44000 + 2 * 1042 + 2)) "$name38"
holds C.QNB $((44000 + 2 * 1042 + 42 + 995)) $'\xbc'"aü" || fail "the full record does not end in whole letters"
quit
echo "PASS"
