#include "store/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before they are written.
constexpr std::size_t kChunk = 1 << 20;

}  // namespace

WholeFile::WholeFile(const std::string& path) {
  // A link is written through: its target is replaced and the link stays.
  path_ = path.empty() ? path : storeIo().resolveLinks(path);
  if (path_.empty() || path_.back() == '/' || storeIo().kind(path_) == FileKind::Directory) {
    failed_ = true;
    return;
  }
  removeLeftovers(path_);
  temp_ = temporaryName(path_);
  file_ = FileHandle(storeIo().open(temp_, OpenMode::CreateNew));
  if (!file_.valid()) return;
  // A file replaced keeps its permissions.
  struct stat st{};
  if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::chmod(temp_.c_str(), st.st_mode & 07777);
  held_.reserve(kChunk);
}

WholeFile::~WholeFile() {
  if (committed_ || temp_.empty()) return;
  bool made = file_.valid();
  file_.reset();
  if (made) storeIo().unlink(temp_);
}

bool WholeFile::flush() {
  if (!valid()) return false;
  if (held_.empty()) return true;
  if (!writeFully(file_.get(), held_.data(), held_.size(), written_)) {
    failed_ = true;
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
      failed_ = true;
      return false;
    }
    written_ += static_cast<int64_t>(bytes.size());
    return true;
  }
  held_.append(bytes);
  return true;
}

int WholeFile::commit() {
  if (!flush()) return 0;
  bool ok = storeIo().fsync(file_.get()) == 0;
  if (file_.reset() != 0) ok = false;
  if (ok) ok = storeIo().rename(temp_, path_) == 0;
  if (!ok) {
    failed_ = true;
    storeIo().unlink(temp_);
    temp_.clear();
    return 0;
  }
  committed_ = true;
  return storeIo().fsyncDir(directoryOf(path_)) == 0 ? 1 : 0;
}
