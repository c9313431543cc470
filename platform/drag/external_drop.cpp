// Files dragged from another program and dropped on a window of ours: one
// drag item per file, rendered already (DRM_OS2FILE), offered with
// DM_DRAGOVER and, when the window accepts, given with DM_DROP.
//
// An item's type is "Executable" for a regular file its owner may run,
// "Plain Text" for a file whose first 4096 bytes hold no NUL byte (an
// empty file too), and "Unknown" otherwise (directories included).
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/display/view.h"
#include "platform/drag/drag_internal.h"
#include "platform/win/tree_lock.h"

namespace pm::detail {

namespace {

constexpr size_t kSniffBytes = 4096;
constexpr PCSZ kFileRmf = "<DRM_OS2FILE,DRF_UNKNOWN>";

bool looksLikeText(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return false;
  char buffer[kSniffBytes];
  size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
  return std::char_traits<char>::find(buffer, n, '\0') == nullptr;
}

const char* typeOf(const std::string& path, const struct stat& st) {
  if (S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR)) return DRT_EXE;
  if (S_ISREG(st.st_mode) && looksLikeText(path)) return DRT_TEXT;
  return DRT_UNKNOWN;
}

// A dropped file as container ("/dir/") and name; false for a path that
// names nothing or has no name of its own.
struct DroppedFile {
  std::string container;
  std::string name;
  const char* type;
};

bool describe(const std::string& given, DroppedFile* out) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(given, ec);
  if (ec) return false;
  p = p.lexically_normal();
  if (!p.has_filename()) p = p.parent_path();  // "/dir/" names "/dir"
  std::string name = p.filename().string();
  if (name.empty() || name == "." || name == "..") return false;
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  std::string container = p.parent_path().string();
  if (container.empty() || container.back() != '/') container += '/';
  *out = DroppedFile{container, name, typeOf(p.string(), st)};
  return true;
}

PDRAGINFO buildDraginfo(const std::vector<DroppedFile>& files) {
  PDRAGINFO info = DrgAllocDraginfo(static_cast<ULONG>(files.size()));
  if (!info) return nullptr;
  setDraginfoOwnsStrings(info);
  info->hwndSource = 0;  // another program
  for (size_t i = 0; i < files.size(); ++i) {
    DRAGITEM item{};
    item.hwndItem = 0;
    item.ulItemID = static_cast<ULONG>(i);
    item.hstrType = DrgAddStrHandle(files[i].type);
    item.hstrRMF = DrgAddStrHandle(kFileRmf);
    item.hstrContainerName = DrgAddStrHandle(files[i].container.c_str());
    item.hstrSourceName = DrgAddStrHandle(files[i].name.c_str());
    item.hstrTargetName = DrgAddStrHandle(files[i].name.c_str());
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    DrgSetDragitem(info, &item, sizeof item, static_cast<ULONG>(i));
  }
  return info;
}

}  // namespace

MRESULT dropFilesFromOutside(HWND target, MPARAM files) {
  std::unique_ptr<std::vector<std::string>> paths(static_cast<std::vector<std::string>*>(files));
  if (!paths) return nullptr;
  std::vector<DroppedFile> dropped;
  for (const std::string& path : *paths) {
    DroppedFile f;
    if (describe(path, &f))
      dropped.push_back(std::move(f));
    else
      debugLog("a dropped file that does not exist: %s", path.c_str());
  }
  if (dropped.empty()) return nullptr;
  PDRAGINFO info = buildDraginfo(dropped);
  if (!info) return nullptr;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  queryScreenRect(target, &x, &y, &cx, &cy);
  info->xDrop = static_cast<SHORT>(x + cx / 2);
  info->yDrop = static_cast<SHORT>(y + cy / 2);
  MRESULT answer =
      WinSendMsg(target, DM_DRAGOVER, MPFROMP(info),
                 MPFROM2SHORT(static_cast<USHORT>(info->xDrop), static_cast<USHORT>(info->yDrop)));
  noteDragOverAnswer(target, answer);
  if (SHORT1FROMMR(answer) == DOR_DROP)
    WinSendMsg(target, DM_DROP, MPFROMP(info), nullptr);
  else
    WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), nullptr);
  DrgFreeDraginfo(info);
  return MRFROMLONG(SHORT1FROMMR(answer) == DOR_DROP ? TRUE : FALSE);
}

}  // namespace pm::detail
