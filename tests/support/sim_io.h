// A simulated disk for crash tests and fuzzing. Files live in memory; each
// keeps what was last made durable (fsync for data, fsyncDir for names)
// apart from what the process sees. The simulation can stop "the process"
// after any change (every later change has no effect), make one change fail,
// and give the image the disk would hold after a crash at that moment.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/store_io.h"

using Bytes = std::vector<uint8_t>;
using DiskImage = std::map<std::string, Bytes>;

// What survives of the changes not yet made durable.
enum class CrashMode {
  KeepAll,       // everything the process wrote reached the disk
  DropLast,      // the last write did not reach the disk
  GarbleLast,    // the last write reached the disk as garbage
  DropUnsynced,  // only what was fsynced survives, data and names
  DropNames,     // data survives, names only as of the last directory fsync
  KeepLastOnly,  // of all that was not fsynced only the last write survives
  OddWrites,     // of each file's changes since its fsync only the 1st, 3rd, ... survive
  EvenWrites,    // ... only the 2nd, 4th, ...; names as of the last directory fsync
};

class SimIo final : public StoreIo {
 public:
  // Starts with the files of `image`, all durable, in the directories given
  // (the directories of the image's files are added too).
  explicit SimIo(const DiskImage& image = {}, const std::set<std::string>& directories = {"/"});

  // Stops the process after the change numbered `point` (1 = the first).
  void stopAfter(int point);
  // Makes the change numbered `point` fail without effect.
  void failAt(int point);
  // Changes made so far (every write, fsync, truncate, creation, rename,
  // unlink and directory fsync counts one).
  int points() const;
  bool stopped() const;

  // The files as the process sees them.
  DiskImage image() const;
  // The files the disk holds after a crash now.
  DiskImage crashImage(CrashMode mode) const;
  std::optional<Bytes> file(const std::string& path) const;
  // What the file system tells of its size: every directory's file system
  // has `total` bytes, `available` of them free (both 0 unless set).
  void setSpace(uint64_t total, uint64_t available);

  int open(const std::string& path, OpenMode mode) override;
  int close(int fd) override;
  int64_t pread(int fd, void* buffer, std::size_t count, int64_t offset) override;
  int64_t pwrite(int fd, const void* buffer, std::size_t count, int64_t offset) override;
  int fsync(int fd) override;
  int ftruncate(int fd, int64_t length) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int fsyncDir(const std::string& dir) override;
  int lock(int fd, LockMode mode) override;
  int tryLock(int fd, LockMode mode) override;
  int64_t size(int fd) override;
  FileKind kind(const std::string& path) override;
  bool sameFile(int fd, const std::string& path) override;
  std::string resolveLinks(const std::string& path) override;
  std::vector<std::string> list(const std::string& dir) override;
  int space(const std::string& path, uint64_t* total, uint64_t* available) override;

 private:
  struct Pending {
    bool truncate;   // a change of length rather than a write
    int64_t offset;  // where the write starts, or the new length
    Bytes bytes;
  };
  struct Inode {
    Bytes data;                    // what the process sees
    Bytes synced;                  // what an fsync made durable
    std::vector<Pending> pending;  // the changes since then, in order
  };
  using InodePtr = std::shared_ptr<Inode>;
  struct Open {
    InodePtr inode;
    bool writable;
  };
  enum class Step { Go, Skip, Fail };

  Step beginChange();
  void endChange();

  mutable std::mutex mutex_;
  std::map<std::string, InodePtr> names_;    // the names the process sees
  std::map<std::string, InodePtr> durable_;  // the names a directory fsync made durable
  std::set<std::string> dirs_;
  std::map<int, Open> fds_;
  int nextFd_ = 3;
  int points_ = 0;
  int stopAfter_ = 0;
  int failAt_ = 0;
  bool stopped_ = false;
  uint64_t total_ = 0;
  uint64_t available_ = 0;
  // The last write, to drop or garble it in a crash image.
  struct LastWrite {
    InodePtr inode;
    int64_t offset = 0;
    std::size_t count = 0;
    Bytes before;  // the inode's data before the write
  };
  std::optional<LastWrite> lastWrite_;
};
