#!/usr/bin/env bash
# The Find window beside ripgrep on the search benchmark's corpus, in one
# run, with the page cache warm:
#
#   bench/find_bench.sh [CORPUS_DIR]
#
# Builds bench_find and bench_search (Release) in build-bench/, installs
# Debian's ripgrep when it is missing, makes the corpus as
# bench/search_bench.sh does when CORPUS_DIR (build-bench/search-corpus
# unless named) has none, reads every module once, and then, not case
# sensitive:
#
# * types QUILLET_FIND_PHRASE ("not before people th", 20 keys: the
#   first 3 are in every record name of the corpus, the whole phrase in
#   the texts of 4 records) one key every 30 ms, each key's texts still
#   being scanned when the next comes, and gives the 95th percentile of a
#   key to its names shown, and whether the window ends with the whole
#   phrase and the answer of one search;
# * puts QUILLET_BENCH_PHRASE ("people and", some 10,600 records) and the
#   absent QUILLET_BENCH_NEEDLE ("hesitant senator") in the field at once:
#   the time to the first lines of texts and to the whole answer, each
#   beside `rg -a -F -c -i` with all its threads on the same files, rounds
#   interleaved (QUILLET_BENCH_ROUNDS, 3, the first a warm-up; each of
#   QUILLET_BENCH_REPEAT runs, 5);
# * the memory of the names held.
#
# Then it says whether each goal is met. It states the load average before
# and after: the figures mean little on a busy machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
me=find_bench
# shellcheck source=bench/corpus_setup.sh
. "$top/bench/corpus_setup.sh"
typed=${QUILLET_FIND_PHRASE:-not before people th}
benchSetup bench_find
find=$build/bench/bench_find
modules=("$corpus"/NOTES*.QNB)
value() { sed -n "s/.*$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
quoted() { sed -n "s/.*$1=\"\\([^\"]*\\)\".*/\\1/p" <<<"$2"; }

echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
cat "${modules[@]}" >/dev/null  # the page cache warm

declare -A findBest findMedian firstBest firstMedian rgBest count
typedOut=""
for ((r = 0; r < rounds; ++r)); do
  for what in phrase absent; do
    text=$phrase; [ $what = absent ] && text=$needle
    out=$("$find" "$corpus/QUILLET.DAT" "$typed" "$text" --repeat "$repeat")
    rgOut=$("$search" run "$repeat" rg -a -F -c -i "$text" "${modules[@]}")
    [ $r -eq 0 ] && continue  # the first round warms up
    line=$(grep '^text ' <<<"$out")
    b=$(value best "$line") m=$(value median "$line")
    fb=$(value first_lines_best_ms "$line") fm=$(value first_lines_median_ms "$line")
    rb=$(value best "$rgOut")
    if [ -z "${findBest[$what]:-}" ] || awk "BEGIN{exit !($b < ${findBest[$what]})}"; then
      findBest[$what]=$b findMedian[$what]=$m
    fi
    if [ -z "${firstBest[$what]:-}" ] || awk "BEGIN{exit !($fb < ${firstBest[$what]})}"; then
      firstBest[$what]=$fb firstMedian[$what]=$fm
    fi
    if [ -z "${rgBest[$what]:-}" ] || awk "BEGIN{exit !($rb < ${rgBest[$what]})}"; then rgBest[$what]=$rb; fi
    count[$what]=$(quoted count "$line")
    typedOut=$out
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

typedLine=$(grep '^typed ' <<<"$typedOut")
memLine=$(grep '^memory ' <<<"$typedOut")
p95=$(value names_p95_ms "$typedLine")
printf '%-44s %s\n' "typed \"$typed\", a key every 30 ms" \
  "names p50 $(value names_p50_ms "$typedLine") ms, p95 $p95 ms, max $(value names_max_ms "$typedLine") ms"
printf '%-44s %s\n' "" "whole phrase in the field: $(value field_whole "$typedLine"), the answer of one search: $(value same_as_one_search "$typedLine") (\"$(quoted count "$typedLine")\")"
echo
printf '%-30s %10s %10s %12s %12s %10s %9s  %s\n' "text in the field at once" "best s" "median s" "first ms" "first med" "rg -i s" "ratio rg" "shown"
declare -A ratio
for what in phrase absent; do
  text=$phrase; [ $what = absent ] && text=$needle
  ratio[$what]=$(awk "BEGIN{printf \"%.2f\", ${findBest[$what]} / ${rgBest[$what]}}")
  printf '%-30s %10.4f %10.4f %12s %12s %10.4f %9s  %s\n' "\"$text\"" "${findBest[$what]}" "${findMedian[$what]}" \
    "${firstBest[$what]}" "${firstMedian[$what]}" "${rgBest[$what]}" "${ratio[$what]}" "${count[$what]}"
done
held=$(value held_names_mb "$memLine") full=$(value full_names_mb "$memLine")
echo
echo "names held: $held MB for the corpus, $full MB for 50 modules of 1000 names of 39 bytes"
echo
verdict() { if awk "BEGIN{exit !($2)}"; then echo "met:     $1"; else echo "NOT MET: $1"; fi; }
verdict "names at most 2 ms a key at the 95th percentile ($p95 ms)" "$p95 <= 2"
verdict "no key lost, the answer for the whole phrase shown" \
  "\"$(value field_whole "$typedLine")$(value same_as_one_search "$typedLine")\" == \"yesyes\""
verdict "texts of \"$phrase\" complete within rg -F -c -i's time (ratio ${ratio[phrase]})" "${ratio[phrase]} <= 1.0"
verdict "texts of \"$needle\" complete within rg -F -c -i's time (ratio ${ratio[absent]})" "${ratio[absent]} <= 1.0"
verdict "first lines of texts within 10 ms (${firstBest[phrase]} ms best, ${firstMedian[phrase]} ms median)" \
  "${firstMedian[phrase]} <= 10"
verdict "names held at most 5 MB ($full MB at 50 x 1000 names of 39 bytes)" "$full <= 5"
