#include "store/store_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

struct PosixIo final : StoreIo {
  int open(const std::string& path, OpenMode mode) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::Read: flags |= O_RDONLY; break;
      case OpenMode::ReadWrite: flags |= O_RDWR; break;
      case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
      case OpenMode::Replace: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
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

int replaceFile(const std::string& path, const void* data, std::size_t count) {
  static std::atomic<unsigned> serial{0};
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(serial.fetch_add(1, std::memory_order_relaxed));
  FileHandle f(storeIo().open(temp, OpenMode::CreateNew));
  if (!f.valid()) return 0;
  bool ok = writeFully(f.get(), data, count, 0) && storeIo().fsync(f.get()) == 0;
  if (f.reset() != 0) ok = false;
  if (ok) ok = storeIo().rename(temp, path) == 0;
  if (!ok) {
    storeIo().unlink(temp);
    return 0;
  }
  return storeIo().fsyncDir(directoryOf(path)) == 0 ? 1 : 0;
}
