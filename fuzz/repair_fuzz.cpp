// libFuzzer target: any bytes as a module, through qnb's check and repair:
// neither may read out of bounds, and what repair writes must pass the
// check.
#include <cstdio>
#include <cstdlib>

#include "qnb/damage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qnbcli::ModuleImage image;
  image.bytes.assign(data, data + size);
  image.fileSize = static_cast<int64_t>(size);
  qnbcli::findProblems(image);
  std::vector<char> out = qnbcli::moduleBytes(qnbcli::salvageModule(image));
  qnbcli::ModuleImage repaired;
  repaired.fileSize = static_cast<int64_t>(out.size());
  repaired.bytes = std::move(out);
  std::vector<std::string> left = qnbcli::findProblems(repaired);
  if (!left.empty()) {
    std::fprintf(stderr, "repair left: %s\n", left.front().c_str());
    std::abort();
  }
  return 0;
}
