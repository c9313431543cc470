// A module's records in another encoding: what each becomes, which
// characters the new encoding cannot store, and which names and texts no
// longer fit their 39 bytes or their slot. Nothing here writes a file; the
// program's convert command and `qnb convert` both plan with it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pm_text.h"

// A record as a module holds it.
struct StoredRecord {
  std::string name;
  std::string text;
};

// The records of the module `path` in index order (names from the index,
// texts from their slots up to the terminator) and its record length.
// False when it cannot be read whole.
bool readAllRecords(const std::string& path, unsigned* len, std::vector<StoredRecord>* out);

struct ConversionFault {
  enum class What {
    NameChar,     // the name holds a character the new encoding cannot store
    TextChar,     // the text does (at line, column)
    NameTooLong,  // the name takes more than 39 bytes: it is cut at a character
    NameTaken,    // ... and the cut name is another record's
    TextTooLong,  // the text takes more than the slot holds: it goes on in new records
  };
  What what;
  int record = 0;        // its index entry
  std::string name;      // its name, UTF-8
  char32_t ch = 0;       // NameChar, TextChar
  std::size_t line = 0;  // TextChar
  std::size_t column = 0;
  std::size_t bytes = 0;  // NameTooLong, TextTooLong: the bytes it takes converted
};

struct ModuleConversion {
  std::vector<StoredRecord> records;      // in the new encoding; records made for
                                          // texts that go on follow the others
  std::vector<ConversionFault> refusals;  // NameChar, TextChar, NameTaken: no conversion
  std::vector<ConversionFault> changes;   // NameTooLong, TextTooLong: what the user agrees to
  int added = 0;                          // records made for the texts that go on
  bool tooMany = false;                   // ... and they do not fit the 1000 records
  bool possible() const { return refusals.empty() && !tooMany; }
};

// The records `from` (in `fromEncoding`) in `to`, for slots of record
// length len. A text that no longer fits is cut as a file import cuts
// one: its first piece stays in the record, the others become records
// named after it with a blank and their number from 2 (the next free one).
ModuleConversion convertRecords(const std::vector<StoredRecord>& from, pm::TextEncoding fromEncoding,
                                pm::TextEncoding to, unsigned len);

// One line for a fault, as the user reads it: the record's name in double
// quotes and what is wrong, in the words of the encoding `to`.
std::string describeFault(const ConversionFault& fault, pm::TextEncoding to, unsigned len);
