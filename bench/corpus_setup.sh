# The part every search benchmark script starts with, sourced after $me
# (the script's name for its messages) and $top are set: the settings
# every one reads, ripgrep (installed when missing, as root), the Release
# build of the targets named, and the corpus.
#
#   benchSetup TARGET...   builds the targets in $build and writes the
#                          corpus in $corpus when it is missing
# Sets corpus, rounds, repeat, needle, phrase, cores, build and search
# (bench_search, which writes the corpus).
corpus=$(realpath -m "${1:-$top/build-bench/search-corpus}")
rounds=${QUILLET_BENCH_ROUNDS:-3}
repeat=${QUILLET_BENCH_REPEAT:-5}
needle=${QUILLET_BENCH_NEEDLE:-hesitant senator}
phrase=${QUILLET_BENCH_PHRASE:-people and}
cores=$(nproc)
build=$top/build-bench
search=$build/bench/bench_search

benchSetup() {
  if ! command -v rg > /dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "$me: ripgrep is missing; run as root: apt-get install ripgrep" >&2
      exit 1
    fi
    echo "$me: installing ripgrep" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ripgrep > /dev/null
  fi
  if [ "$rounds" -lt 2 ]; then
    echo "$me: QUILLET_BENCH_ROUNDS must be 2 or more (the first round warms up)" >&2
    exit 2
  fi
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_BENCH=ON -DQUILLET_TESTS=OFF \
    -DQUILLET_QT=OFF > /dev/null
  cmake --build "$build" -j "${QUILLET_JOBS:-$cores}" --target bench_search "$@" > /dev/null
  if [ ! -f "$corpus/QUILLET.DAT" ]; then
    echo "$me: writing the corpus in $corpus" >&2
    "$search" corpus "$corpus"
  fi
}
