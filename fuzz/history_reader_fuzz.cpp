// libFuzzer target: a module's history file as the store reads, repairs
// and writes it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/store_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* broken = fuzzcheck::checkHistoryInput(data, size)) {
    std::fprintf(stderr, "history reader: %s\n", broken);
    std::abort();
  }
  return 0;
}
