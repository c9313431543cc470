// Reading records of a module by slot, each checked against the name the
// reader expects there: the module's index and the records' slots read
// under one open of the file, so they agree. The caller decides what to
// keep.
#pragma once

#include <memory>
#include <string_view>

#include "store/module_format.h"
#include "store/record_store.h"
#include "store/store_io.h"

enum class Lookup {
  Found,       // the record was read
  Unreadable,  // the module cannot be opened or read (also: missing)
  Damaged,     // its record length is beyond what a record can hold
  NoName,      // the slot holds no record of that name (any longer)
  ShortSlot,   // the record's slot is not all there (what is there was read)
};

// One module open for reading (its shared lock held) and its index.
class RecordReader {
 public:
  RecordReader();
  ~RecordReader();
  // Opens `file` and reads its index; Found when both worked. A module
  // open before is let go of first.
  Lookup open(const char* file);
  // The record of slot `slot` into *out, when the index names it `name`
  // (letter case aside, as record names compare); the module must be open.
  Lookup at(int slot, std::string_view name, DATA* out);
  const Module& module() const { return *module_; }
  bool isOpen() const { return file_.valid(); }

 private:
  FileHandle file_;
  std::unique_ptr<Module> module_;
};

struct FoundRecord {
  Module module;  // the module as readModuleIndex gives it
  int slot = -1;  // the record's slot and index entry
  DATA record;    // the record as stored
};

// Reads the record of slot `slot` of `file` when it is named `name`.
Lookup findRecordAt(const char* file, int slot, std::string_view name, FoundRecord* out);

// Reads the record named `name` from `file`: from slot `slot` when that
// still holds it, else from wherever the index has it now (another program
// changed the module). NoName when no record has the name any longer.
Lookup findRecordNamed(const char* file, int slot, std::string_view name, FoundRecord* out);

std::unique_ptr<FoundRecord> makeFoundRecord();
