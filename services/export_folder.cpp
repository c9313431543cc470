/*
 * Remembers the folder of the latest export in the profile, so that a later start can clear it of
 * leftovers along with the program directory.
 */
#include "services/export_folder.h"

#include <string>

#include "services/shell_globals.h"
#include "store/module_list.h"
#include "store/store_io.h"

namespace {

constexpr const char* kKey = "EXPORTDIR";

// The folder as QUILLET.INI holds it now.
std::string keptFolder() {
  char folder[PATHLEN] = {};
  PrfQueryProfileString(hini, APPNAME, kKey, "", folder, sizeof folder);
  return folder;
}

}  // namespace

void noteExportFolder(const char* file) {
  if (!file || !*file || !hini) return;
  std::string target = storeIo().resolveLinks(file);
  if (target.empty()) return;
  std::string folder = directoryOf(target);
  // A relative folder is taken from basePath, and "." is basePath itself.
  if (folder.front() != '/') folder = folder == "." ? std::string(basePath) : basePathFile(folder.c_str());
  // Skips a folder too long for keptFolder's buffer, and a write that would change nothing.
  if (folder.size() >= PATHLEN || folder == keptFolder()) return;
  PrfWriteProfileString(hini, APPNAME, kKey, folder.c_str());
}

void removeExportLeftovers() {
  removeFolderLeftovers(basePath);
  std::string folder = keptFolder();
  if (!folder.empty() && folder != basePath) removeFolderLeftovers(folder);
}
