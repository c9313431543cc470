#include "search/module_needles.h"

#include "services/module_encoding.h"

EncodingOf moduleEncodingOf() {
  return [](const std::string& module) { return moduleEncoding(module.c_str()); };
}

const SearchNeedle* moduleNeedle(const EncodedNeedles& needles, const std::string& module) {
  if (needles.sameForAll()) return &needles.given();
  return needles.forEncoding(moduleEncoding(module.c_str()));
}
