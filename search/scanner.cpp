/*
 * Searches one module for a string, in its record names or in its texts. A scan turns down what is
 * not a regular file, loads the index, then answers a name search from the index alone or reads
 * the texts in runs of whole slots. Hits come in slot order. The index and the buffer belong to
 * the Scanner and are overwritten by its next scan, so two threads must not use one at the same
 * time.
 */
#include "search/scanner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/record_store.h"
#include "store/store_io.h"

namespace {

// Bytes read at a time: whole slots up to this much (at least one slot).
// Small enough to stay in the core's own cache while it is searched.
constexpr std::size_t SCANCHUNK = 256 * 1024;
// Also holds one slot with a text of MAXTEXT bytes, since a slot is read whole even when it is
// longer than SCANCHUNK.
constexpr std::size_t BUFFERSIZE = SCANCHUNK > MAXTEXT + SLOTHEADER ? SCANCHUNK : MAXTEXT + SLOTHEADER;

bool stopped(const ScanOptions& options) { return options.stop && options.stop->load(); }

ScanHit hitAt(int slot, std::string_view name) {
  ScanHit hit;
  hit.slot = slot;
  copyString(hit.name, name);
  return hit;
}

}  // namespace

Scanner::Scanner()
    : index_(std::make_unique<DAT[]>(MAXRECS)),
      buffer_(static_cast<uint8_t*>(std::aligned_alloc(64, BUFFERSIZE))) {
  if (!buffer_) throw std::bad_alloc();
}

Scanner::~Scanner() { std::free(buffer_); }

ModuleScan Scanner::scan(const std::string& module, const SearchNeedle& needle, ScanWhat what,
                         const ScanOptions& options) {
  ModuleScan out;
  if (stopped(options)) {
    out.result = ScanResult::Cancelled;
    return out;
  }
  // Only a regular file: opening a pipe or a device could wait for ever.
  if (storeIo().kind(module) != FileKind::Regular) {
    out.result = ScanResult::Unreadable;
    return out;
  }
  FileHandle f = openModule(module, ModuleUse::Read);
  if (!f.valid()) {
    out.result = ScanResult::Unreadable;
    return out;
  }
  unsigned len = 0;
  switch (readOpenIndex(f.get(), index_.get(), &len)) {
    case IndexRead::Loaded: break;
    case IndexRead::Damaged: out.result = ScanResult::Damaged; return out;
    default: out.result = ScanResult::Unreadable; return out;
  }
  out.len = len;
  out.records = countRecords(index_.get());
  if (what == ScanWhat::Text) {
    out.result = scanText(f.get(), needle, options, &out);
    return out;
  }
  // A record gives one hit at most, as the search resumes at the slot after it. The stop is not
  // polled here: only the loaded index is read.
  for (int k = nextNameMatch(index_.get(), needle, options.firstSlot);
       k >= 0 && static_cast<int>(out.hits.size()) < options.maxHits;
       k = nextNameMatch(index_.get(), needle, k + 1)) {
    out.hits.push_back(hitAt(k, fixedView(index_[k].recName, NAMELEN - 1)));
  }
  return out;
}

ScanResult Scanner::scanText(int fd, const SearchNeedle& needle, const ScanOptions& options,
                             ModuleScan* out) {
  const unsigned len = out->len;
  const std::size_t slotSize = len + SLOTHEADER;
  // With slots of 1000 bytes this is 262 slots a read; a slot longer than SCANCHUNK gives 0,
  // raised to 1 so that the loop advances.
  const int perRead = static_cast<int>(std::max<std::size_t>(1, SCANCHUNK / slotSize));
  for (int k = std::max(options.firstSlot, 0); k < out->records;) {
    if (stopped(options)) return ScanResult::Cancelled;
    const int count = std::min(perRead, out->records - k);
    const std::size_t want = count * slotSize;
    int64_t got = readFully(fd, buffer_, want, slotOffset(len, k));
    if (got < 0) return ScanResult::Unreadable;
    // The file may end inside this run; the zeros keep bytes left from the previous run from being
    // searched as text.
    if (static_cast<std::size_t>(got) < want) std::memset(buffer_ + got, 0, want - got);
    for (int j = 0; j < count; ++j) {
      const char* slot = reinterpret_cast<const char*>(buffer_ + j * slotSize);
      const char* text = slot + SLOTHEADER;
      // The string holds no NUL, so a hit past the text's end is the first
      // sign of it: the record's text does not hold the string.
      long p = needle.find(text, len - 1);
      // Looking for xyz in abc, NUL, xyz gives p = 4; the NUL at 3 lies before it, so the record
      // is passed over.
      if (p < 0 || std::memchr(text, '\0', static_cast<std::size_t>(p))) continue;
      Samp head;
      // Copied because a slot may start at an address not aligned for Samp.
      std::memcpy(&head, slot, sizeof head);
      out->hits.push_back(hitAt(k + j, fixedView(head.noteName)));
      if (static_cast<int>(out->hits.size()) >= options.maxHits) return ScanResult::Done;
    }
    k += count;
  }
  return ScanResult::Done;
}

ModuleScan scanModule(const std::string& module, const SearchNeedle& needle, ScanWhat what,
                      const ScanOptions& options) {
  Scanner scanner;
  return scanner.scan(module, needle, what, options);
}

// The hit has slot -1 both when nothing matches and when the scan fails; the return value tells
// these apart. To go on after a hit, pass its slot + 1.
ScanResult nextTextMatch(const std::string& module, const SearchNeedle& needle, int from, ScanHit* hit) {
  ScanOptions options;
  options.firstSlot = from;
  options.maxHits = 1;
  ModuleScan found = scanModule(module, needle, ScanWhat::Text, options);
  if (found.result == ScanResult::Done && !found.hits.empty()) {
    *hit = found.hits.front();
  } else {
    *hit = ScanHit{-1, {}};
  }
  return found.result;
}

int nextNameMatch(const DAT* index, const SearchNeedle& needle, int from) {
  const int n = countRecords(index);
  for (int k = std::max(from, 0); k < n; ++k) {
    const char* name = index[k].recName;
    // A name without a NUL is searched for NAMELEN - 1 bytes and no further.
    if (needle.find(name, strnlen(name, NAMELEN - 1)) >= 0) return k;
  }
  return -1;
}
