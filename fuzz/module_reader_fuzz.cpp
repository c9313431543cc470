// libFuzzer target: module files (and journals beside them) as the store reads them.
#include <cstdio>
#include <cstdlib>

#include "fuzz/store_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* broken = fuzzcheck::checkModuleInput(data, size)) {
    std::fprintf(stderr, "module reader: %s\n", broken);
    std::abort();
  }
  return 0;
}
