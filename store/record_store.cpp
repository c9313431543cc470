#include "store/record_store.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "store/fixed_string.h"
#include "store/journal.h"
#include "store/module_access.h"
#include "store/whole_file.h"

DAT recIndex[MAXRECS];
DATA dataRecs;
DATAS dataR;
unsigned int FIXEDLEN = MAXTEXT;
char datFile[PATHLEN];
int nCho = 0;

namespace {

// What the program loaded: the module whose index is in recIndex, and its
// index as the file held it when loaded or last written by this program.
struct Loaded {
  std::mutex mutex;
  std::string file;
  DAT raw[MAXRECS];
};

Loaded& loaded() {
  static Loaded* const state = new Loaded();
  return *state;
}

thread_local ChangeRefusal refusal = ChangeRefusal::None;

void remember(const std::string& file, const DAT* raw) {
  Loaded& l = loaded();
  std::lock_guard lock(l.mutex);
  l.file = file;
  std::memcpy(l.raw, raw, INDEXSIZE);
}

}  // namespace

ChangeRefusal lastChangeRefusal() { return refusal; }

int changeRefused(ChangeRefusal why) {
  refusal = why;
  return 0;
}

void changeMade(const DAT* written) {
  refusal = ChangeRefusal::None;
  if (!written) return;
  Loaded& l = loaded();
  std::lock_guard lock(l.mutex);
  std::memcpy(l.raw, written, INDEXSIZE);
}

void installIndex(const ModuleIndex& m) {
  std::memcpy(recIndex, m.index, INDEXSIZE);
  FIXEDLEN = m.len;
  remember(m.file, m.raw);
}

void installEmptyIndex(const char* file, unsigned len) {
  std::memset(recIndex, 0, INDEXSIZE);
  recIndex[0].alIndex = static_cast<int16_t>(len);
  FIXEDLEN = len;
  auto zero = std::make_unique<DAT[]>(MAXRECS);
  std::memset(zero.get(), 0, INDEXSIZE);
  remember(file, zero.get());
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

FileHandle openForChange(const std::string& file, unsigned len) {
  Loaded& l = loaded();
  {
    std::lock_guard lock(l.mutex);
    if (file != l.file) {
      changeRefused(ChangeRefusal::NotLoaded);
      return {};
    }
  }
  FileHandle f = openModule(file, ModuleUse::Change);
  auto onDisk = std::make_unique<DAT[]>(MAXRECS);
  std::memset(onDisk.get(), 0, INDEXSIZE);
  if (!f.valid() || readFully(f.get(), onDisk.get(), INDEXSIZE, 0) < 0) {
    changeRefused(ChangeRefusal::Failed);
    return {};
  }
  // The index first: a module another program resized has another record
  // length, and is shown afresh rather than refused as a failure.
  {
    std::lock_guard lock(l.mutex);
    if (file != l.file || std::memcmp(onDisk.get(), l.raw, INDEXSIZE) != 0) {
      changeRefused(ChangeRefusal::IndexChanged);
      return {};
    }
  }
  if (len != 0 && !lengthMatches(f.get(), len)) {
    changeRefused(ChangeRefusal::Failed);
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

IndexRead readIndexFrom(int fd, ModuleIndex* out) {
  if (readFully(fd, out->raw, INDEXSIZE, 0) < 0) {
    std::memset(out->raw, 0, INDEXSIZE);
    return IndexRead::Unreadable;
  }
  unsigned l = indexLength(out->raw[0]);
  if (l == 0) return IndexRead::Damaged;
  std::memcpy(out->index, out->raw, INDEXSIZE);
  for (int i = 0; i < MAXRECS; ++i) out->index[i].recName[NAMELEN - 1] = '\0';
  out->index[0].alIndex = static_cast<int16_t>(l);
  out->len = l;
  return IndexRead::Loaded;
}

IndexRead readModuleIndex(const char* file, ModuleIndex* out) {
  out->file = file;
  out->len = 0;
  std::memset(out->index, 0, INDEXSIZE);
  std::memset(out->raw, 0, INDEXSIZE);
  if (storeIo().kind(out->file) == FileKind::None) return IndexRead::Missing;
  FileHandle f = openModule(out->file, ModuleUse::Read);
  if (!f.valid()) return IndexRead::Unreadable;
  return readIndexFrom(f.get(), out);
}

IndexRead readOpenIndex(int fd, DAT* index, unsigned* len) {
  auto m = std::make_unique<ModuleIndex>();
  std::memset(m->raw, 0, INDEXSIZE);
  std::memset(m->index, 0, INDEXSIZE);
  IndexRead result = readIndexFrom(fd, m.get());
  std::memcpy(index, m->index, INDEXSIZE);
  if (result == IndexRead::Loaded) *len = m->len;
  return result;
}

IndexRead readModuleIndex(const char* file, DAT* index, unsigned* len) {
  auto m = std::make_unique<ModuleIndex>();
  IndexRead result = readModuleIndex(file, m.get());
  std::memcpy(index, m->index, INDEXSIZE);
  if (result == IndexRead::Loaded) {
    *len = m->len;
    if (index == recIndex) remember(m->file, m->raw);
  }
  return result;
}

int saveIndex(const char* file) {
  unsigned len = indexLength(recIndex[0]);
  if (len == 0) return changeRefused(ChangeRefusal::Failed);
  FileHandle f = openForChange(file, len);
  if (!f.valid()) return 0;
  ModuleChange change;
  change.writes.push_back({0, recIndex, INDEXSIZE});
  if (!applyChange(f.get(), file, change)) return changeRefused(ChangeRefusal::Failed);
  changeMade(recIndex);
  return 1;
}

int multiRead(const char* file, unsigned len, int k) {
  if (!validSlot(len, k)) return 0;
  FileHandle f = openModule(file, ModuleUse::Read);
  if (!f.valid()) return 0;
  return readSlot(f.get(), len, k, &dataRecs);
}

int multiWrite(const char* file, unsigned len, int k) {
  if (!validSlot(len, k)) return changeRefused(ChangeRefusal::Failed);
  FileHandle f = openForChange(file, len);
  if (!f.valid()) return 0;
  std::vector<char> slot = slotBytes(dataRecs, len);
  ModuleChange change;
  change.writes.push_back({slotOffset(len, k), slot.data(), slot.size()});
  if (!applyChange(f.get(), file, change)) return changeRefused(ChangeRefusal::Failed);
  changeMade(nullptr);
  return 1;
}

int truncFile(const char* file, int n, unsigned len) {
  if (!validSlot(len, n - 1)) return changeRefused(ChangeRefusal::Failed);
  FileHandle f = openForChange(file, 0);
  if (!f.valid()) return 0;
  ModuleChange change;
  change.newLength = slotOffset(len, n - 1);
  if (!applyChange(f.get(), file, change)) return changeRefused(ChangeRefusal::Failed);
  changeMade(nullptr);
  return 1;
}

int getFLRecSize(const char* file) {
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  if (readModuleIndex(file, index.get(), &len) != IndexRead::Loaded) return 0;
  return static_cast<int>(len);
}

void zeroMostIndex(int i) {
  if (i < 0 || i >= MAXRECS) return;
  recIndex[i].posIndex = -1;
  std::memset(recIndex[i].recName, 0, NAMELEN);
}

void zeroDataRecs(char* text) {
  std::memset(text, 0, FIXEDLEN <= MAXTEXT ? FIXEDLEN : MAXTEXT);
}

int copyData() {
  dataR.indx = dataRecs.indx;
  copyString(dataR.noteName, fixedView(dataRecs.noteName));
  copyString(dataR.noteText, fixedView(dataRecs.noteText));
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

}  // namespace

int createModule(const char* file, unsigned len) {
  if (len < 1 || len > MAXTEXT) return 0;
  std::string path = file;
  if (path.empty() || !dropStaleJournal(path)) return 0;
  auto index = std::make_unique<DAT[]>(MAXRECS);
  std::memset(index.get(), 0, INDEXSIZE);
  index[0].alIndex = static_cast<int16_t>(len);
  return replaceFile(path, index.get(), INDEXSIZE);
}

int createNewModule(const char* file, unsigned len) {
  if (len < 1 || len > MAXTEXT) return 0;
  std::string path = file;
  if (path.empty() || storeIo().kind(path) != FileKind::None) return 0;
  if (!dropStaleJournal(path)) return 0;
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
  if (!dropStaleJournal(path)) return 0;
  FileHandle f(storeIo().open(path, OpenMode::CreateNew));
  if (!f.valid()) return 0;
  bool ok = storeIo().fsync(f.get()) == 0;
  if (f.reset() != 0) ok = false;
  if (ok) ok = storeIo().fsyncDir(directoryOf(path)) == 0;
  return ok ? 1 : 0;
}
