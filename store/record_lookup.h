// Finding a record by its name in a module that is not the loaded one: the
// module's index and the record's slot read under one open of the file, so
// the two agree. Nothing here touches recIndex, FIXEDLEN, datFile or
// dataRecs; the caller decides what to keep.
#pragma once

#include <memory>
#include <string_view>

#include "store/module_format.h"
#include "store/record_store.h"

enum class Lookup {
  Found,       // the record is in out->record
  Unreadable,  // the module cannot be opened or read (also: missing)
  Damaged,     // its record length is beyond what a record can hold
  NoName,      // no record of the module has that name
  ShortSlot,   // the record's slot is not all there (out->record holds what is)
};

struct FoundRecord {
  ModuleIndex module;  // the module's index as readModuleIndex gives it
  int slot = -1;       // the record's slot and index entry
  DATA record;         // the record as stored
};

// Looks up the record named `name` (letter case aside, as record names
// compare) among the records of `file`.
Lookup findRecord(const char* file, std::string_view name, FoundRecord* out);

std::unique_ptr<FoundRecord> makeFoundRecord();
