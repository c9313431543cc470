#include "store/record_lookup.h"

#include <cstring>
#include <string>

#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/name_rules.h"

RecordReader::RecordReader() : module_(std::make_unique<Module>()) {}

RecordReader::~RecordReader() = default;

Lookup RecordReader::open(const char* file) {
  file_ = FileHandle();
  module_->datFile = file;
  module_->FIXEDLEN = 0;
  if (storeIo().kind(module_->datFile) == FileKind::None) return Lookup::Unreadable;
  FileHandle f = openModule(module_->datFile, ModuleUse::Read);
  if (!f.valid()) return Lookup::Unreadable;
  IndexRead read = readIndexFrom(f.get(), module_.get());
  if (read == IndexRead::Damaged) return Lookup::Damaged;
  if (read != IndexRead::Loaded) return Lookup::Unreadable;
  file_ = std::move(f);
  return Lookup::Found;
}

Lookup RecordReader::at(int slot, std::string_view name, DATA* out) {
  if (!file_.valid()) return Lookup::Unreadable;
  if (slot < 0 || slot >= countRecords(module_->recIndex) ||
      !sameRecordName(fixedView(module_->recIndex[slot].recName), name))
    return Lookup::NoName;
  std::memset(out, 0, sizeof *out);
  return readSlot(file_.get(), module_->FIXEDLEN, slot, out) ? Lookup::Found : Lookup::ShortSlot;
}

namespace {

enum class Where { InSlot, Anywhere };

// The record named `name` of `file`: in slot `slot`, or (Anywhere) where
// the index names it when that slot no longer holds it.
Lookup findRecord(const char* file, int slot, std::string_view name, Where where, FoundRecord* out) {
  RecordReader reader;
  out->slot = -1;
  Lookup opened = reader.open(file);
  out->module = reader.module();
  if (opened != Lookup::Found) return opened;
  const DAT* index = reader.module().recIndex;
  int n = countRecords(index);
  bool inSlot = slot >= 0 && slot < n && sameRecordName(fixedView(index[slot].recName), name);
  if (where == Where::Anywhere && !inSlot) {
    slot = findRecordName(index, n, name);
    if (slot < 0) return Lookup::NoName;
  }
  Lookup read = reader.at(slot, name, &out->record);
  if (read == Lookup::Found || read == Lookup::ShortSlot) out->slot = slot;
  return read;
}

}  // namespace

Lookup findRecordAt(const char* file, int slot, std::string_view name, FoundRecord* out) {
  return findRecord(file, slot, name, Where::InSlot, out);
}

Lookup findRecordNamed(const char* file, int slot, std::string_view name, FoundRecord* out) {
  return findRecord(file, slot, name, Where::Anywhere, out);
}

std::unique_ptr<FoundRecord> makeFoundRecord() { return std::make_unique<FoundRecord>(); }
