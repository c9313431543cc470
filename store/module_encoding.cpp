/*
 * Judges a module's encoding from its bytes and looks up the setting kept for it. Both module
 * scans share forEachRecord, which hands a verdict on each record to a visitor whose return value
 * decides whether the walk goes on. A module that cannot be opened or indexed yields no visits, so
 * the callers' starting values stand as the answer.
 */
#include "store/module_encoding.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "store/module_access.h"
#include "store/store_io.h"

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
  const unsigned len = m->FIXEDLEN;
  std::vector<char> slot(SLOTHEADER + len);
  int n = countRecords(m->recIndex);
  for (int k = 0; k < n; ++k) {
    // A bad name settles the verdict, so the slot is read only when the name passes.
    bool utf8 = nameIsUtf8(m->stored[k].recName);
    if (utf8) {
      // Bytes the file does not hold read as zero.
      std::fill(slot.begin(), slot.end(), '\0');
      readFully(f.get(), slot.data(), slot.size(), slotOffset(len, k));
      utf8 = recordIsUtf8(m->stored[k].recName, slot.data(), len);
    }
    if (!visit(k, utf8)) return;
  }
}

}  // namespace

// slot must hold SLOTHEADER + len bytes, with len at least 1. For a len of 100 the text starts at
// byte 42 and at most 99 bytes of it count.
bool recordIsUtf8(const char* storedName, const char* slot, unsigned len) {
  const char* header = slot + offsetof(Samp, noteName);
  const char* text = slot + SLOTHEADER;
  return nameIsUtf8(storedName) && pm::isValidUtf8(std::string_view(header, strnlen(header, NAMELEN - 1))) &&
         pm::isValidUtf8(std::string_view(text, strnlen(text, len - 1)));
}

pm::TextEncoding detectModuleEncoding(const std::string& path) {
  pm::TextEncoding found = pm::TextEncoding::Utf8;
  forEachRecord(path, [&](int, bool utf8) {
    if (!utf8) found = pm::kLegacyEncoding;
    // Returning false ends the walk at the first record that is not UTF-8, since one is enough.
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
  // realpath fails for a file that does not exist; the key is then the path as given.
  if (realpath(path, resolved)) return resolved;
  return path;
}

std::optional<pm::TextEncoding> keptEncodingIn(std::string_view settings, const char* path) {
  std::optional<std::string> value = pm::profileText(settings, kEncodingApp, encodingKeyOf(path));
  if (!value) return std::nullopt;
  return pm::parseTextEncoding(*value);
}
