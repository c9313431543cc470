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

# Nanoseconds on a CPU, from the scheduler's statistics: of one thread
# (its task folder), or of every thread of the process, one "TID NS" line
# each. The whole process's time, threads that ended included, in ms at
# the clock tick's precision.
cpu() { awk '{ print $1 }' "$1/schedstat"; }
threads() { for t in /proc/"$pid"/task/*; do echo "${t##*/} $(cpu "$t")"; done; }
ticksMs() { awk -v t="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / t }' /proc/"$pid"/stat; }
# The time between two "TID NS" snapshots, of the threads alive in both.
spent() { awk 'NR == FNR { was[$1] = $2; next } ($1 in was) { s += $2 - was[$1] } END { printf "%.0f\n", s }' "$1" "$2"; }
watchThread() {
  for task in /proc/"$pid"/task/*; do
    [ "$(cat "$task/comm")" = quillet-watch ] && { echo "$task"; return; }
  done
}
task=$(watchThread)
[ -n "$task" ] || { echo "idle_watch_bench: the program has no watch thread"; exit 1; }
watched=$(find /proc/"$pid"/fd -lname 'anon_inode:inotify' | wc -l)

threads > "$work/before"
ticksBefore=$(ticksMs)
watchBefore=$(cpu "$task")
wakeBefore=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")
sleep "$seconds"
threads > "$work/after"
ticksAfter=$(ticksMs)
watchAfter=$(cpu "$task")
wakeAfter=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")

wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status"; }
# A sync tool's rename of a module, then a moment for the look.
cp Household.QNB .sync-tmp
mv .sync-tmp Household.QNB
sleep 2
threads > "$work/look"
wakeLook=$(wakes)
# A record added in place.
echo "Added while Quillet ran." | "$IDLE_BENCH_QNB" add Household.QNB "From the bench"
sleep 2
threads > "$work/added"
wakeAdded=$(wakes)

awk -v s="$seconds" -v i="$(spent "$work/before" "$work/after")" -v tb="$ticksBefore" -v ta="$ticksAfter" \
  -v l="$(spent "$work/after" "$work/look")" -v d="$(spent "$work/look" "$work/added")" \
  -v wb="$watchBefore" -v wa="$watchAfter" \
  -v kb="$wakeBefore" -v ka="$wakeAfter" -v kl="$wakeLook" -v kd="$wakeAdded" -v n="$watched" 'BEGIN {
  printf "idle program, %d inotify instance(s), %d s at rest:\n", n, s
  printf "  whole process   %8.3f ms CPU  (%.4f%% of one core; %.0f ms by clock ticks)\n", i / 1e6, 100 * i / 1e9 / s, ta - tb
  printf "  watch thread    %8.3f ms CPU, %d wake-ups\n", (wa - wb) / 1e6, ka - kb
  printf "a module renamed over by a sync tool, unchanged: %8.3f ms CPU, %d wake-ups of the watch\n", l / 1e6, kl - ka
  printf "a record added in place by qnb, shown:         %8.3f ms CPU, %d wake-ups of the watch\n", d / 1e6, kd - kl
}'
