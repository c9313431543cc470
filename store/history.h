// A module's history: the old versions of its records, kept beside the
// module in "<module>-history" so that an overwritten or removed record can
// be brought back.
//
// Every change that replaces a record's text or name or removes the record
// keeps the old record there first, in the same journalled change (the
// history is the change's companion, journal.h): after a crash the module
// and its history are both as before or both as after. The history is
// read and changed only under the module's lock.
//
// The file: a header of 64 bytes, a table of `capacity` entries of 192
// bytes, then one text slot of `textLength` bytes per entry (entry i's at
// 64 + capacity * 192 + i * textLength). All integers are little-endian.
// The file ends after the slot of the last entry used (the header alone
// until the first version); what lies beyond reads as zero.
//
//   header  0  magic (16): "QH" FF 7F "QuilletHist1"; read as a module's
//              index entry its record length is 32767, so every module
//              reader refuses the file as a module
//          16  textLength u32 (1 to 30000)    20  capacity u32
//          24  used u32 (entries at or after it are free)
//          28  keep u32 (versions kept of each record; 0 keeps none)
//          32  limit u64 (bytes the file may take)
//          40  nextSeq u64 (the order of keeping)
//          48  0 (8)    56  checksum u64 of bytes 0 to 55
//   entry   0  kind u8 (0 free, VersionKind)   1  encoding u8 (0 not
//              known, else 1 + pm::TextEncoding)   2  0 (2)   4  length u32
//           8  seq u64    16  time i64 (seconds since 1970, UTC)
//          24  restoredSeq u64    32  text checksum u64
//          40  name (40)    80  successor (40)    120  restoredAs (40)
//         160  textLength u32, capacity u32, keep u32, 0 (4), limit u64:
//              the header's, so that a lost header can be rebuilt
//         184  checksum u64 of bytes 0 to 183
//
// A version keeps the encoding its bytes were in (the module's when it was
// kept), so that it is shown and brought back as the same characters after
// the module was converted to another encoding.
//
// Which versions belong to one record follows from the names: a version
// replaced by a change names the record's name after it (its successor),
// so the versions of the record named X are found from the newest back,
// following renames, and stop where an older record of that name was
// removed or renamed away. A removed record brought back is linked to its
// new name (restoredSeq, restoredAs) and keeps its older versions.
//
// The bounds: at most `keep` versions of each record, and at most `limit`
// bytes for the file (its capacity); the oldest go first.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"
#include "store/journal.h"
#include "store/module_format.h"
#include "store/record_store.h"

inline constexpr const char* HISTORYSUFFIX = "-history";
inline constexpr int64_t HISTORYHEADER = 64;
inline constexpr int64_t HISTORYENTRY = 192;

// "<module>-history".
std::string historyPath(const std::string& module);

struct HistoryLimits {
  int keep = 20;               // versions of each record, 0 to 1000
  int64_t bytes = 32ll << 20;  // the file's largest size, 1 MB to 1 GB
};
inline constexpr int MAXKEEP = 1000;
inline constexpr int64_t MINHISTORYBYTES = 1ll << 20;
inline constexpr int64_t MAXHISTORYBYTES = 1ll << 30;
bool validLimits(const HistoryLimits& limits);

// Entries a history of these limits and text slots holds.
int historyCapacity(int64_t bytes, unsigned textLength);

enum class VersionKind : uint8_t {
  Replaced = 1,  // saved over, renamed, or restored over
  Deleted = 2,   // removed by Delete
  Moved = 3,     // removed by a move to another module
};

struct KeptVersion {
  int entry = -1;    // its entry in the table
  uint64_t seq = 0;  // the order of keeping: higher is newer
  int64_t time = 0;  // when it was replaced or removed (seconds since 1970, UTC)
  VersionKind kind = VersionKind::Replaced;
  std::string name;       // the record's name in this version
  std::string successor;  // Replaced: the record's name after the change
  uint32_t length = 0;    // bytes of its text
  uint64_t textSum = 0;
  uint64_t restoredSeq = 0;                  // a removed record brought back: when
  std::string restoredAs;                    // and under what name
  std::optional<pm::TextEncoding> encoding;  // what its bytes mean, when known
};

// The encoding of a version's bytes: its own, or (not known) the module's.
inline pm::TextEncoding versionEncoding(const KeptVersion& v, pm::TextEncoding module) {
  return v.encoding.value_or(module);
}

bool isRemoval(VersionKind kind);

enum class HistoryState { Missing, Sound, Damaged };

struct History {
  HistoryState state = HistoryState::Missing;
  std::string problem;  // why a damaged one is
  HistoryLimits limits;
  unsigned textLength = 0;
  int capacity = 0;
  int used = 0;
  uint64_t nextSeq = 1;
  std::vector<KeptVersion> versions;  // the sound entries in use, in table order
  std::vector<int> damaged;           // entries in use that fail their checks
};

// Reads the history of `module` (its header and table, not the texts)
// under the module's shared lock. Missing when there is none; Damaged
// (out->problem says why) when its header or length is unsound; Sound
// otherwise, with the entries that fail their checks in out->damaged.
HistoryState readHistory(const std::string& module, History* out);

// Reads the text of version v of the history of `module` into *text. 1
// when the entry still holds v and its text is sound; 0 otherwise.
int readVersionText(const std::string& module, const KeptVersion& v, std::string* text);

// The kept versions of the record now named `name` (in the module's
// encoding), newest first. Names compare as the characters they are.
std::vector<const KeptVersion*> recordVersions(const History& h, std::string_view name,
                                               pm::TextEncoding encoding);
// The versions of a removed record: the removal itself, then its older
// versions, newest first.
std::vector<const KeptVersion*> removedVersions(const History& h, const KeptVersion& removal);
// The removed records not brought back, newest first.
std::vector<const KeptVersion*> removedRecords(const History& h);
// The newest of them named `name` (in the module's encoding); null when
// there is none.
const KeptVersion* removedRecordNamed(const History& h, std::string_view name, pm::TextEncoding encoding);

// Gives the history of `module` new limits (the oldest versions dropped to
// meet them), creating it when missing; the file is replaced whole. 1 on
// success; 0 when the limits are out of range, the module cannot be
// locked, or the history is damaged or cannot be written.
int setHistoryLimits(const std::string& module, const HistoryLimits& limits);

// The clock the history takes its times from (seconds since 1970); null
// puts the system's back.
void setHistoryClock(int64_t (*now)());

// --- For checking and mending a history file whole.

// True when the bytes begin as a history file does.
bool looksLikeHistory(const std::vector<char>& bytes);

// What is wrong with a history file's bytes, one line each; empty when it
// is sound.
std::vector<std::string> historyProblems(const std::vector<char>& bytes);

struct SavedVersion {
  KeptVersion version;
  std::string text;
};

struct HistorySalvage {
  HistoryLimits limits;  // the file's, or the defaults when its header is lost
  unsigned textLength = 0;
  std::vector<SavedVersion> versions;  // oldest first
  int lost = 0;                        // entries in use that could not be saved
  std::vector<std::string> notes;      // what was lost or changed
};

// The versions that can be read from a history file's bytes: every entry
// that passes its checks with a sound text. A header that is lost is
// rebuilt (defaults, the text length from `moduleLength` when given, else
// the largest that fits the file's entries).
HistorySalvage salvageHistory(const std::vector<char>& bytes, unsigned moduleLength);

// The bytes of a sound history of these limits and text slots holding
// `versions` (oldest first; the oldest beyond its capacity are dropped,
// and each record keeps at most limits.keep).
std::vector<char> historyBytes(const HistoryLimits& limits, unsigned textLength,
                               std::vector<SavedVersion> versions);

// --- For the store's changes (record_changes.cpp).

// A change's part in the history, planned before the change: the versions
// it keeps and the removed records it marks as brought back, as writes of
// the change's companion. The caller holds the module's exclusive lock
// from begin() until the change is made.
class HistoryPlan {
 public:
  // Opens the history of `module`, whose records have length len: created
  // empty when missing, its text slots widened (the file replaced whole)
  // when shorter than len. False when nothing is to be kept: the history
  // keeps no versions, or is damaged or cannot be written (note() then
  // says NotKept).
  bool begin(const std::string& module, unsigned len);
  // Keeps a record of this name and text (bytes in `encoding`) as the
  // change replaces it (its name after the change `successor`) or removes
  // it.
  void keep(VersionKind kind, std::string_view name, std::string_view text, std::string_view successor,
            pm::TextEncoding encoding);
  // Marks removal v as brought back under `name` (in `encoding`); false
  // when the history no longer holds it.
  bool markRestored(const KeptVersion& v, std::string_view name, pm::TextEncoding encoding);
  // The change's companion part (empty when nothing is written).
  const CompanionChange& change();
  HistoryNote note() const { return note_; }

 private:
  int takeEntry();
  void drop(int entry);

  HistoryNote note_ = HistoryNote::None;
  bool open_ = false;
  int usedBefore_ = 0;
  std::set<int> heldBefore_;  // the entries that held a sound version before the change
  History history_;
  std::map<int, std::vector<char>> entries_;  // the entries the change writes
  std::map<int, std::string> texts_;          // and their texts
  std::vector<char> header_;
  CompanionChange change_;
};
