/*
 * Loads a module's records into memory and plans their move to another encoding, leaving the file
 * untouched. readAllRecords supplies names and texts, convertRecords turns them into new records
 * plus two lists of faults, and describeFault words one entry of either list. Planning takes three
 * passes whose order matters: convert and cut each record, compare the cut names with the full
 * set, then append records for leftover text. The later passes find a record by its old position.
 */
#include "store/module_convert.h"

#include <cstring>
#include <memory>

#include "store/file_pieces.h"
#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/name_rules.h"

namespace {

bool taken(const std::vector<StoredRecord>& records, std::string_view name) {
  for (const StoredRecord& r : records)
    if (sameRecordName(r.name, name)) return true;
  return false;
}

// The name of the next record a text goes on in: the record's name with a
// blank and the first number from `*number` that no record has.
std::string nextPieceName(const std::vector<StoredRecord>& records, const std::string& name, int* number,
                          pm::TextEncoding to) {
  // *number is left at the value used, not past it. The caller must add the new record before
  // asking again, so that the next search finds that name taken and moves on.
  for (;; ++*number) {
    std::string piece = pieceName(name, *number, to);
    if (!taken(records, piece)) return piece;
  }
}

}  // namespace

bool readAllRecords(const std::string& path, unsigned* len, std::vector<StoredRecord>* out) {
  FileHandle f = openModule(path, ModuleUse::Read);
  if (!f.valid()) return false;
  auto m = std::make_unique<Module>();
  m->datFile = path;
  if (readIndexFrom(f.get(), m.get()) != IndexRead::Loaded) return false;
  *len = m->FIXEDLEN;
  auto rec = std::make_unique<DATA>();
  int n = countRecords(m->recIndex);
  // From here on a failing slot leaves *out with just the records before it; the earlier failures
  // leave it as it was.
  out->clear();
  for (int k = 0; k < n; ++k) {
    std::memset(rec.get(), 0, sizeof(DATA));
    if (!readSlot(f.get(), m->FIXEDLEN, k, rec.get())) return false;
    out->push_back(
        {std::string(fixedView(m->recIndex[k].recName)), std::string(fixedView(rec->noteText, m->FIXEDLEN))});
  }
  return true;
}

ModuleConversion convertRecords(const std::vector<StoredRecord>& from, pm::TextEncoding fromEncoding,
                                pm::TextEncoding to, unsigned len) {
  ModuleConversion out;
  // One byte of the slot is kept for the terminator: a length of 30000 gives 29999 bytes of text.
  // The test for 0 keeps the unsigned subtraction from wrapping.
  const std::size_t most = len > 0 ? len - 1 : 0;
  std::vector<std::string> overflow(from.size());  // the text past the first piece, when any
  std::vector<bool> cut(from.size());              // the name was cut to its 39 bytes
  for (std::size_t k = 0; k < from.size(); ++k) {
    const StoredRecord& r = from[k];
    ConversionFault fault{};
    fault.record = static_cast<int>(k);
    fault.name = pm::toUtf8(r.name, fromEncoding);
    StoredRecord converted;
    pm::Unstorable bad;
    if (!pm::convertText(r.name, fromEncoding, to, converted.name, &bad)) {
      fault.what = ConversionFault::What::NameChar;
      fault.ch = bad.ch;
      out.refusals.push_back(fault);
    }
    // The text goes by way of UTF-8 because the offsets of unstorable characters, and the line and
    // column worked out from them, refer to that form.
    std::string utf8 = pm::toUtf8(r.text, fromEncoding);
    if (!pm::fromUtf8(utf8, to, converted.text)) {
      for (const pm::Unstorable& u : pm::unstorableChars(utf8, to)) {
        pm::LineColumn at = pm::lineColumnOf(utf8, u.offset);
        ConversionFault f = fault;
        f.what = ConversionFault::What::TextChar;
        f.ch = u.ch;
        f.line = at.line;
        f.column = at.column;
        out.refusals.push_back(f);
      }
    }
    if (converted.name.size() > static_cast<std::size_t>(MAXNAMELEN)) {
      ConversionFault f = fault;
      f.what = ConversionFault::What::NameTooLong;
      f.bytes = converted.name.size();
      out.changes.push_back(f);
      // The cut falls between characters: twenty two-byte letters take 40 bytes and shrink to 38,
      // as 39 would split the last one.
      converted.name.resize(pm::fitPrefix(converted.name, MAXNAMELEN, to));
      cut[k] = true;
    }
    if (converted.text.size() > most) {
      ConversionFault f = fault;
      f.what = ConversionFault::What::TextTooLong;
      f.bytes = converted.text.size();
      out.changes.push_back(f);
      std::vector<FilePiece> pieces = cutIntoPieces(converted.text, len, to);
      overflow[k] = converted.text.substr(pieces.front().size);
      converted.text.resize(pieces.front().size);
    }
    // Added even after a refusal, so that out.records[k] still answers to from[k] in the loops
    // below.
    out.records.push_back(std::move(converted));
  }
  // A name cut to its 39 bytes may have become another record's.
  for (std::size_t k = 0; k < out.records.size(); ++k) {
    if (!cut[k]) continue;
    // Two cut names that now match are both reported; against an uncut name only the cut one is.
    // The break keeps it to one refusal a record.
    for (std::size_t j = 0; j < out.records.size(); ++j) {
      if (j == k || !sameRecordName(out.records[j].name, out.records[k].name)) continue;
      ConversionFault f{};
      f.what = ConversionFault::What::NameTaken;
      f.record = static_cast<int>(k);
      f.name = pm::toUtf8(from[k].name, fromEncoding);
      out.refusals.push_back(f);
      break;
    }
  }
  for (std::size_t k = 0; k < from.size(); ++k) {
    if (overflow[k].empty()) continue;
    // Numbering starts afresh at 2 for each record. With "Log" and "Log 2" present, two further
    // pieces of "Log" become "Log 3" and "Log 4".
    int number = 2;
    for (const FilePiece& p : cutIntoPieces(overflow[k], len, to)) {
      StoredRecord piece{nextPieceName(out.records, out.records[k].name, &number, to),
                         overflow[k].substr(p.offset, p.size)};
      out.records.push_back(std::move(piece));
      ++out.added;
    }
  }
  // 998 records with three added pieces make 1001 and set this; the records stay in the result all
  // the same.
  out.tooMany = out.records.size() > static_cast<std::size_t>(MAXRECS);
  return out;
}

std::string describeFault(const ConversionFault& fault, pm::TextEncoding to, unsigned len) {
  std::string line = "\"" + fault.name + "\": ";
  std::string encoding = pm::encodingLabel(to);
  switch (fault.what) {
    case ConversionFault::What::NameChar:
      return line + "its name holds " + pm::describeChar(fault.ch) + ", which " + encoding + " cannot store";
    case ConversionFault::What::TextChar:
      return line + "its text holds " + pm::describeChar(fault.ch) + " at line " +
             std::to_string(fault.line) + ", column " + std::to_string(fault.column) + ", which " + encoding +
             " cannot store";
    case ConversionFault::What::NameTooLong:
      return line + "its name takes " + std::to_string(fault.bytes) + " bytes in " + encoding +
             " and is cut to " + std::to_string(MAXNAMELEN);
    case ConversionFault::What::NameTaken:
      return line + "its name, cut to " + std::to_string(MAXNAMELEN) + " bytes in " + encoding +
             ", is another record's";
    case ConversionFault::What::TextTooLong:
      return line + "its text takes " + std::to_string(fault.bytes) + " bytes in " + encoding +
             ", more than the " + std::to_string(len > 0 ? len - 1 : 0) +
             " its slot holds; the rest goes on in new records";
  }
  return line;
}
