// libFuzzer target: the profile reader. Whatever the bytes, reading must
// not fail, and what it read must survive a write and a second read.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/text/profile_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::ProfileData first = pm::parseProfile(std::string_view(reinterpret_cast<const char*>(data), size));
  pm::ProfileData second = pm::parseProfile(pm::formatProfile(first));
  if (first != second) {
    std::fprintf(stderr, "profile: a written profile reads back differently\n");
    std::abort();
  }
  return 0;
}
