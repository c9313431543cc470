/*
 * Holds a disk in memory as two views: the names and bytes the process sees, and those that would
 * survive a crash. Paths and descriptors both lead to shared inodes, so a write through one is
 * seen through the others. A call that changes the disk checks its arguments, asks beginChange
 * whether to act, fail or pretend, does its work and then calls endChange. crashImage mixes the
 * two views with the pending changes and the last write. The mutex is not recursive, so a method
 * holding it must not call another that takes it.
 */
#include "tests/support/sim_io.h"

#include <algorithm>
#include <cstring>

SimIo::SimIo(const DiskImage& image, const std::set<std::string>& directories) : dirs_(directories) {
  for (const auto& [path, bytes] : image) {
    // One inode serves both name maps, and its data and synced bytes start equal with nothing
    // pending, so before the first change each crash mode gives back the starting image.
    auto inode = std::make_shared<Inode>(Inode{bytes, bytes, {}});
    names_[path] = inode;
    durable_[path] = inode;
    dirs_.insert(directoryOf(path));
  }
}

// Takes effect only in endChange, so setting a point that has already passed stops the process
// after the next change that succeeds, not at once. Zero means no stop.
void SimIo::stopAfter(int point) {
  std::lock_guard lock(mutex_);
  stopAfter_ = point;
}

void SimIo::failAt(int point) {
  std::lock_guard lock(mutex_);
  failAt_ = point;
}

int SimIo::points() const {
  std::lock_guard lock(mutex_);
  return points_;
}

bool SimIo::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

// Called with the mutex held before every change.
SimIo::Step SimIo::beginChange() {
  // A skipped change is not counted and leaves lastWrite_ alone, so the crash image stays that of
  // the moment of the stop.
  if (stopped_) return Step::Skip;
  ++points_;
  // Whatever the new change is, the former write is no longer the last one. After a write followed
  // by an fsync, for example, DropLast finds nothing to drop. A change that fails clears it too.
  lastWrite_.reset();
  if (points_ == failAt_) return Step::Fail;
  return Step::Go;
}

// Called with the mutex held after a change took effect.
void SimIo::endChange() {
  // Failed changes never get here. With stopAfter and failAt both 3, change 3 fails and the
  // process stops after change 4, which the >= catches.
  if (stopAfter_ > 0 && points_ >= stopAfter_) stopped_ = true;
}

DiskImage SimIo::image() const {
  std::lock_guard lock(mutex_);
  DiskImage out;
  for (const auto& [path, inode] : names_) out[path] = inode->data;
  return out;
}

DiskImage SimIo::crashImage(CrashMode mode) const {
  std::lock_guard lock(mutex_);
  bool partial = mode == CrashMode::OddWrites || mode == CrashMode::EvenWrites;
  bool durableNames = mode == CrashMode::DropUnsynced || mode == CrashMode::DropNames ||
                      mode == CrashMode::KeepLastOnly || partial;
  // A file created but not yet covered by fsyncDir is missing from durable_, and one unlinked or
  // renamed since then is still there under its old name.
  const auto& names = durableNames ? durable_ : names_;
  DiskImage out;
  for (const auto& [path, inode] : names) {
    // DropNames is absent here although it uses the durable names: it pairs old names with current
    // bytes.
    bool syncedOnly = mode == CrashMode::DropUnsynced || mode == CrashMode::KeepLastOnly || partial;
    Bytes data = syncedOnly ? inode->synced : inode->data;
    if (partial) {
      std::size_t first = mode == CrashMode::OddWrites ? 0 : 1;
      // Replays every second pending change over the synced bytes, in order. With "AAAA" synced,
      // then B written at 0, a truncation to 2 and C written at 3, OddWrites gives "BAAC" and
      // EvenWrites gives "AA". Truncations take a place in the count like writes.
      for (std::size_t i = first; i < inode->pending.size(); i += 2) {
        const Pending& p = inode->pending[i];
        std::size_t at = static_cast<std::size_t>(p.offset);
        if (p.truncate) {
          data.resize(at, 0);
          continue;
        }
        // The write that once lengthened the file may be among those left out, so the gap before
        // this one is filled with zeros.
        if (data.size() < at + p.bytes.size()) data.resize(at + p.bytes.size(), 0);
        std::copy(p.bytes.begin(), p.bytes.end(), data.begin() + static_cast<long>(at));
      }
    }
    // The bytes come from the current data, which still holds them unchanged because any later
    // change would have cleared lastWrite_. Comparing inodes rather than paths also covers files
    // with several names.
    if (mode == CrashMode::KeepLastOnly && lastWrite_ && lastWrite_->inode == inode) {
      std::size_t from = static_cast<std::size_t>(lastWrite_->offset);
      std::size_t to = std::min(from + lastWrite_->count, inode->data.size());
      if (data.size() < to) data.resize(to, 0);
      if (from < to)
        std::copy(inode->data.begin() + static_cast<long>(from), inode->data.begin() + static_cast<long>(to),
                  data.begin() + static_cast<long>(from));
    }
    if (lastWrite_ && lastWrite_->inode == inode) {
      if (mode == CrashMode::DropLast) {
        data = lastWrite_->before;
      } else if (mode == CrashMode::GarbleLast) {
        // The garbage depends only on the offset and the position within the write, so a failing
        // run can be repeated exactly.
        uint32_t x = 0x9E3779B9u ^ static_cast<uint32_t>(lastWrite_->offset);
        for (std::size_t i = 0; i < lastWrite_->count; ++i) {
          x = x * 1664525u + 1013904223u;
          std::size_t at = static_cast<std::size_t>(lastWrite_->offset) + i;
          if (at < data.size()) data[at] = static_cast<uint8_t>(x >> 24);
        }
      }
    }
    out[path] = std::move(data);
  }
  return out;
}

std::optional<Bytes> SimIo::file(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = names_.find(path);
  if (it == names_.end()) return std::nullopt;
  return it->second->data;
}

int SimIo::open(const std::string& path, OpenMode mode) {
  std::lock_guard lock(mutex_);
  auto it = names_.find(path);
  bool exists = it != names_.end();
  bool writable = mode != OpenMode::Read;
  // These two modes never create or empty a file, so opening is not a change and still works the
  // same after a stop.
  if (mode == OpenMode::Read || mode == OpenMode::ReadWrite) {
    if (!exists) return -1;
    fds_[nextFd_] = Open{it->second, writable};
    return nextFd_++;
  }
  if (mode == OpenMode::CreateNew && exists) return -1;
  if (!dirs_.count(directoryOf(path))) return -1;
  // Creating or emptying a file is a change.
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  InodePtr inode;
  // A new inode made here is not entered in names_, so it is reachable through the descriptor
  // alone.
  if (step == Step::Skip) {
    // The stopped process still gets a descriptor, but the disk is untouched.
    inode = exists ? it->second : std::make_shared<Inode>();
  } else if (exists) {
    inode = it->second;
    inode->data.clear();
    // The synced bytes stay as they were: until an fsync, a crash can bring the old content back.
    inode->pending.push_back(Pending{true, 0, {}});
  } else {
    inode = std::make_shared<Inode>();
    // The name goes into names_ only; it becomes durable with fsyncDir on its directory.
    names_[path] = inode;
  }
  if (step == Step::Go) endChange();
  fds_[nextFd_] = Open{inode, true};
  return nextFd_++;
}

int SimIo::close(int fd) {
  std::lock_guard lock(mutex_);
  return fds_.erase(fd) ? 0 : -1;
}

int64_t SimIo::pread(int fd, void* buffer, std::size_t count, int64_t offset) {
  std::lock_guard lock(mutex_);
  auto it = fds_.find(fd);
  if (it == fds_.end() || offset < 0) return -1;
  const Bytes& data = it->second.inode->data;
  if (static_cast<uint64_t>(offset) >= data.size()) return 0;
  // Reads stop at the end of the file: 4 bytes asked for at offset 8 of a 10-byte file give 2.
  std::size_t n = std::min(count, data.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, data.data() + offset, n);
  return static_cast<int64_t>(n);
}

int64_t SimIo::pwrite(int fd, const void* buffer, std::size_t count, int64_t offset) {
  std::lock_guard lock(mutex_);
  auto it = fds_.find(fd);
  if (it == fds_.end() || !it->second.writable || offset < 0) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  // Reports full success, so the stopped process runs on without noticing that nothing is stored.
  if (step == Step::Skip) return static_cast<int64_t>(count);
  Inode& inode = *it->second.inode;
  // Must come after beginChange, which clears lastWrite_, and before the resize, since it copies
  // the whole content as it was before the write.
  lastWrite_ = LastWrite{it->second.inode, offset, count, inode.data};
  std::size_t end = static_cast<std::size_t>(offset) + count;
  if (inode.data.size() < end) inode.data.resize(end, 0);
  if (count) std::memcpy(inode.data.data() + offset, buffer, count);
  const auto* p = static_cast<const uint8_t*>(buffer);
  inode.pending.push_back(Pending{false, offset, Bytes(p, p + count)});
  endChange();
  return static_cast<int64_t>(count);
}

int SimIo::fsync(int fd) {
  std::lock_guard lock(mutex_);
  auto it = fds_.find(fd);
  if (it == fds_.end()) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  if (step == Step::Skip) return 0;
  // Pending changes are replayed on top of synced, so both have to be updated together. The file's
  // name is not made durable by this.
  it->second.inode->synced = it->second.inode->data;
  it->second.inode->pending.clear();
  endChange();
  return 0;
}

int SimIo::ftruncate(int fd, int64_t length) {
  std::lock_guard lock(mutex_);
  auto it = fds_.find(fd);
  if (it == fds_.end() || !it->second.writable || length < 0) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  if (step == Step::Skip) return 0;
  it->second.inode->data.resize(static_cast<std::size_t>(length), 0);
  it->second.inode->pending.push_back(Pending{true, length, {}});
  endChange();
  return 0;
}

int SimIo::rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  auto it = names_.find(from);
  if (it == names_.end() || !dirs_.count(directoryOf(to))) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  if (step == Step::Skip) return 0;
  // Copied out first because erasing invalidates the iterator. A file already named `to` loses
  // that name, but its inode lives on while a descriptor or durable_ refers to it.
  InodePtr inode = it->second;
  names_.erase(it);
  names_[to] = inode;
  endChange();
  return 0;
}

int SimIo::link(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  auto it = names_.find(from);
  if (it == names_.end() || names_.count(to) || !dirs_.count(directoryOf(to))) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  if (step == Step::Skip) return 0;
  // Both names now share one inode, so data written or synced through either counts for both.
  names_[to] = it->second;
  endChange();
  return 0;
}

int SimIo::unlink(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = names_.find(path);
  if (it == names_.end()) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  if (step == Step::Skip) return 0;
  // Open descriptors keep the inode usable, and durable_ still lists the name until fsyncDir.
  names_.erase(it);
  endChange();
  return 0;
}

int SimIo::fsyncDir(const std::string& dir) {
  std::lock_guard lock(mutex_);
  if (!dirs_.count(dir)) return -1;
  Step step = beginChange();
  if (step == Step::Fail) return -1;
  if (step == Step::Skip) return 0;
  // Makes the durable names of this one directory match the visible ones: vanished names go first,
  // then current ones are added or pointed at their new inode. A rename across directories needs a
  // call for each. File data is not synced, so a file never fsynced survives DropUnsynced by name
  // but empty.
  for (auto it = durable_.begin(); it != durable_.end();) {
    if (directoryOf(it->first) == dir && !names_.count(it->first)) {
      it = durable_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [path, inode] : names_) {
    if (directoryOf(path) == dir) durable_[path] = inode;
  }
  endChange();
  return 0;
}

// The mode plays no part; a descriptor that is not open is the one way to fail.
int SimIo::lock(int fd, LockMode) {
  std::lock_guard lock(mutex_);
  return fds_.count(fd) ? 0 : -1;
}

// The simulated process is the only one: a lock is always free.
int SimIo::tryLock(int fd, LockMode mode) { return lock(fd, mode); }

int64_t SimIo::size(int fd) {
  std::lock_guard lock(mutex_);
  auto it = fds_.find(fd);
  if (it == fds_.end()) return -1;
  return static_cast<int64_t>(it->second.inode->data.size());
}

FileKind SimIo::kind(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (names_.count(path)) return FileKind::Regular;
  std::string p = path;
  // "/a/" is looked up as "/a", while the root keeps its slash.
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  if (dirs_.count(p)) return FileKind::Directory;
  return FileKind::None;
}

bool SimIo::sameFile(int fd, const std::string& path) {
  std::lock_guard lock(mutex_);
  auto f = fds_.find(fd);
  auto n = names_.find(path);
  // Compares inodes, so a descriptor stops matching its path once another file has been renamed
  // over it.
  return f != fds_.end() && n != names_.end() && f->second.inode == n->second;
}

std::string SimIo::resolveLinks(const std::string& path) { return path; }

std::vector<std::string> SimIo::list(const std::string& dir) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [path, inode] : names_) {
    // Cuts off the directory and its slash: "/a/x" in "/a" gives "x". The root already ends in the
    // slash, so there just 1 character goes. Names come out sorted, as the map keeps them.
    if (directoryOf(path) == dir) out.push_back(path.substr(dir == "/" ? 1 : dir.size() + 1));
  }
  return out;
}

void SimIo::setSpace(uint64_t total, uint64_t available) {
  std::lock_guard lock(mutex_);
  total_ = total;
  available_ = available;
}

int SimIo::space(const std::string& path, uint64_t* total, uint64_t* available) {
  std::lock_guard lock(mutex_);
  if (!names_.count(path) && !dirs_.count(path)) return -1;
  *total = total_;
  *available = available_;
  return 0;
}
