#!/usr/bin/env bash
# Prints through a print server of the test's own (cups_server.sh) with two
# queues that keep each job's document in a folder: A4, the default, and
# Letter.
# The program plays the scripts beside this file against it:
#   print.qs    View's Print of a record with two form feeds, Print All of
#               the results: two PDF jobs, read back with pdftotext
#   letter.qs   the destination QUILLET_DESTINATION names, on Letter
#   missing.qs  a destination the server does not know: the message
#   stopped.qs  the server stopped: the message, at once
# and the module is the same after all of it.
#
# Usage: print_server_test.sh QUILLET QNB
# Exits 77 (skipped) when the scheduler cannot run here (cups_server.sh).
set -u
program=$1
qnb=$2
here=$(cd "$(dirname "$0")" && pwd)
server=$here/cups_server.sh
export PATH="$PATH:/usr/sbin:/sbin"

for tool in pdftotext pdfinfo; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is missing (poppler-utils)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-cups.XXXXXX")
cups=$work/cups
trap '"$server" stop "$cups" > /dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$cups/log/error_log" ] && { echo "--- scheduler log (last lines)"; tail -n 30 "$cups/log/error_log"; }
  exit 1
}
chmod 755 "$work"
mkdir -p "$cups" "$work/home" "$work/run" "$work/log"
"$server" start "$cups" $$ || exit $?
"$server" queue "$cups" A4 -o PageSize=A4 || exit 1
"$server" queue "$cups" Letter || exit 1
export CUPS_SERVER=$cups/cups.sock
lpadmin -d A4 || fail "lpadmin -d A4"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset QUILLET_PRINTER QUILLET_DESTINATION LPDEST PRINTER DISPLAY WAYLAND_DISPLAY

# A record with "café – 5 €" and two form feeds, and one more.
cd "$work/run" || exit 1
"$qnb" new PRICES.QNB > /dev/null || fail "qnb new"
printf 'caf\303\251 \342\200\223 5 \342\202\254\n\fsecond page\n\fthird page' |
  "$qnb" add --crlf PRICES.QNB Prices || fail "qnb add Prices"
# The second one has letters the monospaced font lacks (Vietnamese's ế and
# ệ), which come from another font.
printf 'page notes, Ti\341\272\277ng Vi\341\273\207t\nline two' | "$qnb" add --crlf PRICES.QNB Notes ||
  fail "qnb add Notes"
cp PRICES.QNB "$work/PRICES.before"

play() {
  "$program" --headless --script "$here/$1" > "$work/log/$1.out" 2>&1 ||
    { cat "$work/log/$1.out"; fail "$1"; }
}
# The documents the queue's folder holds, once it holds `count` of them.
jobs_in() {
  local folder=$1 count=$2
  for _ in $(seq 200); do
    [ "$(find "$folder" -name 'job-*.pdf' | wc -l)" -ge "$count" ] && break
    sleep 0.05
  done
  (cd "$folder" && find . -name 'job-*.pdf' | sed 's|^\./||' | sort -t- -k2 -n) | sed "s|^|$folder/|"
}
# A document's text, sheet by sheet (pdftotext ends each with a form feed).
text_of() { pdftotext -layout "$1" - || fail "pdftotext $1"; }
expect_text() {
  local file=$1 expected=$2 found
  found=$(text_of "$file"; echo .)
  [ "$found" = "$expected." ] || fail "$(basename "$file") holds:
$(printf '%s' "${found%.}" | cat -A)
expected:
$(printf '%s' "$expected" | cat -A)"
}
expect_sheets() {
  local file=$1 pages=$2 size=$3 info
  info=$(pdfinfo "$file") || fail "pdfinfo $file"
  grep -q "^Pages: *$pages\$" <<< "$info" || fail "$(basename "$file"): not $pages sheets: $info"
  grep -q "^Page size: .*$size" <<< "$info" || fail "$(basename "$file"): not $size: $info"
}

play print.qs
mapfile -t a4 < <(jobs_in "$cups/A4" 2)
[ ${#a4[@]} -eq 2 ] || fail "the A4 queue holds ${#a4[@]} jobs, not 2"
prices=$'Record Name : Prices\n\ncafé – 5 €\n\fsecond page\n\fthird page\n\f'
expect_text "${a4[0]}" "$prices"
expect_sheets "${a4[0]}" 3 "(A4)"
expect_text "${a4[1]}" "$prices"$'Record Name : Notes\n\npage notes, Tiếng Việt\nline two\n\f'
expect_sheets "${a4[1]}" 4 "(A4)"

play letter.qs
mapfile -t letter < <(jobs_in "$cups/Letter" 1)
[ ${#letter[@]} -eq 1 ] || fail "the Letter queue holds ${#letter[@]} jobs, not 1"
expect_text "${letter[0]}" $'Record Name : Notes\n\npage notes, Tiếng Việt\nline two\n\f'
expect_sheets "${letter[0]}" 1 "(letter)"

play missing.qs
"$server" stop "$cups" || exit 1
play stopped.qs

[ "$(find "$cups/A4" "$cups/Letter" -name 'job-*' | wc -l)" -eq 3 ] || fail "jobs were added"
cmp -s PRICES.QNB "$work/PRICES.before" || fail "the module changed"
echo "PASS print_server"
