// Builds module files for the store tests: the bytes of a module with given
// records, and a temporary directory to put them in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "store/module_format.h"
#include "store/record_store.h"

namespace fixture {

using Bytes = std::vector<uint8_t>;

struct Rec {
  std::string name;
  std::string text;
};

inline DAT entryAt(const Bytes& module, int i) {
  DAT e;
  std::memcpy(&e, module.data() + i * sizeof(DAT), sizeof e);
  return e;
}

inline void putEntry(Bytes& module, int i, const DAT& e) {
  std::memcpy(module.data() + i * sizeof(DAT), &e, sizeof e);
}

inline Samp headerAt(const Bytes& module, unsigned len, int k) {
  Samp h;
  std::memcpy(&h, module.data() + slotOffset(len, k), sizeof h);
  return h;
}

inline std::string textAt(const Bytes& module, unsigned len, int k) {
  const char* p = reinterpret_cast<const char*>(module.data() + slotOffset(len, k) + SLOTHEADER);
  return std::string(p, strnlen(p, len));
}

// A module of record length len holding `recs` in slots 0 to n - 1; entry 0
// stores `storedLen` (len unless given).
inline Bytes buildModule(unsigned len, const std::vector<Rec>& recs, int storedLen = -1) {
  Bytes out(static_cast<std::size_t>(slotOffset(len, static_cast<int>(recs.size()))), 0);
  DAT e0{};
  e0.alIndex = static_cast<int16_t>(storedLen < 0 ? static_cast<int>(len) : storedLen);
  putEntry(out, 0, e0);
  for (std::size_t i = 0; i < recs.size(); ++i) {
    int k = static_cast<int>(i);
    DAT e = entryAt(out, k);
    e.posIndex = static_cast<int16_t>(k);
    std::strncpy(e.recName, recs[i].name.c_str(), NAMELEN - 1);
    putEntry(out, k, e);
    Samp h{};
    h.indx = static_cast<int16_t>(k);
    std::strncpy(h.noteName, recs[i].name.c_str(), NAMELEN - 1);
    std::memcpy(out.data() + slotOffset(len, k), &h, sizeof h);
    std::memcpy(out.data() + slotOffset(len, k) + SLOTHEADER, recs[i].text.data(),
                recs[i].text.size() < len ? recs[i].text.size() : len - 1);
  }
  return out;
}

// Records named "Note 1" ... with short texts.
inline std::vector<Rec> numberedRecs(int n) {
  std::vector<Rec> recs;
  for (int i = 0; i < n; ++i) {
    recs.push_back({"Note " + std::to_string(i + 1), "Text of note " + std::to_string(i + 1)});
  }
  return recs;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The module at `path` as the program holds it once read (*result the
// read's answer when asked for).
inline std::unique_ptr<Module> readModule(const std::string& path, IndexRead* result = nullptr) {
  auto m = std::make_unique<Module>();
  IndexRead read = readModuleIndex(path.c_str(), m.get());
  if (result) *result = read;
  return m;
}

// A record buffer with this name and text, zero elsewhere.
inline std::unique_ptr<DATA> recordOf(const std::string& name, const std::string& text, int16_t indx = 0) {
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 0, sizeof(DATA));
  rec->indx = indx;
  std::memcpy(rec->noteName, name.data(), std::min<std::size_t>(name.size(), NAMELEN - 1));
  std::memcpy(rec->noteText, text.data(), std::min<std::size_t>(text.size(), MAXTEXT - 1));
  return rec;
}

// A fresh directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillet-store-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace fixture
