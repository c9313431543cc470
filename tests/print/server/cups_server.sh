#!/usr/bin/env bash
# A print server (the CUPS scheduler) of a test's own, in a folder of the
# test: its configuration, spool and logs there, listening on the socket
# DIR/cups.sock and nowhere else.
#
#   cups_server.sh start DIR [PID]   configures and starts it; answers once
#                                    it takes requests. With PID (the test's
#                                    process) it also stops once that ends
#                                    without stopping it (a test that died)
#   cups_server.sh queue DIR NAME [lpadmin option...]
#                                    adds a queue on the "Generic PDF Printer"
#                                    driver whose backend keeps each job's
#                                    document, whole, as DIR/NAME/job-N.pdf
#   cups_server.sh stop DIR          stops it (its socket goes away)
#
# The folders above DIR must let others through (mode 755): as root the
# scheduler runs its filters as the user lp. Exits 77 (skipped) when the
# scheduler cannot run here, 1 on a failure (with the end of its log).
set -u
export PATH="$PATH:/usr/sbin:/sbin"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
what=${1:-}
dir=${2:-}
[ -n "$what" ] && [ -n "$dir" ] || {
  echo "usage: cups_server.sh start|queue|stop DIR ..." >&2
  exit 2
}
export CUPS_SERVER=$dir/cups.sock

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  [ -f "$dir/log/error_log" ] && { echo "--- scheduler log (last lines)"; tail -n 30 "$dir/log/error_log"; }
  exit 1
}

start() {
  for tool in cupsd lpadmin lpstat; do
    command -v "$tool" > /dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
  done
  [ -f "$ppd" ] || skip "$ppd is missing (cups-filters; scripts/setup.sh installs it)"
  [ -d /usr/lib/cups/filter ] || skip "/usr/lib/cups/filter is missing (cups-daemon)"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/bin/backend"
  # The scheduler's filters run as the user lp when it runs as root.
  chmod 755 "$dir"
  for part in filter daemon notifier driver cgi-bin monitor; do
    [ -e "/usr/lib/cups/$part" ] && ln -sfn "/usr/lib/cups/$part" "$dir/bin/$part"
  done
  # Readable by its owner alone, so that the scheduler runs it as that user
  # (as root it would otherwise be lp).
  cat > "$dir/bin/backend/keep" << 'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct keep "Unknown" "Keeps each job in a folder"'
  exit 0
fi
folder=${DEVICE_URI#keep:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$folder/job-$1.part" || exit 1
mv "$folder/job-$1.part" "$folder/job-$1.pdf"
EOF
  chmod 700 "$dir/bin/backend/keep"
  cat > "$dir/etc/cupsd.conf" << EOF
Listen $dir/cups.sock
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
  cat > "$dir/etc/cups-files.conf" << EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
EOF
  # Its output goes to a file, so that whoever waits for this script's
  # output is not kept waiting by the scheduler's.
  cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" < /dev/null \
    > "$dir/log/cupsd.out" 2>&1 &
  local pid=$!
  echo "$pid" > "$dir/cupsd.pid"
  [ -n "$owner" ] && watch_owner "$pid" < /dev/null > /dev/null 2>&1 &
  for _ in $(seq 200); do
    if ! kill -0 "$pid" 2> /dev/null; then
      cat "$dir/log/cupsd.out" "$dir/log/error_log" 2> /dev/null
      rm -f "$dir/cupsd.pid"
      skip "the scheduler does not run here"
    fi
    # lpstat -r exits with 0 either way.
    [ "$(lpstat -r 2> /dev/null)" = "scheduler is running" ] && return 0
    sleep 0.05
  done
  fail "the scheduler did not answer within 10 s"
}

# Stops the scheduler once the owner has gone and left it running (while
# the pid file is there, and only the process of this configuration).
watch_owner() {
  local pid=$1
  while kill -0 "$owner" 2> /dev/null && [ -f "$dir/cupsd.pid" ]; do sleep 0.5; done
  [ -f "$dir/cupsd.pid" ] || return 0
  tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null | grep -qF "$dir/etc/cupsd.conf" && kill "$pid"
}

queue() {
  local name=$1
  shift
  mkdir -p "$dir/$name"
  chmod 777 "$dir/$name"
  lpadmin -p "$name" -E -v "keep:$dir/$name" -P "$ppd" "$@" 2> "$dir/log/lpadmin" ||
    fail "lpadmin -p $name: $(cat "$dir/log/lpadmin")"
}

stop() {
  [ -f "$dir/cupsd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/cupsd.pid")
  rm -f "$dir/cupsd.pid"
  kill "$pid" 2> /dev/null || return 0
  # Gone, or ended and waiting to be reaped by whoever took it over.
  for _ in $(seq 200); do
    [ -r "/proc/$pid/stat" ] || return 0
    [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2> /dev/null)" = Z ] && return 0
    sleep 0.05
  done
  fail "the scheduler did not stop within 10 s"
}

owner=
case $what in
  start) owner=${3:-}; start ;;
  queue) shift 2; queue "$@" ;;
  stop) stop ;;
  *) echo "cups_server.sh: unknown command $what" >&2; exit 2 ;;
esac
