// Private to the layer: what the file dialog shows of the file system —
// masks, directory listings and the parts of a file pattern.
#pragma once

#include <string>
#include <vector>

namespace pm::detail {

// True when the name matches one of the masks of "*.QNB;*.TXT". Letters
// match in either case, as the masks the program passes ("*.QNB") were
// written for a file system that ignored case; "*" and "*.*" match every
// name, a name without a period too.
bool matchesMask(const std::string& name, const std::string& mask);
bool hasWildcards(const std::string& text);

struct DirectoryListing {
  std::vector<std::string> directories;  // the subdirectories, sorted
  std::vector<std::string> files;        // regular files that match, sorted
};
// Reads a directory. Names that start with a period are hidden; entries
// are sorted with letters in either case together. False when the
// directory cannot be read.
bool listDirectory(const std::string& directory, const std::string& mask, DirectoryListing* out);

// The folders the file dialog's directory list shows for a directory:
// each one from "/" down to it (the directory itself at `current`), then
// its subdirectories one level further in.
struct FolderTree {
  std::vector<std::string> names;  // what each item shows: "/", then plain names
  std::vector<std::string> paths;  // the folder of each item, absolute
  std::vector<int> levels;         // how far each item is indented
  int current = 0;                 // the item of the directory itself
};
FolderTree folderTree(const std::string& directory, const std::vector<std::string>& subdirectories);

// A file pattern as the file dialog takes it: a directory, a mask
// and a file name, any of them left out ("/home/u/*.QNB", "*.QNB",
// "/home/u/", "notes.txt", "~/notes").
struct FileSpec {
  std::string directory;  // absolute, without a trailing "/" (but "/" itself)
  std::string mask;       // "*" when none was given
  std::string name;       // a file name without a directory, or ""
};
// A relative pattern is taken in `base`; a directory that does not
// exist gives way to `base`.
FileSpec splitFileSpec(const std::string& text, const std::string& base);

// An absolute path for `text` ("~" is the home directory), made plain
// (no ".", "..", doubled or trailing "/").
std::string resolvePath(const std::string& text, const std::string& base);
std::string parentDirectory(const std::string& directory);
// The directory with a trailing "/".
std::string withSlash(const std::string& directory);
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);

// The user's home directory ("" when there is none) and the current one.
std::string homeDirectory();
std::string currentDirectory();

}  // namespace pm::detail
