#include "store/module_list.h"

#include <cstring>

#include "store/fixed_string.h"
#include "store/store_io.h"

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

namespace {

// Both list types are arrays of 255-byte paths.
template <typename Entry>
int readList(const std::string& path, Entry* list) {
  std::memset(list, 0, QNBFILESIZE);
  FileHandle f(storeIo().open(path, OpenMode::Read));
  if (!f.valid()) return 0;
  Entry raw[MAXMODS];
  std::memset(raw, 0, sizeof raw);
  if (readFully(f.get(), raw, QNBFILESIZE, 0) < 0) return 0;
  int used = 0;
  for (int i = 0; i < MAXMODS; ++i) {
    std::string_view p = fixedView(raw[i].noteText, PATHLEN - 1);
    if (!p.empty()) copyString(list[used++].noteText, p);
  }
  return 1;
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

int existFile(const char* path) {
  return storeIo().kind(path) == FileKind::Regular ? 1 : 0;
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
    if (e.noteText[0] != '\0' && existFile(e.noteText)) copyString(qnb[used++].noteText, fixedView(e.noteText));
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

int chkQNB(const char* arg) {
  std::string path = qnbFilePath();
  for (auto& e : qnb) std::memset(e.noteText, 0, PATHLEN);
  std::string_view module = arg ? std::string_view(arg) : std::string_view();

  if (namesModule(module)) {
    ASSOCI = 1;
    readQNBFile(path, qnb2);  // stays empty when there is no list file
    copyString(datFileOrg, fixedView(datFile));
    copyString(datFile, module);
    copyString(qnb[0].noteText, module);
  } else {
    ASSOCI = 0;
    // A list file that is missing, unreadable or names no module starts
    // the list with the module chosen so far.
    if (!existFile(path.c_str()) || !readQNBFile(path, qnb) || qnb[0].noteText[0] == '\0') {
      copyString(qnb[0].noteText, fixedView(datFile));
    }
    bool found = false;
    std::string sticky(fixedView(stickyName));
    if (sticky != NODEFAULT && !sticky.empty()) {
      for (int i = 0; i < MAXMODS; ++i) {
        if (fixedView(qnb[i].noteText) == sticky) {
          copyString(datFile, sticky);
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
