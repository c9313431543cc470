// What can be wrong with a module, and what can be saved from one: the
// bounds every reader of the store enforces and the invariants every change
// keeps, applied to a module's bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/pm_text.h"
#include "qnb/cli.h"
#include "qnb/image.h"

namespace qnbcli {

// One line per fault of the module, in file order; empty when it is sound.
// A sound journal is reported and the module examined as rolled back.
std::vector<std::string> findProblems(const ModuleImage& image);

struct SavedRecord {
  std::string name;
  std::string text;
};

struct Salvage {
  unsigned len = MAXTEXT;            // record length of the new module
  std::vector<SavedRecord> records;  // in index order
  int named = 0;                     // records the damaged module names
  int lost = 0;                      // of those, the ones not saved
  std::vector<std::string> notes;    // what was lost or changed, one line each
};

// The records that can be read from the module (rolled back first when a
// sound journal lies beside it), made consistent: names unique and
// terminated, texts terminated within the record length.
Salvage salvageModule(const ModuleImage& image);

// The bytes of a sound module holding `salvage`.
std::vector<char> moduleBytes(const Salvage& salvage);

// The records the module's index names: the entries before the first
// empty name.
int recordCount(const ModuleImage& image);

// Those records as the program reads them once a sound journal is rolled
// back: each name as its index entry holds it, each text up to its first
// NUL within the record length.
std::vector<SavedRecord> readRecords(const ModuleImage& image);

// The record length of a module: the stored one when the readers take it,
// else the one its slots fit best. *stored is false in the second case.
unsigned recordLength(const ModuleImage& image, bool* stored);

// The encoding of records read from a module: --encoding when given, else
// the one the program keeps for the module, else UTF-8 when every name and
// text is, else the legacy code page. Opens nothing, so a damaged module and
// its journal stay as they are.
pm::TextEncoding encodingOfRecords(const Parsed& args, const std::string& module,
                                   const std::vector<SavedRecord>& records);

}  // namespace qnbcli
