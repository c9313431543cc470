// One fuzz input through the store's readers, on a simulated disk. Shared by
// the fuzz targets and the test that replays their saved inputs. Each gives
// nullptr when every invariant held, or what was broken.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "store/checksum.h"
#include "store/fixed_string.h"
#include "store/history.h"
#include "store/journal.h"
#include "store/module_list.h"
#include "store/record_changes.h"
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
      if (l[i].noteText[0] == '\0')
        ended = true;
      else if (ended)
        return false;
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

// The input is a history file beside a module of three records of 1000
// bytes. When its first byte is odd the rest is the history with the
// header's checksum and those of its entries made to fit, so that its
// fields are read on. The history is read, every version's text, the
// records' versions and the removed records; then a record is saved over,
// which a damaged history must never stop.
inline const char* checkHistoryInput(const uint8_t* data, std::size_t size) {
  const std::string module = "/h/m.QNB";
  std::vector<char> history(data, data + size);
  if (size >= 1 && (data[0] & 1)) {
    history.erase(history.begin());
    auto seal = [&](std::size_t at, std::size_t sum) {
      if (history.size() < at + sum + 8) return;
      uint64_t h = checksum(history.data() + at, sum);
      std::memcpy(history.data() + at + sum, &h, sizeof h);
    };
    seal(0, 56);
    for (std::size_t at = HISTORYHEADER; at + HISTORYENTRY <= history.size() && at < 64 * HISTORYENTRY;
         at += HISTORYENTRY)
      if (history[at]) seal(at, HISTORYENTRY - 8);
  }
  Bytes moduleBytes(static_cast<std::size_t>(slotOffset(1000, 3)), 0);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (int k = 0; k < 3; ++k) {
    DAT e{};
    e.posIndex = static_cast<int16_t>(k);
    e.alIndex = 1000;
    std::strcpy(e.recName, names[k]);
    std::memcpy(moduleBytes.data() + k * sizeof(DAT), &e, sizeof e);
    std::memcpy(moduleBytes.data() + slotOffset(1000, k) + 2, names[k], std::strlen(names[k]));
  }
  SimIo io({{module, moduleBytes}, {historyPath(module), Bytes(history.begin(), history.end())}}, {"/h"});
  UseDisk use(io);

  History h;
  HistoryState state = readHistory(module, &h);
  std::vector<std::string> problems = historyProblems(history);
  if (state == HistoryState::Sound && h.used > h.capacity) return "more entries used than the history holds";
  for (const KeptVersion& v : h.versions) {
    std::string text;
    if (readVersionText(module, v, &text) && text.size() != v.length) return "a text of another length";
  }
  for (const char* name : names)
    if (recordVersions(h, name, pm::TextEncoding::Utf8).size() > h.versions.size())
      return "a record with more versions than kept";
  for (const KeptVersion* r : removedRecords(h))
    if (removedVersions(h, *r).size() > h.versions.size())
      return "a removed record with more versions than kept";
  HistorySalvage saved = salvageHistory(history, 1000);
  if (!historyProblems(historyBytes(saved.limits, saved.textLength, saved.versions)).empty())
    return "a repaired history that is not sound";
  if (state == HistoryState::Sound && problems.empty() && saved.lost != 0)
    return "a sound history lost a version";

  auto m = std::make_unique<Module>();
  if (readModuleIndex(module.c_str(), m.get()) != IndexRead::Loaded) return "the module cannot be read";
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 0, sizeof(DATA));
  std::strcpy(rec->noteName, "Beta");
  std::strcpy(rec->noteText, "changed");
  if (rewriteRecord(*m, 1, *rec) != 1) return "a save was stopped by the history";
  if (state == HistoryState::Damaged &&
      *io.file(historyPath(module)) != Bytes(history.begin(), history.end()))
    return "a damaged history was written";
  return nullptr;
}

}  // namespace fuzzcheck
