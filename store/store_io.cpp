#include "store/store_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <set>

namespace {

struct PosixIo final : StoreIo {
  int open(const std::string& path, OpenMode mode) override {
    // A FIFO or a device is never opened (opening one can wait or act);
    // O_NONBLOCK keeps an open that races with such a swap from waiting.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return -1;
    }
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
      case OpenMode::Read:
        flags |= O_RDONLY;
        break;
      case OpenMode::ReadWrite:
        flags |= O_RDWR;
        break;
      case OpenMode::CreateNew:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
      case OpenMode::Replace:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd);
      errno = EINVAL;
      return -1;
    }
    return fd;
  }

  int close(int fd) override { return ::close(fd) == 0 ? 0 : -1; }

  int64_t pread(int fd, void* buffer, std::size_t count, int64_t offset) override {
    ssize_t n;
    do {
      n = ::pread(fd, buffer, count, offset);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  int64_t pwrite(int fd, const void* buffer, std::size_t count, int64_t offset) override {
    ssize_t n;
    do {
      n = ::pwrite(fd, buffer, count, offset);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  int fsync(int fd) override { return ::fsync(fd) == 0 ? 0 : -1; }

  int ftruncate(int fd, int64_t length) override {
    int rc;
    do {
      rc = ::ftruncate(fd, length);
    } while (rc < 0 && errno == EINTR);
    return rc == 0 ? 0 : -1;
  }

  int rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
  }

  int link(const std::string& from, const std::string& to) override {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : -1;
  }

  int unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : -1; }

  int fsyncDir(const std::string& dir) override {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int rc = ::fsync(fd);
    ::close(fd);
    return rc == 0 ? 0 : -1;
  }

  int lock(int fd, LockMode mode) override {
    int rc;
    do {
      rc = ::flock(fd, mode == LockMode::Shared ? LOCK_SH : LOCK_EX);
    } while (rc < 0 && errno == EINTR);
    return rc == 0 ? 0 : -1;
  }

  int tryLock(int fd, LockMode mode) override {
    int rc;
    do {
      rc = ::flock(fd, (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    } while (rc < 0 && errno == EINTR);
    return rc == 0 ? 0 : -1;
  }

  int64_t size(int fd) override {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    return st.st_size;
  }

  FileKind kind(const std::string& path) override {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FileKind::None;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    return FileKind::Other;
  }

  const char* map(int fd, int64_t length) override {
    if (length <= 0) return nullptr;
    void* at = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, fd, 0);
    return at == MAP_FAILED ? nullptr : static_cast<const char*>(at);
  }

  void unmap(const char* at, int64_t length) override {
    ::munmap(const_cast<char*>(at), static_cast<std::size_t>(length));
  }

  void release(const char* at, int64_t length) override {
    if (length > 0) ::madvise(const_cast<char*>(at), static_cast<std::size_t>(length), MADV_DONTNEED);
  }

  bool sameFile(int fd, const std::string& path) override {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
  }

  std::string resolveLinks(const std::string& path) override {
    std::string p = path;
    for (int depth = 0; depth < 40; ++depth) {
      struct stat st;
      if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
      char target[PATH_MAX];
      ssize_t n = ::readlink(p.c_str(), target, sizeof target - 1);
      if (n <= 0) return {};
      target[n] = '\0';
      p = target[0] == '/' ? std::string(target) : directoryOf(p) + "/" + target;
    }
    return {};
  }

  std::vector<std::string> list(const std::string& dir) override {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
    return names;
  }

  int space(const std::string& path, uint64_t* total, uint64_t* available) override {
    struct statvfs fs {};
    if (path.empty() || ::statvfs(path.c_str(), &fs) != 0) return -1;
    uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    *total = static_cast<uint64_t>(fs.f_blocks) * unit;
    *available = static_cast<uint64_t>(fs.f_bavail) * unit;
    return 0;
  }
};

PosixIo posixIo;
std::atomic<StoreIo*> currentIo{&posixIo};

}  // namespace

StoreIo& storeIo() { return *currentIo.load(std::memory_order_acquire); }

void setStoreIo(StoreIo* io) { currentIo.store(io ? io : &posixIo, std::memory_order_release); }

int64_t readFully(int fd, void* buffer, std::size_t count, int64_t offset) {
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    int64_t n = storeIo().pread(fd, p + done, count - done, offset + static_cast<int64_t>(done));
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int writeFully(int fd, const void* buffer, std::size_t count, int64_t offset) {
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    int64_t n = storeIo().pwrite(fd, p + done, count - done, offset + static_cast<int64_t>(done));
    if (n <= 0) return 0;
    done += static_cast<std::size_t>(n);
  }
  return 1;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

// The file name (without the folder) of a path.
std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files this process is writing now, by file name (their
// serials make the names unique in the process).
struct LiveTemporaries {
  std::mutex mutex;
  std::set<std::string> names;
};

LiveTemporaries& liveTemporaries() {
  static LiveTemporaries* const live = new LiveTemporaries;
  return *live;
}

bool isLive(const std::string& name) {
  LiveTemporaries& live = liveTemporaries();
  std::lock_guard lock(live.mutex);
  return live.names.count(name) != 0;
}

// The pid of a temporary file's writer: `name` is "<base>.tmp-<pid>-"
// followed only by digits, hex digits and dashes (the store's and the
// profile writer's patterns), `base` not empty. 0 when it is no such name.
long temporaryPid(const std::string& name, std::size_t at) {
  long pid = 0;
  std::size_t digits = 0;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 10) {
    pid = pid * 10 + (name[at++] - '0');
    ++digits;
  }
  if (digits == 0 || at >= name.size() || name[at] != '-' || at + 1 == name.size()) return 0;
  for (std::size_t i = at + 1; i < name.size(); ++i) {
    char c = name[i];
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
    if (!ok) return 0;
  }
  return pid;
}

// The pid in a leftover's name of the file `base`; 0 when it is none.
long leftoverPid(const std::string& name, const std::string& base) {
  std::string prefix = base + ".tmp-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  return temporaryPid(name, prefix.size());
}

// The pid in a leftover's name of any file; 0 when it is none.
long anyLeftoverPid(const std::string& name) {
  std::size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return 0;
  return temporaryPid(name, at + 5);
}

bool writerGone(long pid, const std::string& name) {
  if (pid <= 0 || pid > INT_MAX) return false;
  if (pid == ::getpid()) return !isLive(name);
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the files of `dir` whose names `pidOf` takes for leftovers and
// whose writers are gone.
template <typename PidOf>
int removeGone(const std::string& dir, PidOf pidOf) {
  int removed = 0;
  for (const std::string& name : storeIo().list(dir)) {
    long pid = pidOf(name);
    if (pid == 0 || !writerGone(pid, name)) continue;
    std::string full = dir == "/" ? "/" + name : dir + "/" + name;
    if (storeIo().kind(full) == FileKind::Regular && storeIo().unlink(full) == 0) ++removed;
  }
  if (removed) storeIo().fsyncDir(dir);
  return removed;
}

}  // namespace

std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> serial{0};
  std::string name = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(serial.fetch_add(1, std::memory_order_relaxed));
  LiveTemporaries& live = liveTemporaries();
  std::lock_guard lock(live.mutex);
  live.names.insert(baseName(name));
  return name;
}

void temporaryDone(const std::string& temp) {
  LiveTemporaries& live = liveTemporaries();
  std::lock_guard lock(live.mutex);
  live.names.erase(baseName(temp));
}

int removeLeftovers(const std::string& linkPath) {
  std::string path = storeIo().resolveLinks(linkPath);
  if (path.empty()) return 0;
  std::string base = baseName(path);
  return removeGone(directoryOf(path), [&](const std::string& name) { return leftoverPid(name, base); });
}

int removeFolderLeftovers(const std::string& dir) {
  if (dir.empty() || storeIo().kind(dir) != FileKind::Directory) return 0;
  return removeGone(dir, anyLeftoverPid);
}

void storeStartUp() {
  // Past the file-size limit a write then fails with EFBIG, and is
  // reported like any failed write.
  ::signal(SIGXFSZ, SIG_IGN);
}
