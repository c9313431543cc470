/*
 * Finds the kept versions of records and words them for listings. A caller first loads the history
 * with loadHistory, then asks for one record or for all of them. Both lookups treat a record still
 * in the module and a removed one differently: only the latter has its removal set. The results
 * point to versions obtained from the History, so keep that object alive and unchanged while they
 * are in use.
 */
#include "qnb/versions.h"

#include <ctime>

#include "store/fixed_string.h"
#include "store/name_rules.h"

namespace qnbcli {

int loadHistory(const Command& command, const std::string& module, History* h) {
  switch (readHistory(module, h)) {
    case HistoryState::Missing:
    case HistoryState::Sound:
      return kOk;
    case HistoryState::Damaged:
      break;
  }
  // Only a damaged history gets here; readHistory has left the reason in h->problem.
  return fail(command.name, quoted(historyPath(module)) + ": the history is damaged: " + h->problem +
                                " (qnb check tells more, qnb repair mends it)");
}

bool findRecordVersions(const Module& m, const History& h, std::string_view name, pm::TextEncoding encoding,
                        bool removedOnly, RecordVersions* out) {
  // With removedOnly the index is not searched at all, so a removed record is found even while a
  // present one has its name.
  int k = removedOnly ? -1 : findRecordName(m.recIndex, countRecords(m.recIndex), name);
  if (k >= 0) {
    // The spelling comes from the index, not from the caller, because the lookup takes the letters
    // A to Z in either case.
    out->record = std::string(fixedView(m.recIndex[k].recName));
    out->removal = nullptr;
    out->versions = recordVersions(h, out->record, encoding);
    return true;
  }
  const KeptVersion* removal = removedRecordNamed(h, name, encoding);
  if (!removal) return false;
  out->record = removal->name;
  out->removal = removal;
  out->versions = removedVersions(h, *removal);
  return true;
}

std::vector<RecordVersions> allRecordVersions(const Module& m, const History& h, pm::TextEncoding encoding) {
  std::vector<RecordVersions> out;
  for (int k : mainListOrder(m)) {
    RecordVersions r;
    r.record = std::string(fixedView(m.recIndex[k].recName));
    r.versions = recordVersions(h, r.record, encoding);
    // A present record without kept versions is left out; a removed one is listed regardless.
    if (!r.versions.empty()) out.push_back(std::move(r));
  }
  for (const KeptVersion* removal : removedRecords(h)) {
    out.push_back(RecordVersions{removal->name, removal, removedVersions(h, *removal)});
  }
  return out;
}

std::string versionTime(int64_t time, bool iso) {
  std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "?";
  char text[32];
  // Even the longest year an int can give, sign included, makes 26 characters and the NUL, so 32
  // bytes suffice.
  std::strftime(text, sizeof text, iso ? "%Y-%m-%dT%H:%M:%S" : "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

const char* versionHow(const KeptVersion& v) {
  switch (v.kind) {
    case VersionKind::Deleted:
      return "deleted";
    case VersionKind::Moved:
      return "moved";
    case VersionKind::Replaced:
      break;
  }
  // The names are compared byte for byte, so a change from "notes" to "Notes" counts as renamed.
  return v.successor == v.name ? "saved" : "renamed";
}

std::string firstLine(std::string_view text) {
  constexpr std::size_t kMost = 60;
  std::size_t end = text.find_first_of("\r\n");
  std::string_view line = text.substr(0, end);
  if (line.size() > kMost) {
    // Steps back while the first byte left out is a UTF-8 continuation byte. If a two-byte
    // character starts at offset 59, line[60] is its second byte, so the cut moves to 59 and the
    // character is dropped whole.
    std::size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line = line.substr(0, cut);
  }
  std::string out(line);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

}  // namespace qnbcli
