/*
 * Carries single files through Presentation Manager drag and drop. Outward, dragRecordOut writes
 * the record into the drag folder, offers that file, and leaves the handles in the caller's
 * DragOut until endDragOut frees them. Inward, takesDroppedFile judges the item over a window and
 * droppedFilePath reads the path of one dropped. The folder's path is shared state, read and
 * changed under folderLock.
 */
#include "services/file_drag.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "resources/file_ids.h"
#include "store/export_block.h"
#include "store/whole_file.h"

namespace {

constexpr ULONG kItemId = 100;
constexpr PCSZ kRenderings = "(DRM_OS2FILE)x(DRF_TEXT,DRF_UNKNOWN)";

std::mutex folderLock;
std::string folder;  // "" until made; under folderLock

// Accepts null, which getenv gives for an unset variable.
bool isDirectory(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string makeFolder() {
  std::string parent;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); isDirectory(runtime)) {
    parent = runtime;
  } else {
    std::error_code ec;
    parent = std::filesystem::temp_directory_path(ec).string();
    if (ec || parent.empty()) parent = "/tmp";
  }
  // mkdtemp replaces the six X's in place, so on success pattern holds the real path.
  std::string pattern = parent + "/quillet-drag-XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Removes the files of older drags.
void emptyFolder(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

std::string queryString(HSTR hstr) {
  char text[CCHMAXPATH] = {};
  DrgQueryStrName(hstr, sizeof text, text);
  return text;
}

// Writes the file of a dragged record whole; false when it cannot be.
bool writeDragFile(const std::string& path, std::string_view name, std::string_view text,
                   pm::TextEncoding encoding) {
  WholeFile out(path);
  return out.append(recordFile(name, text, encoding)) && out.commit() == 1;
}

}  // namespace

std::string dragFolder() {
  std::lock_guard lock(folderLock);
  // Made again if the folder was deleted from outside during the run.
  if (folder.empty() || !isDirectory(folder.c_str())) folder = makeFolder();
  return folder;
}

void removeDragFolder() {
  std::lock_guard lock(folderLock);
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  folder.clear();
}

std::string safeFileName(std::string_view recordName) {
  std::string name;
  name.reserve(recordName.size());
  for (char c : recordName) {
    // Unsigned, so that UTF-8 bytes above 127 are not negative and taken for control characters.
    unsigned char u = static_cast<unsigned char>(c);
    // Looks at the output so far, not the input: ".." becomes "._" and "..." becomes "._.", so no
    // result can name the parent folder.
    bool unsafe = c == '/' || u < 32 || u == 127 || (c == '.' && !name.empty() && name.back() == '.');
    name += unsafe ? '_' : c;
  }
  // A lone "." would name the folder itself.
  if (name.empty() || name == ".") name = "_";
  return name;
}

DragOutcome dragRecordOut(HWND source, std::string_view name, std::string_view text,
                          pm::TextEncoding encoding, DragOut* held) {
  // The previous drag must end first, because its file is deleted just below.
  endDragOut(held);
  std::string dir = dragFolder();
  if (dir.empty()) return DragOutcome::NotStarted;
  emptyFolder(dir);
  std::string fileName = safeFileName(pm::toUtf8(name, encoding));
  std::string path = dir + "/" + fileName;
  if (!writeDragFile(path, name, text, encoding)) return DragOutcome::NotStarted;

  held->file = path;
  // The order matters: the item below picks these by index. The folder ends in "/" because a
  // receiver joins container and source name directly. The file name is added twice so that each
  // entry has its own handle for endDragOut to delete.
  held->strings = {DrgAddStrHandle(DRT_TEXT), DrgAddStrHandle(kRenderings),
                   DrgAddStrHandle((dir + "/").c_str()), DrgAddStrHandle(fileName.c_str()),
                   DrgAddStrHandle(fileName.c_str())};
  held->info = DrgAllocDraginfo(1);
  if (!held->info) {
    endDragOut(held);
    ::unlink(path.c_str());
    return DragOutcome::NotStarted;
  }
  held->info->hwndSource = source;
  DRAGITEM item{};
  item.hwndItem = source;
  item.ulItemID = kItemId;
  item.hstrType = held->strings[0];
  item.hstrRMF = held->strings[1];
  item.hstrContainerName = held->strings[2];
  item.hstrSourceName = held->strings[3];
  item.hstrTargetName = held->strings[4];
  item.fsControl = DC_REMOVEABLEMEDIA;
  // Only copying is offered, so a drop does not ask for the record to be moved.
  item.fsSupportedOps = DO_COPYABLE;
  if (!DrgSetDragitem(held->info, &item, sizeof item, 0)) WinAlarm(HWND_DESKTOP, WA_ERROR);

  DRAGIMAGE image{};
  image.cb = sizeof image;
  image.hImage = WinLoadPointer(HWND_DESKTOP, 0, FileIds::kDragPointer);
  image.fl = DRG_ICON;
  // A nonzero result is the target window. The handles stay alive then, as the target may still be
  // reading them.
  if (DrgDrag(source, held->info, &image, 1, VK_ENDDRAG, nullptr)) return DragOutcome::Taken;
  endDragOut(held);
  ::unlink(path.c_str());
  return DragOutcome::NotTaken;
}

void endDragOut(DragOut* held) {
  if (held->info) DrgFreeDraginfo(held->info);
  held->info = nullptr;
  for (HSTR h : held->strings) DrgDeleteStrHandle(h);
  // Together with the nulled info, this makes a second call harmless.
  held->strings.clear();
}

bool takesDroppedFile(HWND window, PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return false;
  PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
  // Worked out before the drag information is freed, since item points into it.
  bool takes = item && info->hwndSource != window && !DrgVerifyTrueType(item, DRT_EXE) &&
               DrgVerifyRMF(item, DRM_OS2FILE, nullptr) && DrgQueryDragitemCount(info) == 1;
  DrgFreeDraginfo(info);
  return takes;
}

std::string droppedFilePath(PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return {};
  PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
  std::string path;
  // Both names are copied into path before the release below.
  if (item) path = queryString(item->hstrContainerName) + queryString(item->hstrSourceName);
  DrgFreeDraginfo(info);
  return path;
}

void cannotReadFile(HWND owner) {
  WinMessageBox(HWND_DESKTOP, owner, "The file could NOT be read! Nothing was imported.", "Error ...", 0,
                MB_OK | MB_ICONEXCLAMATION);
}
