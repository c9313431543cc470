#include "store/conflict_copies.h"

#include <algorithm>
#include <regex>

#include "store/fixed_string.h"
#include "store/store_io.h"

namespace {

// The part of a file name before its extension (from its last period) and
// the extension with its period.
void splitName(std::string_view name, std::string_view* stem, std::string_view* ext) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  *stem = name.substr(0, dot);
  *ext = name.substr(dot);
}

// What each tool puts between the module's stem and its extension.
const struct {
  SyncTool tool;
  std::regex middle;
} kPatterns[] = {
    {SyncTool::Syncthing, std::regex(R"(\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]+)")},
    {SyncTool::Dropbox, std::regex(R"( \(.+ conflicted copy [0-9]{4}-[0-9]{2}-[0-9]{2}( \([0-9]+\))?\))")},
    {SyncTool::Nextcloud,
     std::regex(R"( \(conflicted copy ([^()]+ )?[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{6}\))")},
};

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inFolder(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace

const char* syncToolName(SyncTool tool) {
  switch (tool) {
    case SyncTool::Syncthing:
      return "Syncthing";
    case SyncTool::Dropbox:
      return "Dropbox";
    case SyncTool::Nextcloud:
      return "Nextcloud";
  }
  return "";
}

std::optional<SyncTool> conflictCopyOf(std::string_view copyName, std::string_view moduleName) {
  std::string_view stem, ext;
  splitName(moduleName, &stem, &ext);
  if (stem.empty() || copyName.size() <= moduleName.size()) return std::nullopt;
  if (copyName.substr(0, stem.size()) != stem) return std::nullopt;
  if (!equalNoCase(copyName.substr(copyName.size() - ext.size()), ext)) return std::nullopt;
  std::string middle(copyName.substr(stem.size(), copyName.size() - stem.size() - ext.size()));
  for (const auto& p : kPatterns)
    if (std::regex_match(middle, p.middle)) return p.tool;
  return std::nullopt;
}

std::vector<std::string> findConflictCopies(const std::string& module) {
  std::string dir = directoryOf(module);
  std::string name = baseName(module);
  std::vector<std::string> copies;
  for (const std::string& entry : storeIo().list(dir)) {
    if (!conflictCopyOf(entry, name)) continue;
    std::string path = inFolder(dir, entry);
    if (storeIo().kind(path) == FileKind::Regular) copies.push_back(path);
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::string conflictCopyOwner(const std::string& copy) {
  std::string dir = directoryOf(copy);
  std::string name = baseName(copy);
  for (const std::string& entry : storeIo().list(dir)) {
    if (entry == name || !conflictCopyOf(name, entry)) continue;
    std::string path = inFolder(dir, entry);
    if (storeIo().kind(path) == FileKind::Regular) return path;
  }
  return {};
}

std::string setAsideName(const std::string& copy) {
  for (int k = 1;; ++k) {
    std::string candidate = copy + ".merged" + (k == 1 ? "" : "-" + std::to_string(k));
    if (storeIo().kind(candidate) == FileKind::None) return candidate;
  }
}

std::string setAsideConflictCopy(const std::string& copy) {
  StoreIo& io = storeIo();
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string to = setAsideName(copy);
    // A second name first, which never replaces a file; then the old name
    // goes. Where the file system has no links, a rename to the free name.
    if (io.link(copy, to) == 0) {
      if (io.unlink(copy) != 0) {
        io.unlink(to);
        return {};
      }
    } else if (io.kind(to) != FileKind::None || io.rename(copy, to) != 0) {
      if (io.kind(copy) != FileKind::Regular) return {};
      continue;
    }
    io.fsyncDir(directoryOf(copy));
    return to;
  }
  return {};
}
