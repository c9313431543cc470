#include "store/record_store.h"

#include <cstring>
#include <memory>

#include "store/fixed_string.h"
#include "store/history.h"
#include "store/journal.h"
#include "store/module_access.h"
#include "store/whole_file.h"

namespace {

int refuse(Module& m, ChangeRefusal why) {
  m.refusal = why;
  return 0;
}

}  // namespace

int changeRefused(Module& m, ChangeRefusal why) { return refuse(m, why); }

void changeMade(Module& m, Written written) {
  m.refusal = ChangeRefusal::None;
  if (written == Written::Index) std::memcpy(m.stored, m.recIndex, INDEXSIZE);
}

void emptyModule(const char* file, unsigned len, Module* out) {
  if (out->datFile != file) out->encoding = pm::TextEncoding::Utf8;
  out->datFile = file;
  std::memset(out->recIndex, 0, INDEXSIZE);
  std::memset(out->stored, 0, INDEXSIZE);
  out->recIndex[0].alIndex = static_cast<int16_t>(len);
  out->FIXEDLEN = len;
}

unsigned indexLength(const DAT& entry0) {
  if (entry0.alIndex <= 0) return MAXTEXT;
  if (entry0.alIndex > MAXTEXT) return 0;
  return static_cast<unsigned>(entry0.alIndex);
}

int countRecords(const DAT* index) {
  int n = 0;
  while (n < MAXRECS && index[n].recName[0] != '\0') ++n;
  return n;
}

bool validSlot(unsigned len, int k) { return len >= 1 && len <= MAXTEXT && k >= 0 && k < MAXRECS; }

namespace {

// Opens `path` and waits for its lock. A module replaced whole meanwhile (a
// resize swapped its new copy in) leaves the lock on a file that is no
// longer under the name: the one there now is opened instead.
FileHandle openLocked(const std::string& path, OpenMode mode, LockMode lock) {
  for (int tries = 0; tries < 3; ++tries) {
    FileHandle f(storeIo().open(path, mode));
    if (!f.valid() || storeIo().lock(f.get(), lock) != 0) return {};
    if (storeIo().sameFile(f.get(), path)) return f;
  }
  return {};
}

}  // namespace

FileHandle openModule(const std::string& path, ModuleUse use) {
  if (use == ModuleUse::Read) {
    FileHandle f = openLocked(path, OpenMode::Read, LockMode::Shared);
    if (!f.valid()) return {};
    if (!hasJournal(path)) return f;
    // An interrupted change: roll it back before anything is read.
  }
  FileHandle f = openLocked(path, OpenMode::ReadWrite, LockMode::Exclusive);
  if (!f.valid()) return {};
  if (!rollBackJournal(f.get(), path)) return {};
  return f;
}

int lengthMatches(int fd, unsigned len) {
  DAT entry0{};
  int64_t n = readFully(fd, &entry0, sizeof entry0, 0);
  if (n < 0) return 0;
  if (n < 4) return 1;
  return indexLength(entry0) == len ? 1 : 0;
}

FileHandle openForChange(Module& m, unsigned len) {
  FileHandle f = openModule(m.datFile, ModuleUse::Change);
  auto onDisk = std::make_unique<DAT[]>(MAXRECS);
  std::memset(onDisk.get(), 0, INDEXSIZE);
  if (!f.valid() || readFully(f.get(), onDisk.get(), INDEXSIZE, 0) < 0) {
    refuse(m, ChangeRefusal::Failed);
    return {};
  }
  // The index first: a module another program resized has another record
  // length, and is shown afresh rather than refused as a failure.
  if (std::memcmp(onDisk.get(), m.stored, INDEXSIZE) != 0) {
    refuse(m, ChangeRefusal::IndexChanged);
    return {};
  }
  if (len != 0 && !lengthMatches(f.get(), len)) {
    refuse(m, ChangeRefusal::Failed);
    return {};
  }
  return f;
}

int readSlot(int fd, unsigned len, int k, DATA* out) {
  if (!validSlot(len, k)) return 0;
  std::vector<char> raw(SLOTHEADER + len, '\0');
  int64_t n = readFully(fd, raw.data(), raw.size(), slotOffset(len, k));
  if (n <= 0) return 0;
  Samp head;
  std::memcpy(&head, raw.data(), sizeof head);
  out->indx = head.indx;
  copyString(out->noteName, fixedView(head.noteName));
  std::memcpy(out->noteText, raw.data() + SLOTHEADER, len);
  out->noteText[len - 1] = '\0';
  return n == static_cast<int64_t>(raw.size()) ? 1 : 0;
}

std::vector<char> slotBytes(const DATA& rec, unsigned len) {
  std::vector<char> raw(SLOTHEADER + len, '\0');
  Samp head{};
  head.indx = rec.indx;
  copyString(head.noteName, fixedView(rec.noteName));
  std::memcpy(raw.data(), &head, sizeof head);
  std::memcpy(raw.data() + SLOTHEADER, rec.noteText, len);
  return raw;
}

IndexRead readIndexFrom(int fd, Module* out) {
  if (readFully(fd, out->stored, INDEXSIZE, 0) < 0) {
    std::memset(out->stored, 0, INDEXSIZE);
    return IndexRead::Unreadable;
  }
  unsigned l = indexLength(out->stored[0]);
  if (l == 0) return IndexRead::Damaged;
  std::memcpy(out->recIndex, out->stored, INDEXSIZE);
  for (int i = 0; i < MAXRECS; ++i) out->recIndex[i].recName[NAMELEN - 1] = '\0';
  out->recIndex[0].alIndex = static_cast<int16_t>(l);
  out->FIXEDLEN = l;
  return IndexRead::Loaded;
}

IndexRead readModuleIndex(const char* file, Module* out) {
  if (out->datFile != file) out->encoding = pm::TextEncoding::Utf8;
  out->datFile = file;
  out->refusal = ChangeRefusal::None;
  std::memset(out->recIndex, 0, INDEXSIZE);
  std::memset(out->stored, 0, INDEXSIZE);
  if (storeIo().kind(out->datFile) == FileKind::None) return IndexRead::Missing;
  FileHandle f = openModule(out->datFile, ModuleUse::Read);
  if (!f.valid()) return IndexRead::Unreadable;
  IndexRead result = readIndexFrom(f.get(), out);
  // Only a sound index is one to change the module against.
  if (result != IndexRead::Loaded) {
    std::memset(out->recIndex, 0, INDEXSIZE);
    std::memset(out->stored, 0, INDEXSIZE);
  }
  return result;
}

bool indexChangedOnDisk(const Module& m) {
  auto now = std::make_unique<Module>();
  if (readModuleIndex(m.datFile.c_str(), now.get()) != IndexRead::Loaded) return false;
  return now->FIXEDLEN != m.FIXEDLEN || std::memcmp(now->stored, m.stored, INDEXSIZE) != 0;
}

IndexRead readOpenIndex(int fd, DAT* index, unsigned* len) {
  auto m = std::make_unique<Module>();
  IndexRead result = readIndexFrom(fd, m.get());
  if (result == IndexRead::Loaded) {
    std::memcpy(index, m->recIndex, INDEXSIZE);
    *len = m->FIXEDLEN;
  } else {
    std::memset(index, 0, INDEXSIZE);
  }
  return result;
}

IndexRead readModuleIndex(const char* file, DAT* index, unsigned* len) {
  auto m = std::make_unique<Module>();
  IndexRead result = readModuleIndex(file, m.get());
  std::memcpy(index, m->recIndex, INDEXSIZE);
  if (result == IndexRead::Loaded) *len = m->FIXEDLEN;
  return result;
}

int saveIndex(Module& m) {
  unsigned len = indexLength(m.recIndex[0]);
  if (len == 0) return refuse(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;
  ModuleChange change;
  change.writes.push_back({0, m.recIndex, INDEXSIZE});
  if (!applyChange(f.get(), m.datFile, change)) return refuse(m, ChangeRefusal::Failed);
  changeMade(m, Written::Index);
  return 1;
}

int multiRead(const char* file, unsigned len, int k, DATA* out) {
  if (!validSlot(len, k)) return 0;
  FileHandle f = openModule(file, ModuleUse::Read);
  if (!f.valid()) return 0;
  return readSlot(f.get(), len, k, out);
}

int multiWrite(Module& m, int k, const DATA& rec) {
  unsigned len = m.FIXEDLEN;
  if (!validSlot(len, k)) return refuse(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;
  std::vector<char> slot = slotBytes(rec, len);
  ModuleChange change;
  change.writes.push_back({slotOffset(len, k), slot.data(), slot.size()});
  if (!applyChange(f.get(), m.datFile, change)) return refuse(m, ChangeRefusal::Failed);
  changeMade(m, Written::Slots);
  return 1;
}

int truncFile(Module& m, int n) {
  unsigned len = m.FIXEDLEN;
  if (!validSlot(len, n - 1)) return refuse(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, 0);
  if (!f.valid()) return 0;
  ModuleChange change;
  change.newLength = slotOffset(len, n - 1);
  if (!applyChange(f.get(), m.datFile, change)) return refuse(m, ChangeRefusal::Failed);
  changeMade(m, Written::Slots);
  return 1;
}

int getFLRecSize(const char* file) {
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  if (readModuleIndex(file, index.get(), &len) != IndexRead::Loaded) return 0;
  return static_cast<int>(len);
}

void zeroMostIndex(DAT* index, int i) {
  if (i < 0 || i >= MAXRECS) return;
  index[i].posIndex = -1;
  std::memset(index[i].recName, 0, NAMELEN);
}

void zeroDataRecs(char* text, unsigned len) { std::memset(text, 0, len <= MAXTEXT ? len : MAXTEXT); }

int copyData(const DATA& from, DATAS* to) {
  to->indx = from.indx;
  copyString(to->noteName, fixedView(from.noteName));
  copyString(to->noteText, fixedView(from.noteText));
  return 0;
}

namespace {

// Removes a journal left beside a file that is about to be replaced or
// created, rolling it back first when the old module is there to take it.
int dropStaleJournal(const std::string& path) {
  if (!hasJournal(path)) return 1;
  if (storeIo().kind(path) == FileKind::Regular) {
    FileHandle f = openModule(path, ModuleUse::Change);
    if (f.valid()) return 1;
  }
  if (storeIo().unlink(journalPath(path)) != 0) return 0;
  storeIo().fsyncDir(directoryOf(path));
  return 1;
}

// A history left beside a file that is about to become a new module
// belongs to a module that is gone: it is set aside under the first free
// name of "<history>.old", "<history>.old-2", ..., so that the new module
// starts with none and the old versions stay readable. 1 unless that fails.
int setAsideHistory(const std::string& path) {
  std::string history = historyPath(path);
  if (storeIo().kind(history) == FileKind::None) return 1;
  for (int i = 1; i <= 1000; ++i) {
    std::string target = history + ".old";
    if (i > 1) target.append("-").append(std::to_string(i));
    if (storeIo().kind(target) != FileKind::None) continue;
    if (storeIo().rename(history, target) != 0) return 0;
    storeIo().fsyncDir(directoryOf(path));
    return 1;
  }
  return 0;
}

}  // namespace

int createModule(const char* file, unsigned len) {
  if (len < 1 || len > MAXTEXT) return 0;
  std::string path = file;
  if (path.empty() || !dropStaleJournal(path) || !setAsideHistory(path)) return 0;
  auto index = std::make_unique<DAT[]>(MAXRECS);
  std::memset(index.get(), 0, INDEXSIZE);
  index[0].alIndex = static_cast<int16_t>(len);
  return replaceFile(path, index.get(), INDEXSIZE);
}

int createNewModule(const char* file, unsigned len) {
  if (len < 1 || len > MAXTEXT) return 0;
  std::string path = file;
  if (path.empty() || storeIo().kind(path) != FileKind::None) return 0;
  if (!dropStaleJournal(path) || !setAsideHistory(path)) return 0;
  FileHandle f(storeIo().open(path, OpenMode::CreateNew));
  if (!f.valid()) return 0;
  auto index = std::make_unique<DAT[]>(MAXRECS);
  std::memset(index.get(), 0, INDEXSIZE);
  index[0].alIndex = static_cast<int16_t>(len);
  bool ok = writeFully(f.get(), index.get(), INDEXSIZE, 0) && storeIo().fsync(f.get()) == 0;
  if (f.reset() != 0) ok = false;
  if (ok) ok = storeIo().fsyncDir(directoryOf(path)) == 0;
  if (!ok) storeIo().unlink(path);
  return ok ? 1 : 0;
}

int createEmptyModule(const char* file) {
  std::string path = file;
  if (path.empty() || storeIo().kind(path) != FileKind::None) return 0;
  if (!dropStaleJournal(path) || !setAsideHistory(path)) return 0;
  FileHandle f(storeIo().open(path, OpenMode::CreateNew));
  if (!f.valid()) return 0;
  bool ok = storeIo().fsync(f.get()) == 0;
  if (f.reset() != 0) ok = false;
  if (ok) ok = storeIo().fsyncDir(directoryOf(path)) == 0;
  return ok ? 1 : 0;
}
