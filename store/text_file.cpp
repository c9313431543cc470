/*
 * Reads the front of a regular file into a string and reports failure through errno. readFileStart
 * asks readTextFile for one byte more than wanted, to learn whether the file goes on.
 */
#include "store/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool readTextFile(const char* path, std::size_t most, std::string* bytes) {
  bytes->clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before fstat could turn it
  // down.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  int error = errno;
  if (ok && !S_ISREG(st.st_mode)) {
    ok = false;
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (ok) {
    bytes->resize(std::min<std::size_t>(most, static_cast<std::size_t>(st.st_size)));
    std::size_t got = 0;
    while (got < bytes->size()) {
      ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false;
        error = errno;
      }
      // Zero means the file ended before the size fstat gave; the bytes got so far still count as
      // success.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes->resize(got);
  }
  ::close(fd);
  if (!ok) bytes->clear();
  errno = ok ? 0 : error;
  return ok;
}

bool readFileStart(const char* path, std::size_t most, std::string* bytes, FileBytes* have) {
  // With most 10, 11 bytes read mean Start, 10 mean Whole.
  std::size_t more = most + 1 > most ? most + 1 : most;
  if (!readTextFile(path, more, bytes)) return false;
  *have = FileBytes::Whole;
  if (bytes->size() > most) {
    bytes->resize(most);
    *have = FileBytes::Start;
  }
  return true;
}
