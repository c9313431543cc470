#include "store/record_lookup.h"

#include <cstring>
#include <string>

#include "store/module_access.h"
#include "store/name_rules.h"

Lookup findRecord(const char* file, std::string_view name, FoundRecord* out) {
  out->slot = -1;
  out->module.file = file;
  out->module.len = 0;
  if (storeIo().kind(out->module.file) == FileKind::None) return Lookup::Unreadable;
  FileHandle f = openModule(out->module.file, ModuleUse::Read);
  if (!f.valid()) return Lookup::Unreadable;
  IndexRead read = readIndexFrom(f.get(), &out->module);
  if (read == IndexRead::Damaged) return Lookup::Damaged;
  if (read != IndexRead::Loaded) return Lookup::Unreadable;
  int k = findRecordName(out->module.index, countRecords(out->module.index), name);
  if (k < 0) return Lookup::NoName;
  out->slot = k;
  std::memset(&out->record, 0, sizeof out->record);
  return readSlot(f.get(), out->module.len, k, &out->record) ? Lookup::Found : Lookup::ShortSlot;
}

std::unique_ptr<FoundRecord> makeFoundRecord() { return std::make_unique<FoundRecord>(); }
