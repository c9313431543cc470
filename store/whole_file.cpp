#include "store/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Bytes gathered before they are written.
constexpr std::size_t kChunk = 1 << 20;

// Why a name cannot take a whole file: 0 when it can (a regular file, or
// a name not yet taken).
int unfitFor(const std::string& path) {
  if (path.empty()) return ELOOP;  // links that go round or too deep
  if (path.back() == '/') return EISDIR;
  switch (storeIo().kind(path)) {
    case FileKind::None:
    case FileKind::Regular:
      return 0;
    case FileKind::Directory:
      return EISDIR;
    case FileKind::Other:
      return EINVAL;
  }
  return EINVAL;
}

}  // namespace

WholeFile::WholeFile(const std::string& path, Taken taken) : taken_(taken) {
  if (path.empty()) {
    refuse(ENOENT);
    return;
  }
  if (taken == Taken::Refuse) {
    // A link there (even one that leads nowhere) is a name taken.
    path_ = path;
    if (storeIo().kind(path) != FileKind::None || storeIo().resolveLinks(path) != path) {
      refuse(EEXIST);
      return;
    }
  } else {
    path_ = storeIo().resolveLinks(path);
    if (int why = unfitFor(path_)) {
      refuse(why);
      return;
    }
  }
  removeLeftovers(path_);
  temp_ = temporaryName(path_);
  file_ = FileHandle(storeIo().open(temp_, OpenMode::CreateNew));
  if (!file_.valid()) {
    fail(errno);
    temporaryDone(temp_);
    temp_.clear();
    return;
  }
  // A file replaced keeps its permissions.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(temp_.c_str(), st.st_mode & 07777);
  held_.reserve(kChunk);
}

WholeFile::~WholeFile() {
  if (committed_ || temp_.empty()) return;
  file_.reset();
  storeIo().unlink(temp_);
  temporaryDone(temp_);
}

void WholeFile::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  failed_ = true;
}

bool WholeFile::refuse(int error) {
  refused_ = true;
  fail(error);
  return false;
}

bool WholeFile::flush() {
  if (!valid()) return false;
  if (held_.empty()) return true;
  if (!writeFully(file_.get(), held_.data(), held_.size(), written_)) {
    fail(errno);
    return false;
  }
  written_ += static_cast<int64_t>(held_.size());
  held_.clear();
  return true;
}

bool WholeFile::append(std::string_view bytes) {
  if (!valid()) return false;
  if (held_.size() + bytes.size() > kChunk && !flush()) return false;
  if (bytes.size() >= kChunk) {
    if (!writeFully(file_.get(), bytes.data(), bytes.size(), written_)) {
      fail(errno);
      return false;
    }
    written_ += static_cast<int64_t>(bytes.size());
    return true;
  }
  held_.append(bytes);
  return true;
}

// The temporary file takes the name: over a regular file, or only while the
// name is free. The name is looked at again just before, so that a FIFO or
// a device put there meanwhile is not replaced either.
bool WholeFile::giveName() {
  if (taken_ == Taken::Replace) {
    if (int why = unfitFor(path_)) return refuse(why);
    if (storeIo().rename(temp_, path_) == 0) return true;
    fail(errno);
    return false;
  }
  if (storeIo().link(temp_, path_) == 0) {
    storeIo().unlink(temp_);
    return true;
  }
  int why = errno;
  if (why == EEXIST || storeIo().kind(path_) != FileKind::None) return refuse(EEXIST);
  // A file system without hard links: a rename, the name still free.
  if (storeIo().rename(temp_, path_) == 0) return true;
  fail(errno);
  return false;
}

int WholeFile::commit() {
  if (!flush()) return 0;
  bool ok = storeIo().fsync(file_.get()) == 0;
  if (!ok) fail(errno);
  if (file_.reset() != 0 && ok) {
    fail(errno);
    ok = false;
  }
  if (ok) ok = giveName();
  if (!ok) {
    storeIo().unlink(temp_);
    temporaryDone(temp_);
    temp_.clear();
    return 0;
  }
  committed_ = true;
  temporaryDone(temp_);
  if (storeIo().fsyncDir(directoryOf(path_)) != 0) {
    fail(errno);
    return 0;
  }
  return 1;
}

int replaceFile(const std::string& path, const void* data, std::size_t count) {
  WholeFile out(path);
  if (!out.append(std::string_view(static_cast<const char*>(data), count))) return 0;
  return out.commit();
}
