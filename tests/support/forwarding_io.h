// The real file operations, passed on one by one, for tests that change
// one of them (a read that fails, a read that waits).
#pragma once

#include "store/store_io.h"

struct ForwardingIo : StoreIo {
  explicit ForwardingIo(StoreIo& real) : real(real) {}
  int open(const std::string& p, OpenMode m) override { return real.open(p, m); }
  int close(int fd) override { return real.close(fd); }
  int64_t pread(int fd, void* b, std::size_t n, int64_t o) override { return real.pread(fd, b, n, o); }
  int64_t pwrite(int fd, const void* b, std::size_t n, int64_t o) override {
    return real.pwrite(fd, b, n, o);
  }
  int fsync(int fd) override { return real.fsync(fd); }
  int ftruncate(int fd, int64_t l) override { return real.ftruncate(fd, l); }
  int rename(const std::string& a, const std::string& b) override { return real.rename(a, b); }
  int link(const std::string& a, const std::string& b) override { return real.link(a, b); }
  int unlink(const std::string& p) override { return real.unlink(p); }
  int fsyncDir(const std::string& d) override { return real.fsyncDir(d); }
  int lock(int fd, LockMode m) override { return real.lock(fd, m); }
  int tryLock(int fd, LockMode m) override { return real.tryLock(fd, m); }
  int64_t size(int fd) override { return real.size(fd); }
  FileKind kind(const std::string& p) override { return real.kind(p); }
  bool sameFile(int fd, const std::string& p) override { return real.sameFile(fd, p); }
  std::string resolveLinks(const std::string& p) override { return real.resolveLinks(p); }
  std::vector<std::string> list(const std::string& d) override { return real.list(d); }
  int space(const std::string& p, uint64_t* t, uint64_t* a) override { return real.space(p, t, a); }

  StoreIo& real;
};

// Puts an io in place for the length of a scope.
class UseIo {
 public:
  explicit UseIo(StoreIo& io) { setStoreIo(&io); }
  ~UseIo() { setStoreIo(nullptr); }
  UseIo(const UseIo&) = delete;
  UseIo& operator=(const UseIo&) = delete;
};
