// Files written whole: the bytes go to a temporary file beside the file,
// which takes the file's name only once all of them are written and
// fsynced, so the file is always there whole, the old one or the new one.
// Every file the program and qnb write whole goes through here (the module
// list, the kept list, new modules, exports, repaired modules); through
// storeIo(), so a test can put a simulated disk in place.
//
// Only a regular file or a name not yet taken is ever replaced so. A name
// under which there is anything else (a FIFO, a device, a socket, a
// folder, or a symbolic link that leads to one) is refused before anything
// is written, and nothing outside the file is touched. A link to a regular
// file (or to a name not yet taken) is written through: the file it leads
// to is replaced, in that file's folder, and the link stays, as an editor
// saving a linked file does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/store_io.h"

// Whether the file written may take a name that is already taken.
enum class Taken {
  Replace,  // a regular file there is replaced
  Refuse,   // the name must be free, also at the moment it is taken
};

class WholeFile {
 public:
  // Makes the temporary file for `path`, after removing those that writers
  // now gone left there; valid() says whether it could, refused() whether
  // the name is none a whole file may be written to.
  explicit WholeFile(const std::string& path, Taken taken = Taken::Replace);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // A file not committed is dropped: its temporary file is removed and the
  // file at path stays as it was.
  ~WholeFile();

  bool valid() const { return file_.valid() && !failed_; }
  // True when the name was refused (see above), or with Taken::Refuse when
  // it is taken; nothing was written then.
  bool refused() const { return refused_; }
  // The errno of the first failure, 0 while there was none.
  int error() const { return error_; }
  // Adds bytes at the end. False once a write has failed (every later call
  // too); the file at path is then never replaced.
  bool append(std::string_view bytes);
  // Writes what is held, fsyncs, gives the temporary file the name and
  // fsyncs the directory. 1 on success; 0 when anything failed (the file at
  // path as before, unless only the last directory fsync failed).
  int commit();

 private:
  bool flush();
  void fail(int error);
  bool refuse(int error);
  bool giveName();

  std::string path_;  // the file written: a link's target
  std::string temp_;
  Taken taken_;
  FileHandle file_;
  std::string held_;  // bytes not written yet
  int64_t written_ = 0;
  bool failed_ = false;
  bool refused_ = false;
  bool committed_ = false;
  int error_ = 0;
};

// Replaces the file at path by `count` bytes as a whole, as WholeFile does.
// 1 on success, 0 on failure: the old file unchanged, or (when only the
// last directory fsync failed) the new file in place but not sure to
// survive a crash.
int replaceFile(const std::string& path, const void* data, std::size_t count);
