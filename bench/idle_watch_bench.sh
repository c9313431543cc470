#!/usr/bin/env bash
# The program at rest with its modules watched: the CPU time the whole
# process (and its watch thread alone) takes over a span in which nothing
# happens, read from /proc, on the Qt driver and a virtual X server:
#
#   bench/idle_watch_bench.sh [SECONDS]
#
# Starts build/quillet (QUILLET_BUILD_DIR to take another build) on the
# demo folder, whose two modules and list file the program watches; waits
# until it has settled (QUILLET_BENCH_SETTLE seconds, 5), then measures
# SECONDS (60). Afterwards it shows the watch at work: the program's CPU
# time for the look after a sync tool renames a module over itself (the
# same bytes: the look finds nothing to do), and after qnb adds a record
# in place (the main list shows it).
# Prints the figures; asserts nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
settle=${QUILLET_BENCH_SETTLE:-5}

if [ "${IDLE_BENCH_INNER:-}" != 1 ]; then
  build=${QUILLET_BUILD_DIR:-$top/build}
  [ -x "$build/quillet" ] || { echo "idle_watch_bench: build the program first (scripts/build.sh)" >&2; exit 1; }
  export IDLE_BENCH_INNER=1 IDLE_BENCH_PROGRAM=$build/quillet IDLE_BENCH_QNB=$build/qnb
  exec "$top/tests/qt/with_xvfb.sh" "$0" "$seconds"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-idle.XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
"$IDLE_BENCH_PROGRAM" --make-demo "$work/demo" > /dev/null
cd "$work/demo"
"$IDLE_BENCH_PROGRAM" > "$work/program.log" 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2> /dev/null || { echo "idle_watch_bench: the program ended:"; cat "$work/program.log"; exit 1; }

# Nanoseconds on a CPU: of one thread (its task folder), or of the whole
# process (the sum over its threads), from the scheduler's statistics.
cpu() { awk '{ print $1 }' "$1/schedstat"; }
cpuAll() { cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
watchThread() {
  for task in /proc/"$pid"/task/*; do
    [ "$(cat "$task/comm")" = quillet-watch ] && { echo "$task"; return; }
  done
}
task=$(watchThread)
[ -n "$task" ] || { echo "idle_watch_bench: the program has no watch thread"; exit 1; }
watched=$(find /proc/"$pid"/fd -lname 'anon_inode:inotify' | wc -l)

before=$(cpuAll)
watchBefore=$(cpu "$task")
wakeBefore=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")
sleep "$seconds"
after=$(cpuAll)
watchAfter=$(cpu "$task")
wakeAfter=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")

wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status"; }
# A sync tool's rename of a module, then a moment for the look.
cp Household.QNB .sync-tmp
mv .sync-tmp Household.QNB
sleep 2
look=$(cpuAll)
wakeLook=$(wakes)
# A record added in place.
echo "Added while Quillet ran." | "$IDLE_BENCH_QNB" add Household.QNB "From the bench"
sleep 2
added=$(cpuAll)
wakeAdded=$(wakes)

awk -v s="$seconds" -v b="$before" -v a="$after" -v wb="$watchBefore" -v wa="$watchAfter" \
  -v kb="$wakeBefore" -v ka="$wakeAfter" -v l="$look" -v kl="$wakeLook" -v d="$added" -v kd="$wakeAdded" \
  -v n="$watched" 'BEGIN {
  printf "idle program, %d inotify instance(s), %d s at rest:\n", n, s
  printf "  whole process   %8.3f ms CPU  (%.4f%% of one core)\n", (a - b) / 1e6, 100 * (a - b) / 1e9 / s
  printf "  watch thread    %8.3f ms CPU, %d wake-ups\n", (wa - wb) / 1e6, ka - kb
  printf "a module renamed over by a sync tool, unchanged: %8.3f ms CPU, %d wake-ups of the watch\n", (l - a) / 1e6, kl - ka
  printf "a record added in place by qnb, shown:         %8.3f ms CPU, %d wake-ups of the watch\n", (d - l) / 1e6, kd - kl
}'
