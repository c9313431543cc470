#include "platform/sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace pm {

namespace {

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new, empty file beside `path`, created with 0666 less the umask.
int createTemporary(const std::string& path, std::string* name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u-%llx", static_cast<int>(getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(stamp) & 0xFFFFFF);
    *name = path + suffix;
    int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The file a replacement of `path` writes: `path` itself, or the file its
// symbolic links lead to (the links stay). Empty when the links go round
// or lead too deep, or when what is there is not a regular file.
std::string replaceTarget(const std::string& path) {
  std::string p = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return errno == ENOENT ? p : std::string();
    if (S_ISREG(st.st_mode)) return p;
    if (!S_ISLNK(st.st_mode)) return {};
    char target[4096];
    ssize_t n = readlink(p.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    target[n] = '\0';
    p = target[0] == '/' ? std::string(target) : directoryOf(p) + "/" + target;
  }
  return {};
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool syncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

}  // namespace

ReplaceResult replaceFile(const std::string& named, std::string_view contents) {
  std::string path = replaceTarget(named);
  if (path.empty()) return ReplaceResult::Failed;
  std::string temporary;
  int fd = createTemporary(path, &temporary);
  if (fd < 0) return ReplaceResult::Failed;

  struct stat old {};
  bool written = (stat(path.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0) &&
                 writeAll(fd, contents) && fsync(fd) == 0;
  if (close(fd) != 0) written = false;
  // Looked at again: a FIFO or a device put there meanwhile stays.
  if (written && replaceTarget(path) != path) written = false;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return ReplaceResult::Failed;
  }
  return syncDirectory(directoryOf(path)) ? ReplaceResult::Replaced : ReplaceResult::NotDurable;
}

}  // namespace pm
