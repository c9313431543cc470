// Files written whole: the bytes go to a temporary file beside the file,
// which takes the file's name only once all of them are written and
// fsynced, so the file is always there whole, the old one or the new one.
// For the text files the program exports; through storeIo(), so a test can
// put a simulated disk in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/store_io.h"

class WholeFile {
 public:
  // Makes the temporary file for `path` (a link's target when it is a
  // symbolic link), after removing those that writers now gone left there;
  // valid() says whether it could.
  explicit WholeFile(const std::string& path);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // A file not committed is dropped: its temporary file is removed and the
  // file at path stays as it was.
  ~WholeFile();

  bool valid() const { return file_.valid() && !failed_; }
  // Adds bytes at the end. False once a write has failed (every later call
  // too); the file at path is then never replaced.
  bool append(std::string_view bytes);
  // Writes what is held, fsyncs, renames the temporary file over path and
  // fsyncs the directory. 1 on success; 0 when anything failed (the file at
  // path as before, unless only the last directory fsync failed).
  int commit();

 private:
  bool flush();

  std::string path_;
  std::string temp_;
  FileHandle file_;
  std::string held_;  // bytes not written yet
  int64_t written_ = 0;
  bool failed_ = false;
  bool committed_ = false;
};
