// WinCreateObject: folders as directories, the palettes through the
// display driver.
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/display/driver.h"
#include "platform/pm_win.h"

namespace {

// A palette is one object however often it is opened.
constexpr HOBJECT kColorPalette = 1;
constexpr HOBJECT kFontPalette = 2;
std::atomic<HOBJECT> nextFolderHandle{16};

bool isPlainName(const char* title) {
  return title != nullptr && *title != '\0' && std::strchr(title, '/') == nullptr &&
         std::strcmp(title, ".") != 0 && std::strcmp(title, "..") != 0;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An existing folder is kept as it is, whatever it holds: "replace" and
// "update" both answer it without deleting anything.
HOBJECT createFolder(PCSZ title, PCSZ location, ULONG flags) {
  if (!isPlainName(title) || location == nullptr || !isDirectory(location)) return 0;
  std::string path = location;
  if (path.back() != '/') path += '/';
  path += title;
  if (mkdir(path.c_str(), 0777) != 0) {
    if (errno != EEXIST || flags == CO_FAILIFEXISTS || !isDirectory(path)) return 0;
  }
  return nextFolderHandle.fetch_add(1);
}

}  // namespace

HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ, PCSZ location, ULONG flags) {
  if (className == nullptr) return 0;
  if (std::strcmp(className, "WPFolder") == 0) return createFolder(title, location, flags);
  if (std::strcmp(className, "WPColorPalette") == 0) {
    pm::displayDriver().showPalette(pm::PaletteKind::Color);
    return kColorPalette;
  }
  if (std::strcmp(className, "WPFontPalette") == 0) {
    pm::displayDriver().showPalette(pm::PaletteKind::Font);
    return kFontPalette;
  }
  return 0;
}
