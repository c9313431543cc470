#include "engine/scanner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/read_guard.h"
#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/module_encoding.h"
#include "store/record_store.h"
#include "store/store_io.h"

namespace {

// Bytes read at a time when the file is not mapped: whole slots up to this
// much (at least one slot), few enough to stay in the core's own cache.
constexpr std::size_t READCHUNK = 256 * 1024;
constexpr std::size_t BUFFERSIZE = READCHUNK > MAXTEXT + SLOTHEADER ? READCHUNK : MAXTEXT + SLOTHEADER;
// Bytes of a mapping searched before their memory is given back.
constexpr std::size_t MAPWINDOW = 2 * 1024 * 1024;
// Slots in hand at a time, whichever way they came.
constexpr int MAXSLOTS = 1024;
// ScanWay::Best: scans of fewer bytes are not timed; one scan in so many
// goes the slower way, to see whether it still is.
constexpr double TIMEDBYTES = 4.0 * 1024 * 1024;
constexpr int TRYAGAIN = 8;
// Bytes of text the needle's probes are chosen from, taken from the first
// slots of a module.
constexpr std::size_t SAMPLESIZE = 16 * 1024 + 64;

bool stopped(const ScanOptions& options) { return options.stop && options.stop->load(); }

ScanHit hitAt(int slot, std::string_view name) {
  ScanHit hit;
  hit.slot = slot;
  copyString(hit.name, name);
  return hit;
}

int slotsPer(std::size_t bytes, std::size_t slotSize) {
  return static_cast<int>(std::clamp<std::size_t>(bytes / slotSize, 1, MAXSLOTS));
}

}  // namespace

// One text scan of one module.
struct Scanner::Run {
  const SearchNeedle& needle;
  const ScanOptions& options;
  ModuleScan* out;
  unsigned len;          // record length
  std::size_t slotSize;  // bytes of a slot
  int next;              // the next slot to search
  NeedleProbes probes;   // the needle's, until the module's own texts chose others
  bool tuned = false;    // they did
  bool finding = false;  // the encoding is being found
  bool legacy = false;   // a record read so far is not UTF-8
};

Scanner::Scanner(ScanWay way)
    : way_(way),
      module_(std::make_unique<Module>()),
      buffer_(static_cast<char*>(std::aligned_alloc(64, BUFFERSIZE))),
      found_(std::make_unique<ScanHit[]>(MAXSLOTS)),
      sample_(std::make_unique<char[]>(SAMPLESIZE)) {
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
  // Bytes a short file does not hold read as zero.
  std::memset(module_->stored, 0, INDEXSIZE);
  switch (readIndexFrom(f.get(), module_.get())) {
    case IndexRead::Loaded:
      break;
    case IndexRead::Damaged:
      out.result = ScanResult::Damaged;
      return out;
    default:
      out.result = ScanResult::Unreadable;
      return out;
  }
  const DAT* index = module_->recIndex;
  out.len = module_->FIXEDLEN;
  out.records = countRecords(index);
  if (what == ScanWhat::Text) {
    out.result = scanText(f.get(), needle, options, &out);
    return out;
  }
  for (int k = nextNameMatch(index, needle, options.firstSlot);
       k >= 0 && static_cast<int>(out.hits.size()) < options.maxHits;
       k = nextNameMatch(index, needle, k + 1)) {
    out.hits.push_back(hitAt(k, fixedView(index[k].recName, NAMELEN - 1)));
  }
  return out;
}

ScanResult Scanner::scanText(int fd, const SearchNeedle& needle, const ScanOptions& options,
                             ModuleScan* out) {
  Run run{needle,
          options,
          out,
          out->len,
          out->len + static_cast<std::size_t>(SLOTHEADER),
          std::max(options.firstSlot, 0),
          needle.probes()};
  run.finding = options.findEncoding && run.next == 0 && options.maxHits >= MAXRECS;
  const ScanWay way = way_ == ScanWay::Best ? chooseWay() : way_;
  const auto start = std::chrono::steady_clock::now();
  const int first = run.next;
  ScanResult result = scanSlots(fd, run, way);
  // Only scans long enough to tell count for the choice.
  const double bytes = static_cast<double>(run.next - first) * static_cast<double>(run.slotSize);
  if (way_ == ScanWay::Best && bytes >= TIMEDBYTES) {
    double pace = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / bytes;
    double& kept = pace_[way == ScanWay::Mapped ? 0 : 1];
    kept = kept > 0 ? (kept + pace) / 2 : pace;
    ++scans_;
  }
  if (result == ScanResult::Done && run.finding)
    out->encoding = run.legacy ? pm::kLegacyEncoding : pm::TextEncoding::Utf8;
  return result;
}

// For ScanWay::Best: each way untried first, then the faster one, and
// every TRYAGAIN scans the other, so a change of the machine is followed.
ScanWay Scanner::chooseWay() {
  if (pace_[1] == 0) return ScanWay::Read;
  if (pace_[0] == 0) return ScanWay::Mapped;
  bool mapped = pace_[0] < pace_[1];
  if (scans_ % TRYAGAIN == TRYAGAIN - 1) mapped = !mapped;
  return mapped ? ScanWay::Mapped : ScanWay::Read;
}

ScanResult Scanner::scanSlots(int fd, Run& run, ScanWay way) {
  ModuleScan* out = run.out;
  if (run.next >= out->records) return ScanResult::Done;
  int64_t fileSize = storeIo().size(fd);
  if (fileSize < 0) return ScanResult::Unreadable;
  // The slots wholly in the file are searched where they lie; the rest
  // (a file cut short) are read, the missing bytes as zero.
  int whole = 0;
  if (fileSize > INDEXSIZE) {
    whole = static_cast<int>(std::min<int64_t>(out->records, (fileSize - INDEXSIZE) / run.slotSize));
  }
  if (run.next < whole && way == ScanWay::Mapped) {
    int64_t mapped = slotOffset(run.len, whole);
    if (const char* base = storeIo().map(fd, mapped)) {
      ScanResult result = scanMapped(base, run, whole);
      storeIo().unmap(base, mapped);
      if (result != ScanResult::Done || run.next < whole) return result;
    }
  }
  return scanRead(fd, run);
}

// Searches the mapped slots from run.next up to `to`, a window at a time.
ScanResult Scanner::scanMapped(const char* base, Run& run, int to) {
  static const int64_t page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
  const int perWindow = slotsPer(MAPWINDOW, run.slotSize);
  int64_t given = 0;  // bytes from the start of the mapping whose memory went back
  while (run.next < to) {
    if (stopped(run.options)) return ScanResult::Cancelled;
    const int first = run.next;
    const int count = std::min(perWindow, to - first);
    const char* slots = base + slotOffset(run.len, first);
    if (!run.tuned) {
      std::size_t have = 0;
      auto sample = [&] { have = takeSample(run, slots, count); };
      if (!readGuarded(sample)) return ScanResult::Unreadable;
      tune(run, have);
    }
    int found = 0;
    auto search = [&] { found = searchSlots(run, slots, first, count); };
    // Another program may have cut the file short since it was mapped.
    if (!readGuarded(search)) return ScanResult::Unreadable;
    run.next = first + count;
    if (!takeFound(run, found)) return ScanResult::Done;
    int64_t searched = slotOffset(run.len, run.next) / page * page;
    storeIo().release(base + given, searched - given);
    given = searched;
  }
  return ScanResult::Done;
}

// Reads and searches the slots from run.next to the last record.
ScanResult Scanner::scanRead(int fd, Run& run) {
  const int perRead = slotsPer(READCHUNK, run.slotSize);
  while (run.next < run.out->records && static_cast<int>(run.out->hits.size()) < run.options.maxHits) {
    if (stopped(run.options)) return ScanResult::Cancelled;
    const int first = run.next;
    const int count = std::min(perRead, run.out->records - first);
    const std::size_t want = count * run.slotSize;
    int64_t got = readFully(fd, buffer_, want, slotOffset(run.len, first));
    if (got < 0) return ScanResult::Unreadable;
    if (static_cast<std::size_t>(got) < want) std::memset(buffer_ + got, 0, want - got);
    run.next = first + count;
    if (!run.tuned) tune(run, takeSample(run, buffer_, count));
    if (!takeFound(run, searchSlots(run, buffer_, first, count))) return ScanResult::Done;
  }
  return ScanResult::Done;
}

// Searches `count` slots at `slots`, the first of them slot `first`, and
// puts the matching ones into found_, no more than the hits still wanted;
// how many. Reads nothing but the slots and allocates nothing (it may be
// cut short by a guarded read).
int Scanner::searchSlots(Run& run, const char* slots, int first, int count) {
  const int room = run.options.maxHits - static_cast<int>(run.out->hits.size());
  int found = 0;
  for (int j = 0; j < count && found < room; ++j) {
    const char* slot = slots + j * run.slotSize;
    const char* text = slot + SLOTHEADER;
    if (run.finding && !run.legacy && !recordIsUtf8(module_->stored[first + j].recName, slot, run.len))
      run.legacy = true;
    // The string holds no NUL, so a hit past the text's end is the first
    // sign of it: the record's text does not hold the string.
    long p = run.needle.find(text, run.len - 1, run.probes);
    if (p < 0 || std::memchr(text, '\0', static_cast<std::size_t>(p))) continue;
    found_[found++] = hitAt(first + j, fixedView(slot + offsetof(Samp, noteName), NAMELEN));
  }
  return found;
}

// Copies the texts of the slots in hand into sample_, up to its size; how
// many bytes. Reads nothing but the slots and allocates nothing.
std::size_t Scanner::takeSample(const Run& run, const char* slots, int count) {
  std::size_t have = 0;
  for (int j = 0; j < count && have < SAMPLESIZE; ++j) {
    const char* text = slots + j * run.slotSize + SLOTHEADER;
    std::size_t n = std::min(strnlen(text, run.len - 1), SAMPLESIZE - have);
    std::memcpy(sample_.get() + have, text, n);
    have += n;
  }
  return have;
}

// Chooses the needle's probes from `have` bytes of sample_, once they are
// enough to tell; until then the needle's own serve.
void Scanner::tune(Run& run, std::size_t have) {
  if (have < SAMPLESIZE / 4) return;
  run.probes = run.needle.probesFor(sample_.get(), have);
  run.tuned = true;
}

// Keeps the hits in found_; false when no more are wanted.
bool Scanner::takeFound(Run& run, int found) {
  run.out->hits.insert(run.out->hits.end(), found_.get(), found_.get() + found);
  return static_cast<int>(run.out->hits.size()) < run.options.maxHits;
}

ModuleScan scanModule(const std::string& module, const SearchNeedle& needle, ScanWhat what,
                      const ScanOptions& options) {
  Scanner scanner;
  return scanner.scan(module, needle, what, options);
}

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
    if (needle.find(name, strnlen(name, NAMELEN - 1)) >= 0) return k;
  }
  return -1;
}
