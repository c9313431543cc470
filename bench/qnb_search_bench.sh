#!/usr/bin/env bash
# qnb search and ripgrep as whole processes, side by side on the search
# benchmark's corpus, with the page cache warm and cold:
#
#   bench/qnb_search_bench.sh [CORPUS_DIR]
#
# Builds qnb and bench_search (Release) in build-bench/, makes the corpus
# of bench/search_bench.sh in CORPUS_DIR (build-bench/search-corpus unless
# named) when it is not there yet: 50 modules of 1000 records in 30000-byte
# slots (1.5 GB). Both tools get the module files by name and search them
# whole (ripgrep with -a, as by default and with --mmap, each ratio against
# its faster way), exact and without case, every case QUILLET_BENCH_ROUNDS
# times (3, the first a warm-up) of QUILLET_BENCH_REPEAT runs (5),
# interleaved; cold, the modules' own pages are dropped from the page cache
# before each run (posix_fadvise DONTNEED, not timed), nothing else's. The
# needle, absent from the corpus, is QUILLET_BENCH_NEEDLE ("hesitant
# senator"). Prints one table and whether qnb is the faster warm and no
# slower cold. The build uses QUILLET_JOBS jobs (all cores when unset).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
me=qnb_search_bench
# shellcheck source=bench/corpus_setup.sh
. "$top/bench/corpus_setup.sh"
benchSetup qnb
bench=$search
qnb=$build/qnb
modules=("$corpus"/NOTES*.QNB)
bytes=$(stat -c %s "${modules[@]}" | awk '{s += $1} END {print s}')
moduleArgs=$(printf '%q ' "${modules[@]}")
n=$(printf '%q' "$needle")

echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "corpus:  ${#modules[@]} modules, $bytes bytes"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

names=() cmds=()
for cache in warm cold; do
  cold=""; [ $cache = cold ] && cold="--cold $moduleArgs"
  for rule in exact fold; do
    iflag=""; [ $rule = fold ] && iflag="-i"
    names+=("qnb search|$rule|$cache") cmds+=("$bench run $repeat $qnb search $iflag $n $moduleArgs $cold")
    names+=("rg|$rule|$cache") cmds+=("$bench run $repeat rg -a -F $iflag -c $n $moduleArgs $cold")
    names+=("rg --mmap|$rule|$cache") cmds+=("$bench run $repeat rg -a -F --mmap $iflag -c $n $moduleArgs $cold")
  done
done

warm() { cat "${modules[@]}" >/dev/null; }  # the page cache warm
warm
declare -A best median
for ((r = 0; r < rounds; ++r)); do
  for i in "${!names[@]}"; do
    out=$(eval "${cmds[$i]}")
    [[ "${names[$i]}" == *\|cold ]] && warm
    [ $r -eq 0 ] && continue
    b=$(sed -n 's/.*best=\([0-9.]*\).*/\1/p' <<<"$out")
    m=$(sed -n 's/.*median=\([0-9.]*\).*/\1/p' <<<"$out")
    if [ -z "${best[$i]:-}" ] || awk "BEGIN{exit !($b < ${best[$i]})}"; then best[$i]=$b; fi
    median[$i]="${median[$i]:-} $m"
  done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo

declare -A rgBest qnbBest
for i in "${!names[@]}"; do
  IFS='|' read -r tool rule cache <<<"${names[$i]}"
  key="$rule|$cache"
  if [ "$tool" = "qnb search" ]; then
    qnbBest[$key]=${best[$i]}
  elif [ -z "${rgBest[$key]:-}" ] || awk "BEGIN{exit !(${best[$i]} < ${rgBest[$key]})}"; then
    rgBest[$key]=${best[$i]}
  fi
done

printf '%-11s %-6s %-5s %10s %10s %8s %9s\n' tool case cache "best s" "median s" "GB/s" "ratio rg"
for i in "${!names[@]}"; do
  IFS='|' read -r tool rule cache <<<"${names[$i]}"
  med=$(tr ' ' '\n' <<<"${median[$i]}" | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
  printf '%-11s %-6s %-5s %10.4f %10.4f %8.2f %9.2f\n' "$tool" "$rule" "$cache" "${best[$i]}" "$med" \
    "$(awk "BEGIN{print $bytes / ${best[$i]} / 1e9}")" "$(awk "BEGIN{print ${best[$i]} / ${rgBest[$rule|$cache]}}")"
done

echo
for cache in warm cold; do
  for rule in exact fold; do
    r=$(awk "BEGIN{printf \"%.2f\", ${qnbBest[$rule|$cache]} / ${rgBest[$rule|$cache]}}")
    if [ $cache = warm ]; then
      what="qnb search faster than rg -F -c ($rule, ratio $r)" cmp="$r < 1.0"
    else
      what="qnb search cold no slower than rg -F -c cold ($rule, ratio $r)" cmp="$r <= 1.0"
    fi
    if awk "BEGIN{exit !($cmp)}"; then echo "met:     $what"; else echo "NOT MET: $what"; fi
  done
done
