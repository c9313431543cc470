// Masks, directory listings and file patterns of the file dialog.
#include "platform/win/file_listing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/controls/item_list.h"

namespace pm::detail {

namespace {

// Sorted as list boxes sort, and names that differ only in case by bytes.
bool listedBefore(const std::string& a, const std::string& b) {
  int c = compareItemTexts(a, b);
  // The byte comparison makes this a total order, so "Readme" and "README", which can sit in one
  // directory, come out in the same order whatever order readdir gives them in.
  return c != 0 ? c < 0 : a < b;
}

bool matchesOne(const std::string& name, const std::string& mask) {
  // fnmatch would want a literal period for "*.*" and so miss "Makefile"; both masks are answered
  // here instead.
  if (mask == "*" || mask == "*.*") return true;
  return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// stat follows symbolic links, so a link to a directory counts as a directory and a dangling link
// fails.
bool statPath(const std::string& path, struct stat* st) { return ::stat(path.c_str(), st) == 0; }

// An absolute path without ".", "..", doubled or trailing "/".
std::string plainPath(const std::string& absolute) {
  // This works on the text alone: "/a/link/.." becomes "/a" wherever the link points. Normalizing
  // "/home/u/." leaves "/home/u/", hence the loop below, which stops at one character to keep "/".
  std::string plain = std::filesystem::path(absolute).lexically_normal().string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  return plain.empty() ? "/" : plain;
}

bool usableHome(const char* path) { return path && path[0] == '/' && isDirectory(path); }

}  // namespace

bool hasWildcards(const std::string& text) { return text.find_first_of("*?[") != std::string::npos; }

bool matchesMask(const std::string& name, const std::string& mask) {
  size_t start = 0;
  for (;;) {
    size_t end = mask.find(';', start);
    // For "*.QNB;*.TXT" the first pass takes characters 0 to 4, the second starts at 6 and runs to
    // the end. Empty pieces are skipped, so an empty mask matches nothing.
    std::string one = mask.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!one.empty() && matchesOne(name, one)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && statPath(path, &st) && S_ISREG(st.st_mode);
}

bool listDirectory(const std::string& directory, const std::string& mask, DirectoryListing* out) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  // On failure *out keeps what it held; it is replaced only once the whole listing is built.
  if (!dir) return false;
  DirectoryListing listing;
  while (const dirent* e = ::readdir(dir.get())) {
    std::string name = e->d_name;
    // This drops "." and ".." along with the hidden names.
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    if (!statPath(withSlash(directory) + name, &st)) continue;  // a dangling link
    // The mask narrows files only, so subdirectories stay reachable under "*.QNB". Sockets,
    // devices and pipes go in neither list.
    if (S_ISDIR(st.st_mode))
      listing.directories.push_back(name);
    else if (S_ISREG(st.st_mode) && matchesMask(name, mask))
      listing.files.push_back(name);
  }
  std::sort(listing.directories.begin(), listing.directories.end(), listedBefore);
  std::sort(listing.files.begin(), listing.files.end(), listedBefore);
  *out = std::move(listing);
  return true;
}

// For "/home/u" with the subdirectory "docs" the names are "/", "home", "u", "docs", the levels 0,
// 1, 2, 3, and current is 2. The three vectors grow together in add, so one index serves them all.
// The directory should come without a trailing "/", which would add an item with an empty name.
FolderTree folderTree(const std::string& directory, const std::vector<std::string>& subdirectories) {
  FolderTree tree;
  auto add = [&tree](std::string name, std::string path, int level) {
    tree.names.push_back(std::move(name));
    tree.paths.push_back(std::move(path));
    tree.levels.push_back(level);
  };
  add("/", "/", 0);
  std::string path;
  for (const auto& part : std::filesystem::path(directory).relative_path()) {
    path += "/" + part.string();
    // The level is the item count before the push: 1 for the first folder below "/".
    add(part.string(), path, static_cast<int>(tree.names.size()));
  }
  tree.current = static_cast<int>(tree.names.size()) - 1;
  for (const std::string& sub : subdirectories) add(sub, withSlash(directory) + sub, tree.current + 1);
  return tree;
}

std::string withSlash(const std::string& directory) {
  return (!directory.empty() && directory.back() == '/') ? directory : directory + "/";
}

std::string resolvePath(const std::string& text, const std::string& base) {
  std::string path = text;
  if (path == "~" || path.rfind("~/", 0) == 0) {
    std::string home = homeDirectory();
    // With the home "/home/u", "~/notes" becomes "/home/u" plus "/notes". Without a home, "~"
    // stays an ordinary name and is looked for in base.
    if (!home.empty()) path = home + path.substr(1);
  }
  if (path.empty() || path[0] != '/') path = withSlash(base) + path;
  return plainPath(path);
}

std::string parentDirectory(const std::string& directory) {
  std::string parent = std::filesystem::path(directory).parent_path().string();
  return parent.empty() ? "/" : parent;
}

FileSpec splitFileSpec(const std::string& text, const std::string& base) {
  if (text.empty()) return FileSpec{base, "*", ""};
  std::string full = resolvePath(text, base);
  // An existing directory wins over a file name or mask, so "docs" opens the folder of that name.
  if (isDirectory(full)) return FileSpec{full, "*", ""};
  // The slash has to be looked for in text, as resolvePath has already removed it from full.
  if (text.back() == '/') return FileSpec{base, "*", ""};
  std::string last = std::filesystem::path(full).filename().string();
  std::string directory = parentDirectory(full);
  // Only the directory is replaced: "/nowhere/a.txt" still gives the name "a.txt", now in base.
  if (!isDirectory(directory)) directory = base;
  if (hasWildcards(last)) return FileSpec{directory, last, ""};
  return FileSpec{directory, "*", last};
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); usableHome(home)) return plainPath(home);
  passwd entry{};
  passwd* found = nullptr;
  // The strings of entry point into this buffer, so it has to live until pw_dir has been copied. A
  // return of 0 with found still null means the user has no entry.
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      usableHome(found->pw_dir))
    return plainPath(found->pw_dir);
  return "";
}

std::string currentDirectory() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  return (ec || cwd.empty() || cwd[0] != '/') ? "/" : plainPath(cwd);
}

}  // namespace pm::detail
