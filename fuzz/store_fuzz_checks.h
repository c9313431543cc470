// One fuzz input through the store's readers, on a simulated disk. Shared by
// the fuzz targets and the test that replays their saved inputs. Each gives
// nullptr when every invariant held, or what was broken.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "store/fixed_string.h"
#include "store/journal.h"
#include "store/module_list.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

namespace fuzzcheck {

inline bool terminated(const char* s, std::size_t size) { return strnlen(s, size) < size; }

// Sets the simulated disk for the length of a check.
class UseDisk {
 public:
  explicit UseDisk(SimIo& io) { setStoreIo(&io); }
  ~UseDisk() { setStoreIo(nullptr); }
  UseDisk(const UseDisk&) = delete;
  UseDisk& operator=(const UseDisk&) = delete;
};

// The input is a module file. When its first byte is odd, the two bytes
// after it give the length of the module part (in 64-byte units) and the
// rest is the module's journal; when bit 1 is set too, the journal's length,
// identity and checksum are made to fit, so its records are read and rolled
// back.
inline const char* checkModuleInput(const uint8_t* data, std::size_t size) {
  const std::string module = "/f/m.QNB";
  DiskImage disk;
  int64_t journalLength = -1;  // the old length a sound journal gives back
  if (size >= 3 && (data[0] & 1)) {
    std::size_t split = std::min<std::size_t>(size - 3, (data[1] | (data[2] << 8)) * 64u);
    disk[module] = Bytes(data + 3, data + 3 + split);
    std::vector<char> moduleBytes(data + 3, data + 3 + split);
    std::vector<char> journal(data + 3 + split, data + size);
    if (data[0] & 2) sealJournal(journal, &moduleBytes);
    // Only a sound journal of this very module is rolled back.
    JournalContents c;
    if (decodeJournal(journal, &c) == JournalState::Sound && journalMatches(c, moduleBytes)) {
      journalLength = c.oldLength;
    }
    disk[module + "-journal"] = Bytes(journal.begin(), journal.end());
  } else {
    disk[module] = Bytes(data, data + size);
  }
  SimIo io(disk, {"/f"});
  UseDisk use(io);

  static DAT index[MAXRECS];
  unsigned len = 0;
  IndexRead r = readModuleIndex(module.c_str(), index, &len);
  if (io.file(module + "-journal")) return "journal left after opening";
  if (journalLength >= 0 && io.file(module)->size() != static_cast<std::size_t>(journalLength)) {
    return "rolled back to another length";
  }
  if (r != IndexRead::Loaded) {
    if (getFLRecSize(module.c_str()) != 0) return "length of an unloadable module";
    return nullptr;
  }
  if (len < 1 || len > MAXTEXT) return "record length out of range";
  if (getFLRecSize(module.c_str()) != static_cast<int>(len)) return "lengths disagree";
  for (const auto& e : index) {
    if (!terminated(e.recName, NAMELEN)) return "name without terminator";
  }
  int n = countRecords(index);
  static DATA rec;
  for (int k = 0; k < n && k < 8; ++k) {
    std::memset(&rec, 0, sizeof rec);
    multiRead(module.c_str(), len, k, &rec);
    if (!terminated(rec.noteName, NAMELEN)) return "slot name without terminator";
    if (!terminated(rec.noteText, len)) return "slot text without terminator";
  }
  return nullptr;
}

// The input is a module list file; two of the modules it may name exist.
inline const char* checkListInput(const uint8_t* data, std::size_t size) {
  const std::string list = "/b/QUILLET.DAT";
  SimIo io({{list, Bytes(data, data + size)}, {"/b/a.QNB", {}}, {"/b/b.QNB", {}}}, {"/b"});
  UseDisk use(io);
  copyString(basePath, "/b");
  copyString(EXTENTION, ".QNB");
  copyString(stickyName, "/b/b.QNB");
  std::string datFile = "/b/a.QNB";

  auto packed = [](const DATAMOD* l) {
    bool ended = false;
    for (int i = 0; i < MAXMODS; ++i) {
      if (!terminated(l[i].noteText, PATHLEN)) return false;
      if (l[i].noteText[0] == '\0') ended = true;
      else if (ended) return false;
    }
    return true;
  };
  int v = validateQNB(list);
  if (!packed(qnb)) return "validated list not packed";
  for (int i = 0; i < MAXMODS && qnb[i].noteText[0]; ++i) {
    if (!existFile(qnb[i].noteText)) return "validated list names a missing file";
  }
  if ((v == 1) != (qnb[0].noteText[0] != '\0')) return "validateQNB result disagrees with the list";
  if (chkQNB("", &datFile) != 1) return "chkQNB could not write the list";
  if (!packed(qnb)) return "assembled list not packed";
  if (!terminated(stickyName, PATHLEN) || datFile.size() >= PATHLEN) return "path without terminator";
  DATAMOD back[MAXMODS];
  if (!readQNBFile(list, back) || std::memcmp(back, qnb, sizeof back) != 0) {
    return "list file differs from the list";
  }
  return nullptr;
}

}  // namespace fuzzcheck
