// The search's scanner: which records of a module match a search string,
// by name or by text. It knows nothing of windows; the global search, the
// interactive searches and the command-line tool all ask it, so they find
// the same records.
//
// A module is opened as the store opens it for reading (shared lock, an
// interrupted change rolled back first) and held open for one scan. Its
// records are the index entries before the first empty name. A record's
// text is read as the store reads it: the bytes of its slot up to the first
// NUL, and never its last byte, which holds the terminator; bytes the file
// does not hold read as zero. A scanner reads many slots at a time into a
// buffer of fixed size that stays in the core's own cache, or maps the file
// and searches it where it lies, a few megabytes at a time whose memory is
// given back once they are searched (and reads what cannot be mapped). No
// module is ever held whole in memory.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/needle.h"
#include "platform/pm_text.h"
#include "store/module_format.h"

struct Module;

enum class ScanWhat {
  Text,   // the record texts; a hit's name comes from its slot header
  Names,  // the record names of the index
};

enum class ScanResult {
  Done,        // the module was searched (to its end, or to the hit limit)
  Unreadable,  // it cannot be opened or read (also: missing, not a file)
  Damaged,     // its record length is beyond what a record can hold
  Cancelled,   // the stop flag was raised
};

struct ScanHit {
  int slot;            // the record's slot, which is also its index entry
  char name[NAMELEN];  // its name as stored, at most 39 characters
};

struct ModuleScan {
  ScanResult result = ScanResult::Done;
  int records = 0;            // records of the module (0 unless the index was read)
  unsigned len = 0;           // its record length (0 unless the index was read)
  std::vector<ScanHit> hits;  // matching records in slot order; on a failure or a
                              // cancel, those found before it
  // With ScanOptions::findEncoding, once a text scan has read every record:
  // the encoding the module's bytes show (store/module_encoding.h's rule).
  std::optional<pm::TextEncoding> encoding;
};

struct ScanOptions {
  int firstSlot = 0;                        // slots before it are not searched
  int maxHits = MAXRECS;                    // the scan ends at this many hits
  const std::atomic<bool>* stop = nullptr;  // raised: the scan ends Cancelled
  bool findEncoding = false;                // also tell the module's encoding (text scans
                                            // from slot 0 without a hit limit)
};

// How a scanner gets at the slots. Scanners side by side read (giving a
// mapping's memory back stops every core that runs a thread of the
// process). Alone, which way is the faster depends on the memory behind
// the page cache: a mapping where pages map cheaply (some 35% faster on
// pages the kernel has just filled), the kernel's copy into a buffer that
// stays in the core's cache where they do not (some 20% faster on pages
// long in the cache of a virtual machine). Best times both on the first
// modules and keeps to the faster, trying the other now and then.
enum class ScanWay { Mapped, Read, Best };

// Scans one module after another with the same buffers; one per thread.
class Scanner {
 public:
  explicit Scanner(ScanWay way = ScanWay::Best);
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // The records of `module` that match `needle`, by text or by name, as
  // limited by `options`.
  ModuleScan scan(const std::string& module, const SearchNeedle& needle, ScanWhat what,
                  const ScanOptions& options = {});

 private:
  struct Run;
  ScanResult scanText(int fd, const SearchNeedle& needle, const ScanOptions& options, ModuleScan* out);
  ScanResult scanMapped(const char* base, Run& run, int to);
  ScanResult scanRead(int fd, Run& run);
  ScanResult scanSlots(int fd, Run& run, ScanWay way);
  int searchSlots(Run& run, const char* slots, int first, int count);
  std::size_t takeSample(const Run& run, const char* slots, int count);
  void tune(Run& run, std::size_t have);
  bool takeFound(Run& run, int found);

  ScanWay way_;
  ScanWay chooseWay();
  double pace_[2] = {0, 0};           // Best: seconds per byte of each way (Mapped, Read); 0 untried
  int scans_ = 0;                     // Best: scans timed
  std::unique_ptr<Module> module_;    // the index of the module in hand
  char* buffer_ = nullptr;            // slots as read when the file is not mapped
  std::unique_ptr<ScanHit[]> found_;  // hits of the slots in hand, before they are kept
  std::unique_ptr<char[]> sample_;    // texts the needle's probes are chosen from
};

// scan() with a scanner of its own.
ModuleScan scanModule(const std::string& module, const SearchNeedle& needle, ScanWhat what,
                      const ScanOptions& options = {});

// The first record at or after slot `from` whose text matches: Done with
// *hit set, or Done with hit->slot -1 when no later record matches;
// Unreadable or Damaged when the module cannot be searched (hit->slot -1).
ScanResult nextTextMatch(const std::string& module, const SearchNeedle& needle, int from, ScanHit* hit);

// The first entry at or after `from` among the names of `index` (those
// before the first empty one, each cut to 39 characters) that matches, or
// -1. For the index a window has loaded.
int nextNameMatch(const DAT* index, const SearchNeedle& needle, int from);
