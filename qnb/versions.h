// What qnb history and qnb restore share: a module's history read, the
// kept versions of one record found by its name, and how a version is
// shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qnb/commands.h"
#include "store/history.h"

namespace qnbcli {

// Reads the history beside `module` into *h (Missing reads as empty). kOk,
// or kError after telling why (a damaged history).
int loadHistory(const Command& command, const std::string& module, History* h);

// The kept versions of one record, newest first.
struct RecordVersions {
  std::string record;                    // the record's name: now, or when it was removed
  const KeptVersion* removal = nullptr;  // the removal, when it is no longer in the module
  std::vector<const KeptVersion*> versions;
};

// The versions of the record of m named `name` (bytes in `encoding`, the
// module's), or (when m has none of that name, or `removedOnly`) of the
// newest removed record of that name not brought back. False when there
// is neither.
bool findRecordVersions(const Module& m, const History& h, std::string_view name, pm::TextEncoding encoding,
                        bool removedOnly, RecordVersions* out);

// Every record with kept versions: those of the module (in the main list's
// order), then the removed ones, newest first.
std::vector<RecordVersions> allRecordVersions(const Module& m, const History& h, pm::TextEncoding encoding);

// A version's moment in local time: "2024-03-05 14:30:00", or with `iso`
// "2024-03-05T14:30:00".
std::string versionTime(int64_t time, bool iso = false);

// How the version ended: "saved" (over), "renamed", "deleted" or "moved".
const char* versionHow(const KeptVersion& v);

// The first line of a text for a listing: up to its first line end, at
// most 60 bytes (never cutting a UTF-8 character), control characters as
// spaces.
std::string firstLine(std::string_view text);

}  // namespace qnbcli
