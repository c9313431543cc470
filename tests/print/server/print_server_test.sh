#!/usr/bin/env bash
# Prints through a print server of the test's own: a CUPS scheduler
# configured in a temporary folder, listening on a socket there and nowhere
# else, with two queues on the "Generic PDF Printer" driver (A4, the
# default, and Letter) whose backend keeps each job's document in a folder.
# The program plays the scripts beside this file against it:
#   print.qs    View's Print of a record with two form feeds, Print All of
#               the results: two PDF jobs, read back with pdftotext
#   letter.qs   the destination QUILLET_DESTINATION names, on Letter
#   missing.qs  a destination the server does not know: the message
#   stopped.qs  the server stopped: the message, at once
# and the module is the same after all of it.
#
# Usage: print_server_test.sh QUILLET QNB
# Exits 77 (skipped) when the scheduler cannot run here.
set -u
program=$1
qnb=$2
here=$(cd "$(dirname "$0")" && pwd)
export PATH="$PATH:/usr/sbin:/sbin"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

skip() {
  echo "skipped: $*"
  exit 77
}
for tool in cupsd lpadmin lpstat pdftotext pdfinfo; do
  command -v "$tool" > /dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
done
[ -f "$ppd" ] || skip "$ppd is missing (cups-filters; scripts/setup.sh installs it)"
[ -d /usr/lib/cups/filter ] || skip "/usr/lib/cups/filter is missing (cups-daemon)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-cups.XXXXXX")
# The scheduler's filters run as the user lp when it runs as root.
chmod 755 "$work"
cupsd_pid=
stop_server() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2> /dev/null
    wait "$cupsd_pid" 2> /dev/null
    cupsd_pid=
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/log/error_log" ] && { echo "--- scheduler log (last lines)"; tail -n 30 "$work/log/error_log"; }
  exit 1
}

socket=$work/cups.sock
mkdir -p "$work/etc/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" \
  "$work/bin/backend" "$work/a4" "$work/letter" "$work/home" "$work/run"
chmod 777 "$work/a4" "$work/letter"
for part in filter daemon notifier driver cgi-bin monitor; do
  [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$work/bin/$part"
done
# The backend keeps each job's document, whole, in the folder its device
# URI names. Readable by no one else, so the scheduler runs it as its own
# user (as root it would otherwise be lp).
cat > "$work/bin/backend/keep" << 'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct keep "Unknown" "Keeps each job in a folder"'
  exit 0
fi
folder=${DEVICE_URI#keep:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$folder/job-$1.part" || exit 1
mv "$folder/job-$1.part" "$folder/job-$1.pdf"
EOF
chmod 700 "$work/bin/backend/keep"
cat > "$work/etc/cupsd.conf" << EOF
Listen $socket
Browsing Off
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$work/etc/cups-files.conf" << EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ServerBin $work/bin
DataDir /usr/share/cups
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/state/printcap
EOF

start_server() {
  cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" > "$work/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 100); do
    if ! kill -0 "$cupsd_pid" 2> /dev/null; then
      cat "$work/log/cupsd.out" "$work/log/error_log" 2> /dev/null
      cupsd_pid=
      skip "the scheduler does not run here"
    fi
    lpstat -r > /dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "the scheduler did not answer within 5 s"
}

export CUPS_SERVER=$socket
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset QUILLET_PRINTER QUILLET_DESTINATION LPDEST PRINTER DISPLAY WAYLAND_DISPLAY
start_server
lpadmin -p A4 -E -v "keep:$work/a4" -P "$ppd" -o PageSize=A4 2> "$work/log/lpadmin" || fail "lpadmin -p A4: $(cat "$work/log/lpadmin")"
lpadmin -p Letter -E -v "keep:$work/letter" -P "$ppd" 2> /dev/null || fail "lpadmin -p Letter"
lpadmin -d A4 || fail "lpadmin -d A4"

# A record with "café – 5 €" and two form feeds, and one more.
cd "$work/run" || exit 1
"$qnb" new PRICES.QNB > /dev/null || fail "qnb new"
printf 'caf\303\251 \342\200\223 5 \342\202\254\n\fsecond page\n\fthird page' |
  "$qnb" add --crlf PRICES.QNB Prices || fail "qnb add Prices"
printf 'page notes\nline two' | "$qnb" add --crlf PRICES.QNB Notes || fail "qnb add Notes"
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
mapfile -t a4 < <(jobs_in "$work/a4" 2)
[ ${#a4[@]} -eq 2 ] || fail "the A4 queue holds ${#a4[@]} jobs, not 2"
prices=$'Record Name : Prices\n\ncafé – 5 €\n\fsecond page\n\fthird page\n\f'
expect_text "${a4[0]}" "$prices"
expect_sheets "${a4[0]}" 3 "(A4)"
expect_text "${a4[1]}" "$prices"$'Record Name : Notes\n\npage notes\nline two\n\f'
expect_sheets "${a4[1]}" 4 "(A4)"

play letter.qs
mapfile -t letter < <(jobs_in "$work/letter" 1)
[ ${#letter[@]} -eq 1 ] || fail "the Letter queue holds ${#letter[@]} jobs, not 1"
expect_text "${letter[0]}" $'Record Name : Notes\n\npage notes\nline two\n\f'
expect_sheets "${letter[0]}" 1 "(letter)"

play missing.qs
stop_server
play stopped.qs

[ "$(find "$work/a4" "$work/letter" -name 'job-*' | wc -l)" -eq 3 ] || fail "jobs were added"
cmp -s PRICES.QNB "$work/PRICES.before" || fail "the module changed"
echo "PASS print_server"
