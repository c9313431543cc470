#!/usr/bin/env bash
# The global search's scanner and ripgrep on the same module files, side by
# side in one run, with the page cache warm:
#
#   bench/search_bench.sh [CORPUS_DIR]
#
# Builds bench_search (Release) in build-bench/ with $QUILLET_JOBS jobs (all
# cores when unset), installs Debian's ripgrep when it is missing, makes
# the corpus in CORPUS_DIR (build-bench/search-corpus unless named) when it
# is not there yet: 50 modules of 1000 records in 30000-byte slots of
# English-like text with CR LF line ends (1.5 GB) and their list file
# QUILLET.DAT, and beside it adversarial/, 10 modules whose
# texts are the letter "a" throughout. Then it reads every file once, runs
# each case QUILLET_BENCH_ROUNDS times (3) of QUILLET_BENCH_REPEAT runs (5),
# interleaved, and prints one table. The needle (absent from the corpus) is
# QUILLET_BENCH_NEEDLE ("hesitant senator"); the adversarial one is 38 "a"s
# and a "b". ripgrep is given the module files by name, with -a so that it
# searches each file whole as the scanner does, and runs as it runs by
# default and with --mmap; each ratio is against the faster of the two.
#
# Then the whole accumulative text search in the program, headless
# (bench_search_program): from OK in the search dialog to the count in the
# results window's title, over the corpus's module list, for the absent
# needle and for QUILLET_BENCH_PHRASE ("people and", some 10,600 records),
# with the peak memory growth of the process during the search.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(realpath -m "${1:-$top/build-bench/search-corpus}")
rounds=${QUILLET_BENCH_ROUNDS:-3}
repeat=${QUILLET_BENCH_REPEAT:-5}
needle=${QUILLET_BENCH_NEEDLE:-hesitant senator}
phrase=${QUILLET_BENCH_PHRASE:-people and}
adversarial=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab
cores=$(nproc)

if ! command -v rg >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "search_bench: ripgrep is missing; run as root: apt-get install ripgrep" >&2
    exit 1
  fi
  echo "search_bench: installing ripgrep" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ripgrep >/dev/null
fi

build=$top/build-bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_BENCH=ON -DQUILLET_TESTS=OFF \
  -DQUILLET_QT=OFF >/dev/null
cmake --build "$build" -j "${QUILLET_JOBS:-$cores}" --target bench_search bench_search_program >/dev/null
bench=$build/bench/bench_search
program=$build/bench/bench_search_program

if [ ! -f "$corpus/QUILLET.DAT" ]; then
  echo "search_bench: writing the corpus in $corpus" >&2
  "$bench" corpus "$corpus"
fi
if [ ! -f "$corpus/adversarial/RUN.DAT" ]; then
  "$bench" adversarial "$corpus/adversarial"
fi
if [ "$rounds" -lt 2 ]; then
  echo "search_bench: QUILLET_BENCH_ROUNDS must be 2 or more (the first round warms up)" >&2
  exit 2
fi
modules=("$corpus"/NOTES*.QNB)
runs=("$corpus"/adversarial/RUN*.QNB)
sizeOf() { stat -c %s "$@" | awk '{s += $1} END {print s}'; }
bytes=$(sizeOf "${modules[@]}")
runBytes=$(sizeOf "${runs[@]}")
moduleArgs=$(printf '%q ' "${modules[@]}")
runArgs=$(printf '%q ' "${runs[@]}")

echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Each case: a name, then the command that prints best= and median=.
names=() cmds=()
add() { names+=("$1"); cmds+=("$2"); }
q() { printf '%q' "$1"; }
for threads in 1 "$cores"; do
  jflag=""; [ "$threads" = 1 ] && jflag="-j1"
  for rule in exact fold; do
    fold=""; iflag=""
    [ $rule = fold ] && fold="--fold" && iflag="-i"
    add "scanner|$rule|$threads|main" "$bench scan $(q "$corpus/QUILLET.DAT") $(q "$needle") $fold --threads $threads --repeat $repeat"
    add "rg|$rule|$threads|main" "$bench run $repeat rg -a -F $jflag $iflag -c $(q "$needle") $moduleArgs"
    add "rg --mmap|$rule|$threads|main" "$bench run $repeat rg -a -F --mmap $jflag $iflag -c $(q "$needle") $moduleArgs"
  done
done
for rule in exact fold; do
  fold=""; iflag=""
  [ $rule = fold ] && fold="--fold" && iflag="-i"
  add "scanner|$rule|1|adversarial" "$bench scan $(q "$corpus/adversarial/RUN.DAT") $adversarial $fold --threads 1 --repeat $repeat"
  add "rg|$rule|1|adversarial" "$bench run $repeat rg -a -F -j1 $iflag -c $adversarial $runArgs"
  add "rg --mmap|$rule|1|adversarial" "$bench run $repeat rg -a -F --mmap -j1 $iflag -c $adversarial $runArgs"
done

cat "${modules[@]}" "${runs[@]}" >/dev/null  # the page cache warm
declare -A best median
for ((r = 0; r < rounds; ++r)); do
  for i in "${!names[@]}"; do
    out=$(eval "${cmds[$i]}")
    b=$(sed -n 's/.*best=\([0-9.]*\).*/\1/p' <<<"$out")
    m=$(sed -n 's/.*median=\([0-9.]*\).*/\1/p' <<<"$out")
    [ $r -eq 0 ] && continue  # the first round warms up
    if [ -z "${best[$i]:-}" ] || awk "BEGIN{exit !($b < ${best[$i]})}"; then best[$i]=$b; fi
    median[$i]="${median[$i]:-} $m"
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# ripgrep's faster way for each rule, thread count and corpus.
declare -A rgBest
for i in "${!names[@]}"; do
  IFS='|' read -r tool rule threads set <<<"${names[$i]}"
  [ "$tool" = scanner ] && continue
  key="$rule|$threads|$set"
  if [ -z "${rgBest[$key]:-}" ] || awk "BEGIN{exit !(${best[$i]} < ${rgBest[$key]})}"; then
    rgBest[$key]=${best[$i]}
  fi
done

printf '%-12s %-10s %-6s %-7s %10s %10s %8s %9s\n' corpus tool case threads "best s" "median s" "GB/s" "ratio rg"
declare -A ratio scannerBest advRate
for i in "${!names[@]}"; do
  IFS='|' read -r tool rule threads set <<<"${names[$i]}"
  size=$bytes; [ "$set" = adversarial ] && size=$runBytes
  med=$(tr ' ' '\n' <<<"${median[$i]}" | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
  r=$(awk "BEGIN{printf \"%.2f\", ${best[$i]} / ${rgBest[$rule|$threads|$set]}}")
  ratio["$tool|$rule|$threads|$set"]=$r
  printf '%-12s %-10s %-6s %-7s %10.4f %10.4f %8.2f %9s\n' "$set" "$tool" "$rule" "$threads" "${best[$i]}" "$med" \
    "$(awk "BEGIN{print $size / ${best[$i]} / 1e9}")" "$r"
  [ "$tool|$set" = "scanner|main" ] && scannerBest["$rule|$threads"]=${best[$i]}
  [ "$tool|$set" = "scanner|adversarial" ] && advRate[$rule]=$(awk "BEGIN{printf \"%.2f\", $size / ${best[$i]} / 1e9}")
done

echo
verdict() { if awk "BEGIN{exit !($2)}"; then echo "met:     $1"; else echo "NOT MET: $1"; fi; }
verdict "one thread, exact, faster than rg -j1 -F (ratio ${ratio[scanner|exact|1|main]})" "${ratio[scanner|exact|1|main]} < 1.0"
verdict "one thread, not case sensitive, faster than rg -j1 -F -i (ratio ${ratio[scanner|fold|1|main]})" "${ratio[scanner|fold|1|main]} < 1.0"
fold1=${scannerBest[fold|1]} exact1=${scannerBest[exact|1]}
verdict "not case sensitive within 1.25x of exact ($(awk "BEGIN{printf \"%.2f\", $fold1 / $exact1}")x)" "$fold1 / $exact1 <= 1.25"
verdict "all $cores cores faster than rg -F with all its threads (ratios ${ratio[scanner|exact|$cores|main]}, ${ratio[scanner|fold|$cores|main]})" \
  "${ratio[scanner|exact|$cores|main]} < 1.0 && ${ratio[scanner|fold|$cores|main]} < 1.0"
verdict "adversarial needle above 1 GB/s on one thread (${advRate[exact]}, ${advRate[fold]} GB/s)" \
  "${advRate[exact]} > 1 && ${advRate[fold]} > 1"

# The whole search in the program, headless.
echo
printf '%-34s %10s %10s %12s  %s\n' "program, accumulative text search" "best s" "median s" "peak +MB" "shown"
declare -A progBest progGrowth
for what in absent phrase; do
  text=$needle; [ $what = phrase ] && text=$phrase
  for rule in exact fold; do
    fold=""; [ $rule = fold ] && fold="--fold"
    out=$("$program" "$corpus/QUILLET.DAT" "$text" $fold --repeat $((repeat * (rounds - 1))))
    b=$(sed -n 's/.*best=\([0-9.]*\).*/\1/p' <<<"$out")
    m=$(sed -n 's/.*median=\([0-9.]*\).*/\1/p' <<<"$out")
    g=$(sed -n 's/.*peak_growth_mb=\([0-9.]*\).*/\1/p' <<<"$out")
    shown=$(sed -n 's/.*result="\([^"]*\)".*/\1/p' <<<"$out")
    printf '%-34s %10.4f %10.4f %12.1f  %s\n' "\"$text\" $rule" "$b" "$m" "$g" "$shown"
    progBest["$what|$rule"]=$b
    progGrowth["$what|$rule"]=$g
  done
done
echo "load after the program: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
for what in absent phrase; do
  for rule in exact fold; do
    verdict "the program's search, $what needle, $rule, under 0.5 s (${progBest[$what|$rule]} s)" "${progBest[$what|$rule]} < 0.5"
    verdict "its peak memory growth under 32 MB (${progGrowth[$what|$rule]} MB)" "${progGrowth[$what|$rule]} < 32"
  done
done
