// The file operations the store makes on modules, their journals and the
// module list file. Every such access goes through storeIo(), so a test can
// put a simulated disk (sim_io.h) in place of the real one.
//
// Only regular files are opened: a FIFO, a device or a directory under a
// file's name is refused at once, and an open never waits for a peer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class OpenMode {
  Read,       // read only; the file must exist
  ReadWrite,  // read and write; the file must exist
  CreateNew,  // read and write; the file must not exist yet
  Replace,    // read and write; created when missing, emptied when present
};

enum class FileKind { None, Regular, Directory, Other };

enum class LockMode { Shared, Exclusive };

struct StoreIo {
  virtual ~StoreIo() = default;
  // A descriptor (0 or more), or -1 when the file cannot be opened or is
  // not a regular file.
  virtual int open(const std::string& path, OpenMode mode) = 0;
  virtual int close(int fd) = 0;
  // Bytes transferred (fewer at the end of the file), or -1 on error.
  virtual int64_t pread(int fd, void* buffer, std::size_t count, int64_t offset) = 0;
  virtual int64_t pwrite(int fd, const void* buffer, std::size_t count, int64_t offset) = 0;
  // These answer 0 on success and -1 on error.
  virtual int fsync(int fd) = 0;
  virtual int ftruncate(int fd, int64_t length) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // A second name for a file; fails when `to` exists already.
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  // Makes the names in a directory (creations, renames, removals) durable.
  virtual int fsyncDir(const std::string& dir) = 0;
  // Waits for an advisory lock on the whole file; released by close.
  virtual int lock(int fd, LockMode mode) = 0;
  // Takes the lock only when no other process holds a conflicting one.
  virtual int tryLock(int fd, LockMode mode) = 0;
  // The file's length, or -1 on error.
  virtual int64_t size(int fd) = 0;
  virtual FileKind kind(const std::string& path) = 0;
  // True when fd is open on the file that `path` names now.
  virtual bool sameFile(int fd, const std::string& path) = 0;
  // The path a symbolic link at `path` leads to, through every link on the
  // way (the last target need not exist); `path` itself when it is no
  // link. Empty when the links go round or too deep.
  virtual std::string resolveLinks(const std::string& path) = 0;
  // The names (without the folder) of the entries of a directory.
  virtual std::vector<std::string> list(const std::string& dir) = 0;
  // The total and available bytes of the file system that holds `path`; 0
  // on success, -1 when it cannot be asked.
  virtual int space(const std::string& path, uint64_t* total, uint64_t* available) = 0;

  // Maps the first `length` bytes of fd for reading: their address, or
  // nullptr when the file cannot be mapped (the caller then reads it). A
  // read of the mapping beyond the file's end (another program cut it
  // short meanwhile) raises SIGBUS.
  virtual const char* map(int fd, int64_t length) {
    (void)fd;
    (void)length;
    return nullptr;
  }
  // Unmaps a mapping map() gave.
  virtual void unmap(const char* at, int64_t length) {
    (void)at;
    (void)length;
  }
  // Gives back the memory of pages of a mapping (at page-aligned) that have
  // been read; the file's bytes stay, and a later read maps them again.
  virtual void release(const char* at, int64_t length) {
    (void)at;
    (void)length;
  }
};

// The file operations in use: the real ones unless a test has set others.
StoreIo& storeIo();
// Puts `io` in place (nullptr: the real file system again). Not for use
// while another thread works on files.
void setStoreIo(StoreIo* io);

// Reads up to count bytes at offset, going on after short transfers; the
// count read (less at the end of the file), or -1 on error.
int64_t readFully(int fd, void* buffer, std::size_t count, int64_t offset);
// Writes all count bytes at offset; 1 on success, 0 on error.
int writeFully(int fd, const void* buffer, std::size_t count, int64_t offset);

// The directory that holds path ("." for a bare name, "/" for the root).
std::string directoryOf(const std::string& path);

// A descriptor that closes itself.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  ~FileHandle() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor; 0 on success (or when there was none), -1 on error.
  int reset() {
    int rc = 0;
    if (fd_ >= 0) rc = storeIo().close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_ = -1;
};

// A new temporary name to write `path` under first:
// "<path>.tmp-<pid>-<serial>". It counts as a live writer's (removeLeftovers
// leaves it) until temporaryDone.
std::string temporaryName(const std::string& path);
// The temporary file of that name is renamed, linked or removed.
void temporaryDone(const std::string& temp);
// Removes the temporary files of whole-file writes of `path` (of either
// writer's pattern, "<path>.tmp-<pid>-..." ) whose writing process is gone;
// one of this process's own pid counts as gone unless this process is
// writing it now. The number removed.
int removeLeftovers(const std::string& path);
// The same for the temporary files of every file in the folder `dir`
// ("<name>.tmp-<pid>-..."), for the folders exports are written to.
int removeFolderLeftovers(const std::string& dir);

// What every program that uses the store does first: a write beyond the
// file-size limit fails with an error instead of ending the process.
void storeStartUp();
