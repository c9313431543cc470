// Merging another module's records into a module, record by record, as a
// conflict copy is merged back into its module, and the comparison both the
// merge and `qnb diff` rest on. Nothing here shows a window: the plan says
// what would happen, the caller shows it and asks, and the merge itself is
// one journalled change of the module (record_changes.h). The other module
// is only read, never changed: not even an interrupted change of it is
// rolled back.
//
// The rules, with names compared as record names compare (A to Z without
// regard to case) and texts byte for byte:
//   * a record with the same name and text in both is kept once;
//   * a record of the module only is kept as it is;
//   * a record of the other only is added under its name;
//   * a name with different texts keeps both: the other's is added as
//     "NAME (2)" (or " (3)" ... by sideName), unless a record of that
//     family already holds its text (the copy was merged before);
//   * the other's records are taken in its index order; one that does not
//     fit (no slot left of the 1000, a text longer than the module's
//     records hold, a name longer than 39 bytes in the module's encoding)
//     is left out and named;
//   * the other's text is converted into the module's encoding; a
//     character the module cannot store refuses the merge as a whole.
#pragma once

#include <string>
#include <vector>

#include "platform/pm_text.h"
#include "store/record_store.h"

// A name as one of the two modules has it.
enum class Difference {
  Same,          // in both, with the same text
  OnlyInModule,  // in the module only
  OnlyInOther,   // in the other only
  TextsDiffer,   // in both, with different texts
};

struct DiffEntry {
  Difference kind;
  std::string name;  // UTF-8, for people to read
};

// A record of the other that the merge adds.
struct MergeAddition {
  std::string otherName;  // its name in the other (UTF-8)
  std::string name;       // the name it gets, in the module's encoding
  std::string text;       // its text, in the module's encoding
};

enum class LeftOutReason {
  NoSlot,       // the module would hold more than 1000 records
  TextTooLong,  // the text is longer than the module's records hold
  NameTooLong,  // the name takes more than 39 bytes in the module's encoding
};

struct LeftOutRecord {
  std::string name;  // its name in the other (UTF-8)
  LeftOutReason reason;
  size_t excess = 0;  // TextTooLong: bytes beyond what a record holds
};

// A character of the other that the module's encoding cannot store.
struct UnstorableCharacter {
  std::string name;  // the record's name in the other (UTF-8)
  char32_t ch;
};

struct MergePlan {
  std::string other;  // the other module's path
  pm::TextEncoding otherEncoding = pm::TextEncoding::Utf8;
  int moduleRecords = 0;  // the module's records before
  int otherRecords = 0;
  std::vector<DiffEntry> diff;                  // every name of both, in the main list's order
  std::vector<MergeAddition> added;             // in the other's index order
  std::vector<LeftOutRecord> leftOut;           // in the other's index order
  std::vector<UnstorableCharacter> unstorable;  // a merge with any is refused

  int count(Difference kind) const;
  // The module's records after the merge.
  int recordsAfter() const { return moduleRecords + static_cast<int>(added.size()); }
};

enum class MergeRead {
  Planned,           // *plan holds what the merge would do
  ModuleUnreadable,  // the module cannot be opened or read
  ModuleDamaged,     // its record length is above 30000, or a slot is cut short
  OtherUnreadable,
  OtherDamaged,
  OtherHasJournal,  // an interrupted change of the other waits to be rolled back
  SameFile,         // the other is the module itself (by any name)
};

// Reads m's module afresh (its index into m, which a merge is then checked
// against, its encoding kept) and the module `other`, whose text is in
// `otherEncoding`, and plans the merge of the other into m.
MergeRead planMerge(Module& m, const std::string& other, pm::TextEncoding otherEncoding, MergePlan* plan);

// Adds the plan's records to m's module as one journalled change. 1 when
// they are on disk (or there was nothing to add); 0 when the plan names an
// unstorable character, or the change was refused or failed (m.refusal
// says why: IndexChanged when the module changed since it was planned,
// which then calls for a new plan).
int applyMerge(Module& m, const MergePlan& plan);
