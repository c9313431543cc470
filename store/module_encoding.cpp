#include "store/module_encoding.h"

#include <limits.h>
#include <stdlib.h>

#include <cstring>
#include <memory>

#include "store/module_access.h"

namespace {

bool nameIsUtf8(const char* name) { return pm::isValidUtf8(std::string_view(name, strnlen(name, NAMELEN))); }

// Calls visit(k, isUtf8) for each record of the module until it returns false.
template <typename Visit>
void forEachRecord(const std::string& path, Visit visit) {
  FileHandle f = openModule(path, ModuleUse::Read);
  if (!f.valid()) return;
  auto m = std::make_unique<Module>();
  m->datFile = path;
  if (readIndexFrom(f.get(), m.get()) != IndexRead::Loaded) return;
  auto rec = std::make_unique<DATA>();
  int n = countRecords(m->recIndex);
  for (int k = 0; k < n; ++k) {
    bool utf8 = nameIsUtf8(m->stored[k].recName);
    if (utf8) {
      readSlot(f.get(), m->FIXEDLEN, k, rec.get());
      utf8 = nameIsUtf8(rec->noteName) &&
             pm::isValidUtf8(std::string_view(rec->noteText, strnlen(rec->noteText, m->FIXEDLEN)));
    }
    if (!visit(k, utf8)) return;
  }
}

}  // namespace

pm::TextEncoding detectModuleEncoding(const std::string& path) {
  pm::TextEncoding found = pm::TextEncoding::Utf8;
  forEachRecord(path, [&](int, bool utf8) {
    if (!utf8) found = pm::kLegacyEncoding;
    return utf8;
  });
  return found;
}

std::vector<int> recordsNotUtf8(const std::string& path) {
  std::vector<int> found;
  forEachRecord(path, [&](int k, bool utf8) {
    if (!utf8) found.push_back(k);
    return true;
  });
  return found;
}

std::string encodingKeyOf(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved)) return resolved;
  return path;
}

std::optional<pm::TextEncoding> keptEncodingIn(std::string_view settings, const char* path) {
  std::optional<std::string> value = pm::profileText(settings, kEncodingApp, encodingKeyOf(path));
  if (!value) return std::nullopt;
  return pm::parseTextEncoding(*value);
}
