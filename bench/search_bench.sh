#!/usr/bin/env bash
# The global search's scanner, the whole search in the program and ripgrep
# on the same module files, side by side in one run:
#
#   bench/search_bench.sh [CORPUS_DIR]
#
# Builds bench_search and bench_search_program (Release) in build-bench/
# with $QUILLET_JOBS jobs (all cores when unset), installs Debian's ripgrep
# when it is missing, and makes what is missing of the corpus in CORPUS_DIR
# (build-bench/search-corpus unless named): 50 modules of 1000 records in
# 30000-byte slots of English-like text with CR LF line ends (1.5 GB) and
# their list file QUILLET.DAT, and beside them texts that defeat a pair of
# rare bytes, 10 modules each (301 MB): adversarial/ (the letter "a"
# throughout), aab/ ("aab" over and over) and cat/ ("the cat " over and
# over). Then it reads every file once and runs each case
# QUILLET_BENCH_ROUNDS times (3, the first a warm-up) of QUILLET_BENCH_REPEAT
# runs (5), interleaved, and prints one table (best and median time, GB/s,
# ratio to ripgrep's faster way for the same set, case rule and threads)
# and whether each goal is met. Run it on a quiet machine: it states the
# load average before and after.
#
# The cases:
#  - main: the needle absent from the corpus, QUILLET_BENCH_NEEDLE
#    ("hesitant senator"), by the scanner on one thread and on all cores,
#    beside the one-thread read limit of the same files (bench_search read:
#    every byte read on one thread, mapped or into a buffer, the faster);
#  - the texts that defeat a pair of rare bytes, on one thread: 38 "a" and a
#    "b" in adversarial/ and aab/, "the cat " four times and "the dog" in
#    cat/, and a run of the corpus's commonest bytes ("e e e e e e e e e e")
#    in main;
#  - program: the whole accumulative text search in the program, headless
#    (bench_search_program: from OK in the search dialog to the count in the
#    results window's title), over the corpus's module list, for the absent
#    needle and for QUILLET_BENCH_PHRASE ("people and", some 10,600
#    records), with the peak memory growth of the process; and the same for
#    the absent needle with the modules' own pages dropped from the page
#    cache before each search (posix_fadvise DONTNEED, never the whole
#    machine's cache), beside ripgrep cold.
# ripgrep is given the module files by name, with -a so that it searches
# each file whole as the scanner does, and runs as it runs by default and
# with --mmap; each ratio is against the faster of the two.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
me=search_bench
# shellcheck source=bench/corpus_setup.sh
. "$top/bench/corpus_setup.sh"
benchSetup bench_search_program
bench=$search
program=$build/bench/bench_search_program
[ -f "$corpus/adversarial/RUN.DAT" ] || "$bench" adversarial "$corpus/adversarial"
[ -f "$corpus/aab/RUN.DAT" ] || "$bench" periodic "$corpus/aab" aab
[ -f "$corpus/cat/RUN.DAT" ] || "$bench" periodic "$corpus/cat" "the cat "

# Each set of files: its list, its files (quoted for the commands) and bytes.
declare -A listOf filesOf bytesOf
addSet() {  # name, folder, stem, list file
  local files=("$2"/"$3"*.QNB)
  listOf[$1]=$2/$4
  filesOf[$1]=$(printf '%q ' "${files[@]}")
  bytesOf[$1]=$(stat -c %s "${files[@]}" | awk '{s += $1} END {print s}')
}
addSet main "$corpus" NOTES QUILLET.DAT
addSet adversarial "$corpus/adversarial" RUN RUN.DAT
addSet aab "$corpus/aab" RUN RUN.DAT
addSet cat "$corpus/cat" RUN RUN.DAT
# The runs of common bytes, the phrase and the cold search are searched in
# the main corpus.
for set in runs phrase cold; do
  listOf[$set]=${listOf[main]} filesOf[$set]=${filesOf[main]} bytesOf[$set]=${bytesOf[main]}
done

echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Each case: set|tool|rule|threads|needle, then the command that prints
# best= and median=.
names=() cmds=()
add() { names+=("$1"); cmds+=("$2"); }
q() { printf '%q' "$1"; }
# The scanner and ripgrep's two ways on a set, with a needle, a rule and
# a thread count.
addTrio() {  # set, needle, rule, threads
  local set=$1 text=$2 rule=$3 threads=$4 fold="" iflag="" jflag=""
  [ "$rule" = fold ] && fold="--fold" && iflag="-i"
  [ "$threads" = 1 ] && jflag="-j1"
  add "$set|scanner|$rule|$threads|$text" \
    "$bench scan $(q "${listOf[$set]}") $(q "$text") $fold --threads $threads --repeat $repeat"
  add "$set|rg|$rule|$threads|$text" "$bench run $repeat rg -a -F $jflag $iflag -c $(q "$text") ${filesOf[$set]}"
  add "$set|rg --mmap|$rule|$threads|$text" \
    "$bench run $repeat rg -a -F --mmap $jflag $iflag -c $(q "$text") ${filesOf[$set]}"
}
adversarial=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab
for rule in exact fold; do
  for threads in 1 "$cores"; do addTrio main "$needle" $rule "$threads"; done
  addTrio adversarial $adversarial $rule 1
  addTrio aab $adversarial $rule 1
  addTrio cat "the cat the cat the cat the cat the dog" $rule 1
  addTrio runs "e e e e e e e e e e" $rule 1
done
add "main|read limit|-|1|" "$bench read $(q "${listOf[main]}") --repeat $repeat"
# The program, and ripgrep with all its threads on the same needles.
for rule in exact fold; do
  fold="" iflag=""
  [ $rule = fold ] && fold="--fold" && iflag="-i"
  add "main|program|$rule|$cores|$needle" \
    "$program $(q "${listOf[main]}") $(q "$needle") $fold --repeat $repeat"
  add "phrase|program|$rule|$cores|$phrase" \
    "$program $(q "${listOf[main]}") $(q "$phrase") $fold --repeat $repeat"
  add "phrase|rg|$rule|$cores|$phrase" "$bench run $repeat rg -a -F $iflag -c $(q "$phrase") ${filesOf[main]}"
  add "phrase|rg --mmap|$rule|$cores|$phrase" \
    "$bench run $repeat rg -a -F --mmap $iflag -c $(q "$phrase") ${filesOf[main]}"
  add "cold|program|$rule|$cores|$needle" \
    "$program $(q "${listOf[main]}") $(q "$needle") $fold --cold --repeat $repeat"
  add "cold|rg|$rule|$cores|$needle" \
    "$bench run $repeat rg -a -F $iflag -c $(q "$needle") ${filesOf[main]} --cold ${filesOf[main]}"
  add "cold|rg --mmap|$rule|$cores|$needle" \
    "$bench run $repeat rg -a -F --mmap $iflag -c $(q "$needle") ${filesOf[main]} --cold ${filesOf[main]}"
done
warm() { for set in main adversarial aab cat; do eval "cat ${filesOf[$set]}" >/dev/null; done; }
warm
declare -A best median extra
for ((r = 0; r < rounds; ++r)); do
  for i in "${!names[@]}"; do
    out=$(eval "${cmds[$i]}")
    [[ "${names[$i]}" == cold\|* ]] && warm  # the next case finds the page cache as the others did
    b=$(sed -n 's/.*best=\([0-9.]*\).*/\1/p' <<<"$out")
    m=$(sed -n 's/.*median=\([0-9.]*\).*/\1/p' <<<"$out")
    [ $r -eq 0 ] && continue  # the first round warms up
    if [ -z "${best[$i]:-}" ] || awk "BEGIN{exit !($b < ${best[$i]})}"; then best[$i]=$b; fi
    median[$i]="${median[$i]:-} $m"
    extra[$i]=$out
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# ripgrep's faster way for each set, rule and thread count.
declare -A rgBest
for i in "${!names[@]}"; do
  IFS='|' read -r set tool rule threads text <<<"${names[$i]}"
  [[ "$tool" == rg* ]] || continue
  key="$set|$rule|$threads"
  if [ -z "${rgBest[$key]:-}" ] || awk "BEGIN{exit !(${best[$i]} < ${rgBest[$key]})}"; then
    rgBest[$key]=${best[$i]}
  fi
done

printf '%-12s %-11s %-6s %-7s %10s %10s %8s %9s  %s\n' set tool case threads "best s" "median s" "GB/s" "ratio rg" needle
declare -A ratio bestOf gbs
for i in "${!names[@]}"; do
  IFS='|' read -r set tool rule threads text <<<"${names[$i]}"
  size=${bytesOf[$set]}
  med=$(tr ' ' '\n' <<<"${median[$i]}" | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
  r="-"
  [ -n "${rgBest[$set|$rule|$threads]:-}" ] && r=$(awk "BEGIN{printf \"%.2f\", ${best[$i]} / ${rgBest[$set|$rule|$threads]}}")
  ratio["$set|$tool|$rule|$threads"]=$r
  bestOf["$set|$tool|$rule|$threads"]=${best[$i]}
  gbs["$set|$tool|$rule|$threads"]=$(awk "BEGIN{printf \"%.2f\", $size / ${best[$i]} / 1e9}")
  printf '%-12s %-11s %-6s %-7s %10.4f %10.4f %8.2f %9s  %s\n' "$set" "$tool" "$rule" "$threads" "${best[$i]}" "$med" \
    "${gbs[$set|$tool|$rule|$threads]}" "$r" "$text"
done
echo
echo "program details (first search, which finds the modules' encodings; peak memory growth; what it shows):"
for i in "${!names[@]}"; do
  IFS='|' read -r set tool rule threads text <<<"${names[$i]}"
  [ "$tool" = program ] || continue
  out=${extra[$i]}
  printf '  %-7s %-6s first %8.4f s  peak +%5.1f MB  %s\n' "$set" "$rule" \
    "$(sed -n 's/.*first=\([0-9.]*\).*/\1/p' <<<"$out")" "$(sed -n 's/.*peak_growth_mb=\([0-9.]*\).*/\1/p' <<<"$out")" \
    "$(sed -n 's/.*result="\([^"]*\)".*/\1/p' <<<"$out")"
  extra["growth|$set|$rule"]=$(sed -n 's/.*peak_growth_mb=\([0-9.]*\).*/\1/p' <<<"$out")
done

echo
verdict() { if awk "BEGIN{exit !($2)}"; then echo "met:     $1"; else echo "NOT MET: $1"; fi; }
for rule in exact fold; do
  r1=${ratio[main|scanner|$rule|1]} rn=${ratio[main|scanner|$rule|$cores]}
  verdict "main, $rule, one thread faster than rg -j1 (ratio $r1)" "$r1 < 1.0"
  verdict "main, $rule, all $cores cores faster than rg with all its threads (ratio $rn)" "$rn < 1.0"
done
fold1=${bestOf[main|scanner|fold|1]} exact1=${bestOf[main|scanner|exact|1]}
verdict "not case sensitive within 1.25x of exact ($(awk "BEGIN{printf \"%.2f\", $fold1 / $exact1}")x)" \
  "$fold1 / $exact1 <= 1.25"
limit=${bestOf[main|read limit|-|1]}
for rule in exact fold; do
  share=$(awk "BEGIN{printf \"%.0f\", 100 * $limit / ${bestOf[main|scanner|$rule|1]}}")
  verdict "main, $rule, one thread at 80% or more of the one-thread read limit ($share%, limit $(awk "BEGIN{printf \"%.2f\", ${bytesOf[main]} / $limit / 1e9}") GB/s)" \
    "$share >= 80"
done
for set in adversarial aab cat runs; do
  for rule in exact fold; do
    r=${ratio[$set|scanner|$rule|1]}
    verdict "$set, $rule, one thread at least as fast as rg -j1 (ratio $r, ${gbs[$set|scanner|$rule|1]} GB/s)" \
      "$r <= 1.0"
  done
done
for set in main phrase cold; do
  for rule in exact fold; do
    r=${ratio[$set|program|$rule|$cores]}
    what="the program's whole search, $set, $rule, faster than rg with all its threads (ratio $r)"
    [ $set = cold ] && what="the program's whole search cold, $rule, no slower than rg cold (ratio $r)"
    cmp="$r < 1.0"
    [ $set = cold ] && cmp="$r <= 1.0"
    verdict "$what" "$cmp"
    verdict "  under 0.5 s (${bestOf[$set|program|$rule|$cores]} s), peak memory growth under 32 MB (${extra[growth|$set|$rule]} MB)" \
      "${bestOf[$set|program|$rule|$cores]} < 0.5 && ${extra[growth|$set|$rule]} < 32"
  done
done
