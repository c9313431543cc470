#include "store/module_list.h"

#include <sys/stat.h>

#include <cstring>

#include "store/fixed_string.h"
#include "store/store_io.h"
#include "store/whole_file.h"

DATAMOD qnb[MAXMODS];
DATAMODX qnb2[MAXMODS];
char basePath[PATHLEN];
char EXTENTION[5] = ".QNB";
char datFileOrg[PATHLEN];
char stickyName[PATHLEN] = "No default ...";
ULONG ASSOCI = 0;

std::string basePathFile(const char* name) {
  std::string path = basePath;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

std::string qnbFilePath() { return basePathFile(QNBFILENAME); }

std::string keptListPath() { return basePathFile(KEPTLISTNAME); }

namespace {

// Both list types are arrays of 255-byte paths.
template <typename Entry>
int readListFrom(int fd, Entry* list) {
  std::memset(list, 0, QNBFILESIZE);
  Entry raw[MAXMODS];
  std::memset(raw, 0, sizeof raw);
  if (readFully(fd, raw, QNBFILESIZE, 0) < 0) return 0;
  int used = 0;
  for (int i = 0; i < MAXMODS; ++i) {
    std::string_view p = fixedView(raw[i].noteText, PATHLEN - 1);
    if (!p.empty()) copyString(list[used++].noteText, p);
  }
  return 1;
}

template <typename Entry>
int readList(const std::string& path, Entry* list) {
  std::memset(list, 0, QNBFILESIZE);
  FileHandle f(storeIo().open(path, OpenMode::Read));
  if (!f.valid()) return 0;
  return readListFrom(f.get(), list);
}

template <typename Entry>
int writeList(const std::string& path, const Entry* list) {
  return replaceFile(path, list, QNBFILESIZE);
}

}  // namespace

int readQNBFile(const std::string& path, DATAMOD* list) { return readList(path, list); }
int readQNBFile(const std::string& path, DATAMODX* list) { return readList(path, list); }
int writeQNBFile(const std::string& path, const DATAMOD* list) { return writeList(path, list); }
int writeQNBFile(const std::string& path, const DATAMODX* list) { return writeList(path, list); }

int existFile(const char* path) { return storeIo().kind(path) == FileKind::Regular ? 1 : 0; }

int isListedModule(const char* path, const std::string& current) {
  struct stat target {};
  if (!path || ::stat(path, &target) != 0) return 0;
  auto same = [&](std::string_view module) {
    struct stat st {};
    return !module.empty() && ::stat(std::string(module).c_str(), &st) == 0 && st.st_dev == target.st_dev &&
           st.st_ino == target.st_ino;
  };
  if (same(current)) return 1;
  for (const DATAMOD& m : qnb)
    if (same(fixedView(m.noteText))) return 1;
  return 0;
}

int existPath(const char* path) {
  std::string p = path;
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return storeIo().kind(p) == FileKind::Directory ? 1 : 0;
}

int validateQNB(const std::string& path) {
  for (auto& e : qnb) e.noteText[0] = '\0';
  if (!readQNBFile(path, qnb2)) return -1;
  int used = 0;
  for (const auto& e : qnb2) {
    if (e.noteText[0] != '\0' && existFile(e.noteText))
      copyString(qnb[used++].noteText, fixedView(e.noteText));
  }
  for (int i = used; i < MAXMODS; ++i) std::memset(qnb[i].noteText, 0, PATHLEN);
  if (!writeQNBFile(path, qnb)) return 0;
  return qnb[0].noteText[0] != '\0' ? 1 : -1;
}

namespace {

// A command-line argument names a module when its last four characters are
// the module extension, in any letter case, and it fits a path buffer.
bool namesModule(std::string_view arg) {
  std::string_view ext = fixedView(EXTENTION);
  return arg.size() >= 4 && arg.size() < PATHLEN && ext.size() == 4 &&
         equalNoCase(arg.substr(arg.size() - 4), ext);
}

}  // namespace

int chkQNB(const char* arg, std::string* datFile) {
  std::string path = qnbFilePath();
  for (auto& e : qnb) std::memset(e.noteText, 0, PATHLEN);
  std::string_view module = arg ? std::string_view(arg) : std::string_view();

  if (namesModule(module)) {
    ASSOCI = 1;
    int kept = keepUserList();
    copyString(datFileOrg, *datFile);
    *datFile = module;
    copyString(qnb[0].noteText, module);
    // Without the user's list safe elsewhere, the list file stays theirs
    // and this run's list lives in memory only.
    if (!kept) return 1;
  } else {
    ASSOCI = 0;
    // A list file that is missing, unreadable or names no module starts
    // the list with the module chosen so far.
    if (!existFile(path.c_str()) || !readQNBFile(path, qnb) || qnb[0].noteText[0] == '\0') {
      copyString(qnb[0].noteText, *datFile);
    }
    bool found = false;
    std::string sticky(fixedView(stickyName));
    if (sticky != NODEFAULT && !sticky.empty()) {
      for (int i = 0; i < MAXMODS; ++i) {
        if (fixedView(qnb[i].noteText) == sticky) {
          *datFile = sticky;
          copyString(qnb[i].noteText, fixedView(qnb[0].noteText));
          copyString(qnb[0].noteText, sticky);
          found = true;
        }
      }
    }
    if (!found) copyString(stickyName, NODEFAULT);
  }
  return writeQNBFile(path, qnb);
}

namespace {

// The kept list this run holds its shared lock on (never destroyed: the
// lock lasts until the process ends), and the list it keeps.
FileHandle& keptList = *new FileHandle;
DATAMODX keptEntries[MAXMODS];

// Puts the kept list open as f (exclusive lock held) back as the list file
// and removes it; 1 when done.
int putBack(int fd) {
  std::string kept = keptListPath();
  if (storeIo().size(fd) == QNBFILESIZE) {
    std::vector<char> bytes(QNBFILESIZE);
    if (readFully(fd, bytes.data(), bytes.size(), 0) != QNBFILESIZE) return 0;
    if (!replaceFile(qnbFilePath(), bytes.data(), bytes.size())) return 0;
  }
  // (One of another size was never complete: it is only removed.)
  if (storeIo().unlink(kept) != 0) return 0;
  storeIo().fsyncDir(directoryOf(kept));
  return 1;
}

// Keeps qnb2 as a new kept list: written whole under a temporary name,
// locked, then linked under its name, so it is complete and held from the
// moment it appears. 1 when kept; -1 when another run kept one first; 0 on
// failure.
int keepNew() {
  std::string kept = keptListPath();
  std::string temp = temporaryName(kept);
  FileHandle f(storeIo().open(temp, OpenMode::CreateNew));
  if (!f.valid()) {
    temporaryDone(temp);
    return 0;
  }
  bool ok = storeIo().lock(f.get(), LockMode::Shared) == 0 && writeFully(f.get(), qnb2, QNBFILESIZE, 0) &&
            storeIo().fsync(f.get()) == 0;
  int linked = ok ? storeIo().link(temp, kept) : -1;
  storeIo().unlink(temp);
  temporaryDone(temp);
  if (!ok) return 0;
  if (linked != 0) return storeIo().kind(kept) != FileKind::None ? -1 : 0;
  if (storeIo().fsyncDir(directoryOf(kept)) != 0) {
    // Not sure to survive a crash: the list file must not be replaced.
    storeIo().unlink(kept);
    return 0;
  }
  keptList = std::move(f);
  return 1;
}

}  // namespace

int recoverUserList() {
  removeLeftovers(qnbFilePath());
  removeLeftovers(keptListPath());
  removeLeftovers(basePathFile("QUILLET.INI"));
  std::string kept = keptListPath();
  if (storeIo().kind(kept) == FileKind::None) return 1;
  FileHandle f(storeIo().open(kept, OpenMode::Read));
  if (!f.valid()) return 0;
  // A run that keeps it is still on; it puts the list back itself.
  if (storeIo().tryLock(f.get(), LockMode::Exclusive) != 0) return 1;
  if (!storeIo().sameFile(f.get(), kept)) return 1;
  return putBack(f.get());
}

int keepUserList() {
  if (keptList.valid()) return 1;
  std::string kept = keptListPath();
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (storeIo().kind(kept) == FileKind::None) {
      readQNBFile(qnbFilePath(), qnb2);  // stays empty when there is no list file
      int rc = keepNew();
      if (rc == 1) break;
      if (rc == 0) return 0;
      continue;  // another run kept the list first
    }
    FileHandle f(storeIo().open(kept, OpenMode::Read));
    if (!f.valid()) return 0;
    if (storeIo().tryLock(f.get(), LockMode::Exclusive) == 0) {
      // Left by a run that died: put back first, then kept anew.
      if (storeIo().sameFile(f.get(), kept) && !putBack(f.get())) return 0;
      continue;
    }
    // Another run keeps the user's list: it is the list to keep.
    if (storeIo().lock(f.get(), LockMode::Shared) != 0) return 0;
    if (!storeIo().sameFile(f.get(), kept)) continue;
    if (!readListFrom(f.get(), qnb2)) return 0;
    keptList = std::move(f);
    break;
  }
  if (!keptList.valid()) return 0;
  std::memcpy(keptEntries, qnb2, sizeof keptEntries);
  return 1;
}

namespace {

// Lets go of the kept list and removes it unless another run keeps it too.
void releaseKept() {
  keptList.reset();
  std::string kept = keptListPath();
  FileHandle f(storeIo().open(kept, OpenMode::Read));
  if (f.valid() && storeIo().tryLock(f.get(), LockMode::Exclusive) == 0 &&
      storeIo().sameFile(f.get(), kept)) {
    storeIo().unlink(kept);
    storeIo().fsyncDir(directoryOf(kept));
  }
}

}  // namespace

int restoreUserList() {
  if (!keptList.valid()) return 1;
  if (!writeQNBFile(qnbFilePath(), keptEntries)) return 0;
  releaseKept();
  return 1;
}

int dropUserList() {
  if (keptList.valid()) releaseKept();
  return 1;
}
