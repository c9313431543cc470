/*
 * Ties the search's needles to the encodings kept for the modules.
 */
#include "search/module_needles.h"

#include "services/module_encoding.h"

ModuleEncodings moduleEncodingsOf() {
  // Filled by position: these functions must keep the order of the members of ModuleEncodings.
  return {
      [](const std::string& module) { return moduleEncoding(module.c_str()); },
      [](const std::string& module) { return knownModuleEncoding(module.c_str()); },
      [](const std::string& module, pm::TextEncoding found) { keepFoundEncoding(module.c_str(), found); }};
}

const SearchNeedle* moduleNeedle(const EncodedNeedles& needles, const std::string& module) {
  if (needles.sameForAll()) return &needles.given();
  return needles.forEncoding(moduleEncoding(module.c_str()));
}
