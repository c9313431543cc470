#include "store/record_store.h"

#include <cstring>
#include <memory>

#include "store/fixed_string.h"
#include "store/journal.h"
#include "store/module_access.h"

DAT recIndex[MAXRECS];
DATA dataRecs;
DATAS dataR;
unsigned int FIXEDLEN = MAXTEXT;
char datFile[PATHLEN];
int nCho = 0;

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

FileHandle openModule(const std::string& path, ModuleUse use) {
  if (use == ModuleUse::Read) {
    FileHandle f(storeIo().open(path, OpenMode::Read));
    if (!f.valid() || storeIo().lock(f.get(), LockMode::Shared) != 0) return {};
    if (!hasJournal(path)) return f;
    // An interrupted change: roll it back before anything is read.
  }
  FileHandle f(storeIo().open(path, OpenMode::ReadWrite));
  if (!f.valid() || storeIo().lock(f.get(), LockMode::Exclusive) != 0) return {};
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

IndexRead readModuleIndex(const char* file, DAT* index, unsigned* len) {
  std::memset(index, 0, INDEXSIZE);
  std::string path = file;
  if (storeIo().kind(path) == FileKind::None) return IndexRead::Missing;
  FileHandle f = openModule(path, ModuleUse::Read);
  if (!f.valid()) return IndexRead::Unreadable;
  return readOpenIndex(f.get(), index, len);
}

IndexRead readOpenIndex(int fd, DAT* index, unsigned* len) {
  std::memset(index, 0, INDEXSIZE);
  if (readFully(fd, index, INDEXSIZE, 0) < 0) {
    std::memset(index, 0, INDEXSIZE);
    return IndexRead::Unreadable;
  }
  unsigned l = indexLength(index[0]);
  if (l == 0) {
    std::memset(index, 0, INDEXSIZE);
    return IndexRead::Damaged;
  }
  for (int i = 0; i < MAXRECS; ++i) index[i].recName[NAMELEN - 1] = '\0';
  index[0].alIndex = static_cast<int16_t>(l);
  *len = l;
  return IndexRead::Loaded;
}

int saveIndex(const char* file) {
  FileHandle f = openModule(file, ModuleUse::Change);
  if (!f.valid()) return 0;
  unsigned len = indexLength(recIndex[0]);
  if (len == 0 || !lengthMatches(f.get(), len)) return 0;
  ModuleChange change;
  change.writes.push_back({0, recIndex, INDEXSIZE});
  return applyChange(f.get(), file, change);
}

int multiRead(const char* file, unsigned len, int k) {
  if (!validSlot(len, k)) return 0;
  FileHandle f = openModule(file, ModuleUse::Read);
  if (!f.valid()) return 0;
  return readSlot(f.get(), len, k, &dataRecs);
}

int multiWrite(const char* file, unsigned len, int k) {
  if (!validSlot(len, k)) return 0;
  FileHandle f = openModule(file, ModuleUse::Change);
  if (!f.valid() || !lengthMatches(f.get(), len)) return 0;
  std::vector<char> slot = slotBytes(dataRecs, len);
  ModuleChange change;
  change.writes.push_back({slotOffset(len, k), slot.data(), slot.size()});
  return applyChange(f.get(), file, change);
}

int truncFile(const char* file, int n, unsigned len) {
  if (!validSlot(len, n - 1)) return 0;
  FileHandle f = openModule(file, ModuleUse::Change);
  if (!f.valid()) return 0;
  ModuleChange change;
  change.newLength = slotOffset(len, n - 1);
  return applyChange(f.get(), file, change);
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
