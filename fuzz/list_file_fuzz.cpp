// libFuzzer target: the module list file QUILLET.DAT through its reader and checks.
#include <cstdio>
#include <cstdlib>

#include "fuzz/store_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* broken = fuzzcheck::checkListInput(data, size)) {
    std::fprintf(stderr, "list file: %s\n", broken);
    std::abort();
  }
  return 0;
}
