# shellcheck shell=bash
# The steps every Xvfb check shares, sourced by each: a work folder of its
# own (the current one from here on), removed at the end with every
# program the check started; failing with the windows that show and the
# check's logs; waiting for a condition; a hand's pointer moves; the
# windows by the start of their titles.
#
# A check names its logs in `logs` (files in the work folder, printed when
# it fails) and the program it started in `pid`.

work=$(mktemp -d)
cleanup() {
  for p in $(jobs -p); do kill "$p" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

logs="quillet.log"

# Seconds any one wait may take: on a loaded machine any step may take
# seconds.
limit=90

# With XVFB_CHECK_SHOT set (and ImageMagick's import at hand) the screen
# as it was is pictured there.
fail() {
  [ -n "${XVFB_CHECK_SHOT:-}" ] && command -v import > /dev/null && import -window root "$XVFB_CHECK_SHOT"
  echo "FAIL: $*"
  for w in $(xdotool search --onlyvisible --name "" 2> /dev/null); do echo "window [$(xdotool getwindowname "$w")]"; done
  for f in $logs; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done
  exit 1
}
# Waits for a condition, up to $limit seconds.
waitFor() {
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for: $*"
    sleep 0.05
  done
}
# Moves the pointer to x y in steps, as a hand does.
glide() {
  read -r fx fy < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((fx + ($1 - fx) * i / 8)) $((fy + ($2 - fy) * i / 8))
    sleep 0.05
  done
}
# The program the check started has ended.
# shellcheck disable=SC2154
ended() { ! kill -0 "$pid" 2> /dev/null; }

# A window whose title starts so shows.
windowStarting() { xdotool search --onlyvisible --name "^$1" > /dev/null 2>&1; }
noWindowStarting() { ! windowStarting "$1"; }
# The window whose title starts so has the keyboard: the program has
# brought it to the front (and, for the main window, out of the hold of
# the window that closed).
hasKeyboard() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1" 2> /dev/null | head -1)
  [ -n "$id" ] && [ "$(xdotool getwindowfocus 2> /dev/null)" = "$id" ]
}

# QUILLET.DAT naming the modules $@ of the work folder: entries of 255
# bytes, the rest of the 50 empty.
writeModuleList() {
  local m
  for m in "$@"; do
    printf '%s' "$work/$m"
    head -c $((255 - ${#work} - 1 - ${#m})) /dev/zero
  done > QUILLET.DAT
  truncate -s 12750 QUILLET.DAT
}
