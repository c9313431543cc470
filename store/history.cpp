/*
 * Encodes, reads, checks, salvages and rewrites the history kept beside a module. Readers take the
 * module's lock, decode the header first, then the table, and fetch a text only when it is wanted.
 * Which versions form one record is worked out from their names and order numbers, by walking
 * events from the newest back. Changes go two ways: new limits or wider text slots rebuild the
 * whole file through historyBytes, while HistoryPlan alters a copy in memory and hands out the
 * resulting writes. A plan runs begin(), then keep() or markRestored(), then change(), under one
 * exclusive lock.
 */
#include "store/history.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

#include "store/checksum.h"
#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/name_rules.h"
#include "store/record_store.h"
#include "store/store_io.h"
#include "store/whole_file.h"

namespace {

constexpr unsigned char MAGIC[16] = {'Q', 'H', 0xFF, 0x7F, 'Q', 'u', 'i', 'l',
                                     'l', 'e', 't',  'H',  'i', 's', 't', '1'};
constexpr int MAXCAPACITY = 1 << 20;

// Header fields.
constexpr std::size_t H_TEXTLENGTH = 16, H_CAPACITY = 20, H_USED = 24, H_KEEP = 28, H_LIMIT = 32,
                      H_NEXTSEQ = 40, H_SUM = 56;
// Entry fields.
constexpr std::size_t E_KIND = 0, E_ENCODING = 1, E_LENGTH = 4, E_SEQ = 8, E_TIME = 16, E_RESTOREDSEQ = 24,
                      E_TEXTSUM = 32, E_NAME = 40, E_SUCCESSOR = 80, E_RESTOREDAS = 120, E_TEXTLENGTH = 160,
                      E_CAPACITY = 164, E_KEEP = 168, E_LIMIT = 176, E_SUM = 184;

std::atomic<int64_t (*)()> clockNow{nullptr};

// The pointer is loaded once and then called, so a setHistoryClock(nullptr) from another thread
// between the test and the call cannot lead to a call through null.
int64_t now() {
  if (auto f = clockNow.load()) return f();
  return static_cast<int64_t>(std::time(nullptr));
}

uint64_t textChecksum(std::string_view text) { return checksum(text.data(), text.size()); }

// Copying the bytes, here and in get, works at any offset; a cast pointer would need the field to
// be aligned for T.
template <typename T>
void put(char* at, T value) {
  std::memcpy(at, &value, sizeof(T));
}

template <typename T>
T get(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

// The whole field is cleared first, so the bytes behind a short name are zero and equal names give
// equal entries and checksums.
void putName(char* at, std::string_view name) {
  std::memset(at, 0, NAMELEN);
  copyString(at, NAMELEN, name);
}

// A name field: its bytes up to the terminator; false when there is none.
bool getName(const char* at, std::string* out) {
  std::string_view v = fixedView(at, NAMELEN);
  if (v.size() >= static_cast<std::size_t>(NAMELEN)) return false;
  out->assign(v);
  return true;
}

int64_t slotsStart(int capacity) { return HISTORYHEADER + int64_t{capacity} * HISTORYENTRY; }

// Slots are placed by the capacity, not by the entries used, so adding an entry moves no text.
// With capacity 100 and textLength 1000, entry 2's text is at 64 + 100 * 192 + 2 * 1000 = 21264.
// The sum is done in 64 bits because the product can pass the range of an int.
int64_t textOffset(int capacity, unsigned textLength, int entry) {
  return slotsStart(capacity) + int64_t{entry} * textLength;
}

// The file's geometry and limits, as its header (and every entry) holds them.
struct Geometry {
  unsigned textLength = 0;
  int capacity = 0;
  HistoryLimits limits;
};

// The checksum goes in last, since it covers the bytes before it, the zero ones at 48 included. A
// field changed afterwards would make decodeHeader refuse the file.
std::vector<char> encodeHeader(const Geometry& g, int used, uint64_t nextSeq) {
  std::vector<char> out(HISTORYHEADER, '\0');
  std::memcpy(out.data(), MAGIC, sizeof MAGIC);
  put<uint32_t>(out.data() + H_TEXTLENGTH, g.textLength);
  put<uint32_t>(out.data() + H_CAPACITY, static_cast<uint32_t>(g.capacity));
  put<uint32_t>(out.data() + H_USED, static_cast<uint32_t>(used));
  put<uint32_t>(out.data() + H_KEEP, static_cast<uint32_t>(g.limits.keep));
  put<uint64_t>(out.data() + H_LIMIT, static_cast<uint64_t>(g.limits.bytes));
  put<uint64_t>(out.data() + H_NEXTSEQ, nextSeq);
  put<uint64_t>(out.data() + H_SUM, checksum(out.data(), H_SUM));
  return out;
}

// The stored capacity must be exactly the one its limits and text length give. Another formula in
// historyCapacity, or another entry size, would therefore turn existing files into damaged ones.
bool validGeometry(const Geometry& g) {
  return g.textLength >= 1 && g.textLength <= MAXTEXT && validLimits(g.limits) &&
         g.capacity == historyCapacity(g.limits.bytes, g.textLength);
}

// The header's fields into *h; false (with *problem) when it is unsound.
bool decodeHeader(const std::vector<char>& bytes, History* h, std::string* problem) {
  if (bytes.size() < static_cast<std::size_t>(HISTORYHEADER)) {
    *problem = "shorter than its header";
    return false;
  }
  const char* p = bytes.data();
  if (std::memcmp(p, MAGIC, sizeof MAGIC) != 0) {
    *problem = "not a history file of Quillet";
    return false;
  }
  // Checked before any field is used, so a value out of range further down was written that way
  // and not caused by a flipped byte.
  if (get<uint64_t>(p + H_SUM) != checksum(p, H_SUM)) {
    *problem = "its header is damaged";
    return false;
  }
  Geometry g;
  g.textLength = get<uint32_t>(p + H_TEXTLENGTH);
  // Values too large are cut to one past the maximum before the cast. A keep of 4294967295 becomes
  // 1001 and is refused by validGeometry, where a plain cast to int could make it negative.
  g.capacity = static_cast<int>(std::min<uint32_t>(get<uint32_t>(p + H_CAPACITY), MAXCAPACITY + 1));
  g.limits.keep = static_cast<int>(std::min<uint32_t>(get<uint32_t>(p + H_KEEP), MAXKEEP + 1));
  g.limits.bytes = static_cast<int64_t>(std::min<uint64_t>(get<uint64_t>(p + H_LIMIT), MAXHISTORYBYTES + 1));
  uint32_t used = get<uint32_t>(p + H_USED);
  uint64_t nextSeq = get<uint64_t>(p + H_NEXTSEQ);
  if (!validGeometry(g) || used > static_cast<uint32_t>(g.capacity) || nextSeq < 1) {
    *problem = "its header holds values out of range";
    return false;
  }
  // The fields are filled in only after all checks have passed, so a refused header leaves them at
  // what the caller had set.
  h->textLength = g.textLength;
  h->capacity = g.capacity;
  h->limits = g.limits;
  h->used = static_cast<int>(used);
  h->nextSeq = nextSeq;
  return true;
}

Geometry geometryOf(const History& h) { return Geometry{h.textLength, h.capacity, h.limits}; }

// The length of a history of `used` entries: the header alone while none
// was used (the table and the slots read as zero beyond the end), else up
// to the end of the last used entry's slot.
int64_t lengthFor(const Geometry& g, int used) {
  // The slot of entry `used` would begin where the last used one ends, which makes its offset the
  // file's length. Capacity 100, textLength 1000 and 3 entries give 64 + 19200 + 3000 = 22264.
  return used ? textOffset(g.capacity, g.textLength, used) : HISTORYHEADER;
}
int64_t historyLength(const History& h) { return lengthFor(geometryOf(h), h.used); }

// Every entry repeats the geometry, so limits cannot be changed in the header alone:
// readOpenHistory counts an entry that disagrees with the header as damaged. That is why new
// limits mean a rebuild of the whole file.
std::vector<char> encodeEntry(const KeptVersion& v, const Geometry& g) {
  std::vector<char> out(HISTORYENTRY, '\0');
  char* p = out.data();
  p[E_KIND] = static_cast<char>(v.kind);
  // Shifted by one so that 0 can stand for an unknown encoding; decodeEntry takes the one off
  // again.
  p[E_ENCODING] = static_cast<char>(v.encoding ? 1 + static_cast<int>(*v.encoding) : 0);
  put<uint32_t>(p + E_LENGTH, v.length);
  put<uint64_t>(p + E_SEQ, v.seq);
  put<int64_t>(p + E_TIME, v.time);
  put<uint64_t>(p + E_RESTOREDSEQ, v.restoredSeq);
  put<uint64_t>(p + E_TEXTSUM, v.textSum);
  putName(p + E_NAME, v.name);
  putName(p + E_SUCCESSOR, v.successor);
  putName(p + E_RESTOREDAS, v.restoredAs);
  put<uint32_t>(p + E_TEXTLENGTH, g.textLength);
  put<uint32_t>(p + E_CAPACITY, static_cast<uint32_t>(g.capacity));
  put<uint32_t>(p + E_KEEP, static_cast<uint32_t>(g.limits.keep));
  put<uint64_t>(p + E_LIMIT, static_cast<uint64_t>(g.limits.bytes));
  // Must stay the last write to the entry, as it sums everything before it. A change to any field,
  // such as marking a version restored, means encoding the entry anew.
  put<uint64_t>(p + E_SUM, checksum(p, E_SUM));
  return out;
}

// A free entry is all zeros and may lie between used ones, where drop() left it. A damaged one
// still counts as taken, and takeEntry gives it up only when nothing else can make room.
enum class EntryRead { Free, Sound, Damaged };

bool allZero(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// Entry i's bytes at p into *v (and the geometry it names into *g); why a
// damaged one is into *problem.
EntryRead decodeEntry(const char* p, int i, KeptVersion* v, Geometry* g, std::string* problem) {
  // *problem must be empty on entry, as the answer here is read from it. A zero kind with other
  // bytes set is damage and not a free entry, so a lost kind byte does not pass for an empty
  // place.
  if (p[E_KIND] == 0) {
    if (!allZero(p, HISTORYENTRY)) *problem = "a free entry that is not empty";
    return problem->empty() ? EntryRead::Free : EntryRead::Damaged;
  }
  if (get<uint64_t>(p + E_SUM) != checksum(p, E_SUM)) {
    *problem = "damaged";
    return EntryRead::Damaged;
  }
  // Decoded into a local first: *v and *g change only when the result is Sound.
  KeptVersion out;
  out.entry = i;
  auto kind = static_cast<unsigned char>(p[E_KIND]);
  out.kind = static_cast<VersionKind>(kind);
  out.length = get<uint32_t>(p + E_LENGTH);
  out.seq = get<uint64_t>(p + E_SEQ);
  out.time = get<int64_t>(p + E_TIME);
  out.restoredSeq = get<uint64_t>(p + E_RESTOREDSEQ);
  out.textSum = get<uint64_t>(p + E_TEXTSUM);
  Geometry named;
  named.textLength = get<uint32_t>(p + E_TEXTLENGTH);
  named.capacity = static_cast<int>(std::min<uint32_t>(get<uint32_t>(p + E_CAPACITY), MAXCAPACITY + 1));
  named.limits.keep = static_cast<int>(std::min<uint32_t>(get<uint32_t>(p + E_KEEP), MAXKEEP + 1));
  named.limits.bytes =
      static_cast<int64_t>(std::min<uint64_t>(get<uint64_t>(p + E_LIMIT), MAXHISTORYBYTES + 1));
  bool names = getName(p + E_NAME, &out.name) && getName(p + E_SUCCESSOR, &out.successor) &&
               getName(p + E_RESTOREDAS, &out.restoredAs);
  // Kinds 2 and 3 are Deleted and Moved, as in isRemoval; the range of kind itself is tested
  // below.
  bool removal = kind == 2 || kind == 3;
  auto encoding = static_cast<unsigned char>(p[E_ENCODING]);
  if (encoding) out.encoding = static_cast<pm::TextEncoding>(encoding - 1);
  // The rules between fields: a text is shorter than its slot; a replaced version has a successor
  // and a removal has none; restoredSeq and restoredAs are both set or both empty, only on a
  // removal, and the return is later than the removal. A removal with seq 7 and restoredSeq 7 is
  // refused, one with restoredSeq 8 passes. keep() and markRestored() must go on producing entries
  // that meet all of this.
  if (encoding > std::size(pm::kAllEncodings) || kind < 1 || kind > 3 || !names || out.name.empty() ||
      out.seq == 0 || !validGeometry(named) || out.length >= named.textLength || i >= named.capacity ||
      removal == !out.successor.empty() || (out.restoredSeq != 0) != !out.restoredAs.empty() ||
      (out.restoredSeq != 0 && !removal) || (out.restoredSeq != 0 && out.restoredSeq <= out.seq)) {
    *problem = "holds values out of range";
    return EntryRead::Damaged;
  }
  *v = std::move(out);
  *g = named;
  return EntryRead::Sound;
}

bool sameGeometry(const Geometry& a, const Geometry& b) {
  return a.textLength == b.textLength && a.capacity == b.capacity && a.limits.keep == b.limits.keep &&
         a.limits.bytes == b.limits.bytes;
}

// Reads the header and table of the history open as fd into *h (no lock
// taken: the caller holds the module's).
HistoryState readOpenHistory(int fd, History* h) {
  *h = History{};
  // Set before the first check, so each early return below reports Damaged; only the end of the
  // function changes it to Sound.
  h->state = HistoryState::Damaged;
  int64_t size = storeIo().size(fd);
  std::vector<char> header(HISTORYHEADER, '\0');
  if (size < 0 || readFully(fd, header.data(), header.size(), 0) < 0) {
    h->problem = "it cannot be read";
    return h->state;
  }
  // A file shorter than a header is cut to its real size here, so that decodeHeader names that as
  // the problem instead of judging the zeros that fill the buffer.
  if (size < HISTORYHEADER) header.resize(static_cast<std::size_t>(size));
  if (!decodeHeader(header, h, &h->problem)) return h->state;
  // A longer file is accepted here, and only historyProblems reports it. A shorter one lacks part
  // of a used entry's text, or of the table, and is refused as a whole.
  if (size < historyLength(*h)) {
    h->problem = "it is shorter than its entries";
    return h->state;
  }
  std::vector<char> table(static_cast<std::size_t>(h->used) * HISTORYENTRY);
  if (readFully(fd, table.data(), table.size(), HISTORYHEADER) != static_cast<int64_t>(table.size())) {
    h->problem = "it cannot be read";
    return h->state;
  }
  Geometry mine = geometryOf(*h);
  for (int i = 0; i < h->used; ++i) {
    KeptVersion v;
    Geometry g;
    std::string problem;
    EntryRead r = decodeEntry(table.data() + static_cast<std::size_t>(i) * HISTORYENTRY, i, &v, &g, &problem);
    // An entry can pass its own checks and still not belong: it names another geometry, or an
    // order number the header has not given out yet. Such an entry goes to `damaged`, so one bad
    // entry does not cost the others. Free ones land in neither list, which is how takeEntry finds
    // them.
    if (r == EntryRead::Sound && sameGeometry(g, mine) && v.seq < h->nextSeq && v.restoredSeq < h->nextSeq)
      h->versions.push_back(std::move(v));
    else if (r != EntryRead::Free)
      h->damaged.push_back(i);
  }
  h->state = HistoryState::Sound;
  return h->state;
}

HistoryState readHistoryAt(const std::string& path, History* h) {
  *h = History{};
  FileKind kind = storeIo().kind(path);
  // Only a path with nothing at it is Missing. A directory or other special file is Damaged, so
  // setHistoryLimits refuses it instead of creating a history in its place.
  if (kind == FileKind::None) return HistoryState::Missing;
  FileHandle f(kind == FileKind::Regular ? storeIo().open(path, OpenMode::Read) : -1);
  if (!f.valid()) {
    h->state = HistoryState::Damaged;
    h->problem = kind == FileKind::Regular ? "it cannot be read" : "it is not a regular file";
    return h->state;
  }
  return readOpenHistory(f.get(), h);
}

// The text of version v from the history open as fd; false when it is not
// all there or fails its checksum.
bool readText(int fd, const History& h, const KeptVersion& v, std::string* text) {
  text->assign(v.length, '\0');
  int64_t at = textOffset(h.capacity, h.textLength, v.entry);
  // An empty text needs no read, but its checksum is still compared below.
  if (v.length && readFully(fd, text->data(), v.length, at) != static_cast<int64_t>(v.length)) return false;
  return textChecksum(*text) == v.textSum;
}

// The versions with their texts, oldest first; the ones whose text is lost
// are counted in *lost.
std::vector<SavedVersion> readAllTexts(int fd, const History& h, int* lost) {
  std::vector<SavedVersion> out;
  for (const KeptVersion& v : h.versions) {
    SavedVersion s{v, {}};
    if (readText(fd, h, v, &s.text))
      out.push_back(std::move(s));
    else
      ++*lost;
  }
  std::sort(out.begin(), out.end(),
            [](const SavedVersion& a, const SavedVersion& b) { return a.version.seq < b.version.seq; });
  return out;
}

// ---------------------------------------------------------------- chains

struct Event {
  // The order number this event is placed at: the version's seq, or its restoredSeq for a link.
  uint64_t seq;
  // Points into the vector given to eventsOf, which must stay alive and unchanged while the events
  // or a chain made from them are in use.
  const KeptVersion* v;
  bool link;  // the removed record v brought back at seq
};

// A removal that was brought back appears twice, once where it was removed and once where it
// returned. One with seq 4 and restoredSeq 9 gives a link at 9 and a plain event at 4, sorted with
// the newest first.
std::vector<Event> eventsOf(const std::vector<KeptVersion>& versions) {
  std::vector<Event> out;
  for (const KeptVersion& v : versions) {
    out.push_back({v.seq, &v, false});
    if (v.restoredSeq) out.push_back({v.restoredSeq, &v, true});
  }
  std::sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.seq > b.seq; });
  return out;
}

// A name of a version as the characters it is, to compare with others.
std::string nameKey(std::string_view bytes, const KeptVersion& v, pm::TextEncoding fallback) {
  // Each version's names are in its own encoding, so they are compared only after conversion to
  // UTF-8. Comparing the raw bytes would split a record's chain where the module was converted.
  return pm::toUtf8(bytes, versionEncoding(v, fallback));
}

// The versions of the record named `name` (characters, UTF-8) just before
// `below`, newest first; a version whose encoding is not known is taken as
// in `fallback`.
std::vector<const KeptVersion*> walk(const std::vector<Event>& events, uint64_t below, std::string name,
                                     pm::TextEncoding fallback) {
  // `name` is what the record was called at the point the walk has reached. Take A deleted at 2, a
  // new A saved over at 3 and renamed to B at 5. A walk for B takes 5, as its successor is B, and
  // goes on as A; it takes 3, whose successor is A; at 2 the name A belongs to a deleted record,
  // so it stops.
  std::vector<const KeptVersion*> out;
  for (const Event& e : events) {
    if (e.seq >= below) continue;
    const KeptVersion& v = *e.v;
    if (e.link) {
      if (sameRecordName(nameKey(v.restoredAs, v, fallback), name)) {
        out.push_back(&v);
        name = nameKey(v.name, v, fallback);
        // Jumps to just before the removal. What happened between removal and return belongs to
        // other records, and the removal's own plain event has the same name and would end the
        // walk.
        below = v.seq;
      }
      // A link to some other name says nothing about this record, so it neither adds a version nor
      // ends the walk.
      continue;
    }
    if (v.kind == VersionKind::Replaced && sameRecordName(nameKey(v.successor, v, fallback), name)) {
      out.push_back(&v);
      name = nameKey(v.name, v, fallback);
    } else if (sameRecordName(nameKey(v.name, v, fallback), name)) {
      // Before this the name was another record's, removed or renamed away.
      break;
    }
  }
  return out;
}

std::vector<const KeptVersion*> chainFrom(const std::vector<Event>& events, const KeptVersion& v,
                                          pm::TextEncoding fallback) {
  // A removal has no successor, so it is put in front by hand and the walk starts below it under
  // its own name.
  if (isRemoval(v.kind)) {
    std::vector<const KeptVersion*> out{&v};
    std::vector<const KeptVersion*> older = walk(events, v.seq, nameKey(v.name, v, fallback), fallback);
    out.insert(out.end(), older.begin(), older.end());
    return out;
  }
  // The bound is one above v's seq so that v itself is the first event met: for seq 5, A renamed
  // to B, the walk starts below 6 under the name B and takes 5 at once.
  return walk(events, v.seq + 1, nameKey(v.successor, v, fallback), fallback);
}

// Each record's versions beyond `keep`, the oldest, by their seq.
std::set<uint64_t> beyondKeep(const std::vector<KeptVersion>& versions, int keep) {
  std::vector<Event> events = eventsOf(versions);
  std::set<uint64_t> placed, beyond;
  std::vector<const KeptVersion*> newest;
  for (const KeptVersion& v : versions) newest.push_back(&v);
  std::sort(newest.begin(), newest.end(), [](auto* a, auto* b) { return a->seq > b->seq; });
  // Going from the newest matters: the first chain to reach a version is then the one that begins
  // at its record's newest version. With keep 2 and versions 9, 7 and 4 of one record, the chain
  // from 9 puts 4 at index 2, beyond the limit. Begun at 7, the chain would put 4 at index 1 and
  // keep it.
  for (const KeptVersion* v : newest) {
    if (placed.count(v->seq)) continue;
    std::vector<const KeptVersion*> chain =
        chainFrom(events, *v, versionEncoding(*v, pm::TextEncoding::Utf8));
    for (std::size_t i = 0; i < chain.size(); ++i) {
      // The first chain to reach a version decides about it; later ones leave that decision alone.
      if (!placed.insert(chain[i]->seq).second) continue;
      if (static_cast<int>(i) >= keep) beyond.insert(chain[i]->seq);
    }
  }
  return beyond;
}

// Needs versions that fit: no more than the capacity, each text shorter than its slot.
// historyBytes sees to both before it calls this, and nothing is tested again here.
std::vector<char> buildHistory(const Geometry& g, const std::vector<SavedVersion>& versions) {
  int used = static_cast<int>(versions.size());
  std::vector<char> out = encodeHeader(g, used, 1);
  out.resize(static_cast<std::size_t>(lengthFor(g, used)), '\0');
  uint64_t nextSeq = 1;
  for (int i = 0; i < used; ++i) {
    KeptVersion v = versions[static_cast<std::size_t>(i)].version;
    // Entries are numbered afresh, so a KeptVersion read before a rebuild may no longer match its
    // place. Lookups by a caller's version therefore compare entry and seq together.
    v.entry = i;
    std::vector<char> e = encodeEntry(v, g);
    std::memcpy(out.data() + HISTORYHEADER + int64_t{i} * HISTORYENTRY, e.data(), e.size());
    const std::string& text = versions[static_cast<std::size_t>(i)].text;
    std::memcpy(out.data() + textOffset(g.capacity, g.textLength, i), text.data(), text.size());
    // Must end above every number in use, links included, or readOpenHistory would count the
    // entries as damaged. A version with seq 7 and restoredSeq 9 gives 10.
    nextSeq = std::max({nextSeq, v.seq + 1, v.restoredSeq + 1});
  }
  std::vector<char> header = encodeHeader(g, used, nextSeq);
  std::memcpy(out.data(), header.data(), header.size());
  return out;
}

// Replaces the history at `path` by one of these limits and text slots
// holding what it holds now (fd open on it); 1 on success.
int rebuildHistory(const std::string& path, int fd, const History& h, const HistoryLimits& limits,
                   unsigned textLength) {
  // Entries listed as damaged and versions whose text fails its checksum are not carried over to
  // the new file.
  int lost = 0;
  std::vector<SavedVersion> versions = readAllTexts(fd, h, &lost);
  std::vector<char> bytes = historyBytes(limits, textLength, std::move(versions));
  return replaceFile(path, bytes.data(), bytes.size());
}

}  // namespace

std::string historyPath(const std::string& module) { return module + HISTORYSUFFIX; }

bool validLimits(const HistoryLimits& l) {
  return l.keep >= 0 && l.keep <= MAXKEEP && l.bytes >= MINHISTORYBYTES && l.bytes <= MAXHISTORYBYTES;
}

// An entry costs its 192 bytes plus a text slot. 1 MB with textLength 1000 gives (1048576 - 64) /
// 1192, rounded down to 879. Limits too small for a header, or a zero text length, give 0 and
// avoid a division that means nothing.
int historyCapacity(int64_t bytes, unsigned textLength) {
  if (bytes <= HISTORYHEADER || textLength == 0) return 0;
  int64_t n = (bytes - HISTORYHEADER) / (HISTORYENTRY + int64_t{textLength});
  return static_cast<int>(std::min<int64_t>(n, MAXCAPACITY));
}

bool isRemoval(VersionKind kind) { return kind == VersionKind::Deleted || kind == VersionKind::Moved; }

void setHistoryClock(int64_t (*f)()) { clockNow.store(f); }

HistoryState readHistory(const std::string& module, History* out) {
  // The handle is kept for its lifetime: it must stay in scope until the history has been read.
  FileHandle lock = openModule(module, ModuleUse::Read);
  return readHistoryAt(historyPath(module), out);
}

int readVersionText(const std::string& module, const KeptVersion& v, std::string* text) {
  FileHandle lock = openModule(module, ModuleUse::Read);
  std::string path = historyPath(module);
  if (storeIo().kind(path) != FileKind::Regular) return 0;
  FileHandle f(storeIo().open(path, OpenMode::Read));
  History h;
  if (!f.valid() || readOpenHistory(f.get(), &h) != HistoryState::Sound) return 0;
  // The file may have been changed or rebuilt since the caller got v, and its entry may hold
  // another version by now. The copy found here, not the caller's, supplies the length and
  // checksum for the read.
  auto at = std::find_if(h.versions.begin(), h.versions.end(),
                         [&](const KeptVersion& k) { return k.entry == v.entry && k.seq == v.seq; });
  if (at == h.versions.end()) return 0;
  return readText(f.get(), h, *at, text) ? 1 : 0;
}

std::vector<const KeptVersion*> recordVersions(const History& h, std::string_view name,
                                               pm::TextEncoding encoding) {
  // The pointers returned lead into h.versions, so h must outlive them and stay unchanged. The
  // bound of UINT64_MAX starts the walk at the newest event.
  return walk(eventsOf(h.versions), UINT64_MAX, pm::toUtf8(name, encoding), encoding);
}

std::vector<const KeptVersion*> removedVersions(const History& h, const KeptVersion& removal) {
  // The first pointer in the result is to `removal` itself, not to a copy in h, so it must live as
  // long as the result is used. keep() also calls this for a replaced version, which chainFrom
  // handles by its successor.
  return chainFrom(eventsOf(h.versions), removal, versionEncoding(removal, pm::TextEncoding::Utf8));
}

std::vector<const KeptVersion*> removedRecords(const History& h) {
  std::vector<const KeptVersion*> out;
  for (const KeptVersion& v : h.versions)
    if (isRemoval(v.kind) && v.restoredSeq == 0) out.push_back(&v);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->seq > b->seq; });
  return out;
}

const KeptVersion* removedRecordNamed(const History& h, std::string_view name, pm::TextEncoding encoding) {
  std::string wanted = pm::toUtf8(name, encoding);
  // removedRecords gives the newest first, so the first match is the latest removal under that
  // name.
  for (const KeptVersion* v : removedRecords(h))
    if (sameRecordName(nameKey(v->name, *v, encoding), wanted)) return v;
  return nullptr;
}

int setHistoryLimits(const std::string& module, const HistoryLimits& limits) {
  if (!validLimits(limits)) return 0;
  FileHandle m = openModule(module, ModuleUse::Change);
  if (!m.valid()) return 0;
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  // The index is read for the record length alone, which sets the least width of the text slots.
  if (readOpenIndex(m.get(), index.get(), &len) != IndexRead::Loaded) return 0;
  std::string path = historyPath(module);
  History h;
  switch (readHistoryAt(path, &h)) {
    case HistoryState::Missing: {
      std::vector<char> bytes = historyBytes(limits, len, {});
      return replaceFile(path, bytes.data(), bytes.size());
    }
    case HistoryState::Damaged:
      // A damaged history is left as it is; replacing it here would discard versions that
      // salvageHistory might still get out.
      return 0;
    case HistoryState::Sound:
      break;
  }
  FileHandle f(storeIo().open(path, OpenMode::Read));
  if (!f.valid()) return 0;
  // Slots are never made narrower. With the module's shorter length, historyBytes would drop each
  // version whose text no longer fits.
  return rebuildHistory(path, f.get(), h, limits, std::max(len, h.textLength));
}

// ------------------------------------------------------- whole files

bool looksLikeHistory(const std::vector<char>& bytes) {
  return bytes.size() >= sizeof MAGIC && std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) == 0;
}

namespace {

struct Scan {
  bool headerSound = false;
  History header;
  // Why decodeHeader refused the header; empty when it is sound.
  std::string headerProblem;
  // Every entry that passes its own checks, with the geometry it names.
  std::vector<std::pair<KeptVersion, Geometry>> entries;
  // Filled only when the header is sound, as only then is it known which places in the table are
  // entries.
  std::vector<std::string> problems;
};

Scan scanHistory(const std::vector<char>& bytes) {
  Scan s;
  s.headerSound = decodeHeader(bytes, &s.header, &s.headerProblem);
  // Without a sound header the number of entries is unknown, so every whole 192-byte piece after
  // the header is tried: a file of 1984 bytes gives 10. Pieces that are really text or unused
  // table fail decodeEntry and are passed over without a report.
  int last = s.headerSound
                 ? s.header.used
                 : static_cast<int>(
                       bytes.size() > HISTORYHEADER ? (bytes.size() - HISTORYHEADER) / HISTORYENTRY : 0);
  for (int i = 0;
       i < last && HISTORYHEADER + int64_t{i + 1} * HISTORYENTRY <= static_cast<int64_t>(bytes.size()); ++i) {
    KeptVersion v;
    Geometry g;
    std::string problem;
    EntryRead r = decodeEntry(bytes.data() + HISTORYHEADER + int64_t{i} * HISTORYENTRY, i, &v, &g, &problem);
    if (r == EntryRead::Sound) {
      s.entries.emplace_back(std::move(v), g);
    } else if (r == EntryRead::Damaged && s.headerSound) {
      s.problems.push_back("entry " + std::to_string(i) + ": " + problem);
    }
  }
  return s;
}

// The text of entry v in a file of geometry g; false when it is not all
// there or fails its checksum.
bool textIn(const std::vector<char>& bytes, const Geometry& g, const KeptVersion& v, std::string* text) {
  int64_t at = textOffset(g.capacity, g.textLength, v.entry);
  // The offset comes from a geometry read out of the file, which may be cut short, so the range is
  // tested before any byte is copied.
  if (at < 0 || at + int64_t{v.length} > static_cast<int64_t>(bytes.size())) return false;
  text->assign(bytes.data() + at, v.length);
  return textChecksum(*text) == v.textSum;
}

std::string described(const KeptVersion& v) {
  return "the version of '" + v.name + "' (" + std::to_string(v.length) + " bytes)";
}

}  // namespace

std::vector<std::string> historyProblems(const std::vector<char>& bytes) {
  Scan s = scanHistory(bytes);
  // Lengths and offsets all depend on the header, so when it is unsound nothing further can be
  // judged.
  if (!s.headerSound) return {s.headerProblem};
  std::vector<std::string> out = s.problems;
  Geometry g = geometryOf(s.header);
  int64_t expected = lengthFor(g, s.header.used);
  int64_t size = static_cast<int64_t>(bytes.size());
  if (size < expected)
    out.push_back("it is " + std::to_string(expected - size) + " bytes shorter than its entries need");
  else if (size > expected)
    out.push_back("it is " + std::to_string(size - expected) + " bytes longer than its entries need");
  std::set<uint64_t> seqs;
  for (const auto& [v, named] : s.entries) {
    std::string where = "entry " + std::to_string(v.entry) + ": ";
    std::string text;
    // The tests run in this order and stop at the first that fails, so an entry gives at most one
    // line. The geometry comes first because textIn looks for the text by the header's.
    if (!sameGeometry(named, g))
      out.push_back(where + "names other limits than the header");
    else if (v.seq >= s.header.nextSeq || v.restoredSeq >= s.header.nextSeq)
      out.push_back(where + "is newer than the header says any entry is");
    else if (!seqs.insert(v.seq).second)
      out.push_back(where + "has the order number of another entry");
    else if (!textIn(bytes, g, v, &text))
      out.push_back(where + "the text of " + described(v) + " is damaged");
  }
  return out;
}

HistorySalvage salvageHistory(const std::vector<char>& bytes, unsigned moduleLength) {
  HistorySalvage out;
  Scan s = scanHistory(bytes);
  Geometry g;
  if (s.headerSound) {
    g = geometryOf(s.header);
  } else {
    out.notes.push_back("the header: " + s.headerProblem);
    // The newest entry that names limits whose texts check out gives them.
    std::vector<const std::pair<KeptVersion, Geometry>*> byAge;
    for (const auto& e : s.entries) byAge.push_back(&e);
    std::sort(byAge.begin(), byAge.end(), [](auto* a, auto* b) { return a->first.seq > b->first.seq; });
    bool found = false;
    std::string text;
    for (const auto* e : byAge) {
      // An entry's checksum proves only the entry. Finding its text where the named geometry puts
      // it also ties that geometry to this file's layout.
      if (textIn(bytes, e->second, e->first, &text)) {
        g = e->second;
        found = true;
        break;
      }
    }
    // No entry had a sound text under the geometry it names, so the loop below can save none: the
    // result is an empty history with usable limits.
    if (!found) {
      g.limits = HistoryLimits{};
      g.textLength = moduleLength ? moduleLength : MAXTEXT;
      g.capacity = historyCapacity(g.limits.bytes, g.textLength);
    }
    out.notes.push_back(found ? "the header: rebuilt from the limits its entries name"
                              : "the header: rebuilt with the default limits");
  }
  out.limits = g.limits;
  // The width for the new file, at least the module's. Texts are still read with g, which
  // describes the old layout.
  out.textLength = std::max(g.textLength, moduleLength);
  std::set<uint64_t> seqs;
  for (const auto& [v, named] : s.entries) {
    std::string text;
    // An order number is recorded only for an entry with the right geometry, and of two entries
    // with the same number the first in the table is taken. Everything refused here is counted in
    // `lost`.
    if (!sameGeometry(named, g) || !seqs.insert(v.seq).second || !textIn(bytes, g, v, &text)) {
      ++out.lost;
      out.notes.push_back("entry " + std::to_string(v.entry) + ": " + described(v) + " could not be saved");
      continue;
    }
    out.versions.push_back({v, std::move(text)});
  }
  if (s.headerSound) {
    for (const std::string& p : s.problems) {
      ++out.lost;
      out.notes.push_back(p + ": it could not be saved");
    }
  }
  std::sort(out.versions.begin(), out.versions.end(),
            [](const SavedVersion& a, const SavedVersion& b) { return a.version.seq < b.version.seq; });
  return out;
}

// Three cuts, in this order: versions beyond each record's keep, texts that do not fit a slot,
// then the oldest of what is left. Applying keep first means that versions it drops anyway do not
// push others out of a full file.
std::vector<char> historyBytes(const HistoryLimits& limits, unsigned textLength,
                               std::vector<SavedVersion> versions) {
  Geometry g{textLength, historyCapacity(limits.bytes, textLength), limits};
  // Sorted by age whatever the caller's order, since the last cut takes from the front: 10
  // versions left with a capacity of 8 lose the first 2.
  std::sort(versions.begin(), versions.end(),
            [](const SavedVersion& a, const SavedVersion& b) { return a.version.seq < b.version.seq; });
  std::vector<KeptVersion> kept;
  for (const SavedVersion& s : versions) kept.push_back(s.version);
  std::set<uint64_t> beyond = beyondKeep(kept, limits.keep);
  std::vector<SavedVersion> out;
  // A text must be at least one byte shorter than its slot, the same rule decodeEntry applies to
  // the stored length.
  for (SavedVersion& s : versions)
    if (!beyond.count(s.version.seq) && s.text.size() < textLength) out.push_back(std::move(s));
  // The oldest go when there are more than the file holds.
  if (static_cast<int>(out.size()) > g.capacity)
    out.erase(out.begin(),
              out.begin() + static_cast<long>(out.size() - static_cast<std::size_t>(g.capacity)));
  return buildHistory(g, out);
}

// ------------------------------------------------------------ the plan

bool HistoryPlan::begin(const std::string& module, unsigned len) {
  // The history is created or widened here, before the change itself is planned, and stays so even
  // if the change is never made. Only the versions kept later are part of the change.
  std::string path = historyPath(module);
  FileKind kind = storeIo().kind(path);
  if (kind == FileKind::None) {
    std::vector<char> bytes = historyBytes(HistoryLimits{}, len, {});
    if (!replaceFile(path, bytes.data(), bytes.size())) {
      note_ = HistoryNote::NotKept;
      return false;
    }
  }
  // Opened for writing: one the change could not write is left out of it.
  FileHandle f(storeIo().kind(path) == FileKind::Regular ? storeIo().open(path, OpenMode::ReadWrite) : -1);
  if (!f.valid() || readOpenHistory(f.get(), &history_) != HistoryState::Sound) {
    note_ = HistoryNote::NotKept;
    return false;
  }
  // A wider module needs wider slots, or keep() would cut its texts.
  if (history_.textLength < len) {
    if (!rebuildHistory(path, f.get(), history_, history_.limits, len)) {
      note_ = HistoryNote::NotKept;
      return false;
    }
    // The rebuild moved every slot, and may have renumbered entries and lowered the capacity, so
    // what was read before no longer describes the file and it is read again.
    f = FileHandle(storeIo().open(path, OpenMode::Read));
    if (!f.valid() || readOpenHistory(f.get(), &history_) != HistoryState::Sound) {
      note_ = HistoryNote::NotKept;
      return false;
    }
  }
  // Keeping nothing is a valid setting, so this returns false without setting NotKept.
  if (history_.limits.keep == 0 || history_.capacity == 0) return false;
  usedBefore_ = history_.used;
  // Taken once, before anything is dropped: a slot freed and filled again within this change still
  // counts as held, because the file has a version's text there until the change is made.
  for (const KeptVersion& v : history_.versions) heldBefore_.insert(v.entry);
  open_ = true;
  return true;
}

// Changes only the plan. The entry is staged as zeros, which decodeEntry reads as free, and a text
// staged for it is withdrawn. `used` stays as it is, so no slot moves. Erasing shifts
// history_.versions, which invalidates pointers into it.
void HistoryPlan::drop(int entry) {
  auto at = std::find_if(history_.versions.begin(), history_.versions.end(),
                         [&](const KeptVersion& v) { return v.entry == entry; });
  if (at != history_.versions.end()) history_.versions.erase(at);
  entries_[entry] = std::vector<char>(HISTORYENTRY, '\0');
  texts_.erase(entry);
}

// Tries a free place among the used entries, then a new one at the end, then the oldest version's.
// With 5 used of 8 and entry 2 free it gives 2; with none free it gives 5 and `used` becomes 6.
int HistoryPlan::takeEntry() {
  std::set<int> taken(history_.damaged.begin(), history_.damaged.end());
  for (const KeptVersion& v : history_.versions) taken.insert(v.entry);
  for (int i = 0; i < history_.used; ++i)
    if (!taken.count(i)) return i;
  if (history_.used < history_.capacity) return history_.used++;
  // Full: the oldest version makes room, or else a damaged entry.
  auto oldest = std::min_element(history_.versions.begin(), history_.versions.end(),
                                 [](const KeptVersion& a, const KeptVersion& b) { return a.seq < b.seq; });
  if (oldest != history_.versions.end()) {
    int entry = oldest->entry;
    // Also stages zeros for the entry, which keep() then overwrites with the new version's bytes.
    drop(entry);
    return entry;
  }
  if (history_.damaged.empty()) return -1;
  int entry = history_.damaged.front();
  history_.damaged.erase(history_.damaged.begin());
  return entry;
}

void HistoryPlan::keep(VersionKind kind, std::string_view name, std::string_view text,
                       std::string_view successor, pm::TextEncoding encoding) {
  // After a begin() that returned false this does nothing, so a caller need not test for it.
  if (!open_) return;
  int entry = takeEntry();
  if (entry < 0) {
    note_ = HistoryNote::NotKept;
    return;
  }
  KeptVersion v;
  v.entry = entry;
  v.seq = history_.nextSeq++;
  v.time = now();
  v.kind = kind;
  v.name = std::string(name.substr(0, MAXNAMELEN));
  v.successor = isRemoval(kind) ? std::string() : std::string(successor.substr(0, MAXNAMELEN));
  // One byte less than the slot at most: with textLength 1000, 999 bytes are kept. A text filling
  // its slot would be refused when the entry is read back.
  std::string_view kept = text.substr(0, history_.textLength - 1);
  v.length = static_cast<uint32_t>(kept.size());
  v.textSum = textChecksum(kept);
  v.encoding = encoding;
  // Added before the chain is worked out, so that the new version is part of it and counts towards
  // keep.
  history_.versions.push_back(v);
  entries_[entry] = encodeEntry(v, geometryOf(history_));
  texts_[entry] = std::string(kept);
  // The record keeps its newest versions.
  std::vector<const KeptVersion*> chain = removedVersions(history_, history_.versions.back());
  // The entry numbers are collected first, as the chain's pointers lead into history_.versions and
  // the first drop() would make them invalid.
  std::vector<int> beyond;
  // begin() refuses a keep of 0, so index 0, the version just added, is never dropped. With keep 3
  // a chain of 4 loses its last, the oldest.
  for (std::size_t i = static_cast<std::size_t>(history_.limits.keep); i < chain.size(); ++i)
    beyond.push_back(chain[i]->entry);
  for (int e : beyond) drop(e);
}

bool HistoryPlan::markRestored(const KeptVersion& v, std::string_view name, pm::TextEncoding encoding) {
  if (!open_) return false;
  // The removal may be gone by now: a keep() earlier in the same plan can have taken its entry to
  // make room.
  auto at = std::find_if(history_.versions.begin(), history_.versions.end(),
                         [&](const KeptVersion& k) { return k.entry == v.entry && k.seq == v.seq; });
  if (at == history_.versions.end() || !isRemoval(at->kind) || at->restoredSeq != 0) return false;
  // Taking the next number makes the link later than the removal, as decodeEntry demands, and
  // places it among the versions in the order the plan's calls were made.
  at->restoredSeq = history_.nextSeq++;
  // The name in the removed record's own bytes, as the walk reads them.
  std::string own(name);
  // If the name cannot be converted, or grows too long for its field, its bytes are stored as they
  // were given.
  if (!pm::convertText(name, encoding, versionEncoding(*at, encoding), own) || own.size() > MAXNAMELEN)
    own = std::string(name);
  at->restoredAs = own.substr(0, MAXNAMELEN);
  // Only the entry is staged; the removal's text stays untouched in its slot.
  entries_[at->entry] = encodeEntry(*at, geometryOf(history_));
  return true;
}

// The writes point into header_, entries_ and texts_, so the plan must outlive their use, and a
// later keep() or markRestored() calls for a new change(). Each call builds the result afresh.
const CompanionChange& HistoryPlan::change() {
  change_ = CompanionChange{};
  if (!open_ || entries_.empty()) return change_;
  Geometry g = geometryOf(history_);
  // Encoded at the end, when `used` and nextSeq include everything the plan did.
  header_ = encodeHeader(g, history_.used, history_.nextSeq);
  change_.suffix = HISTORYSUFFIX;
  change_.writes.push_back({0, header_.data(), header_.size()});
  for (const auto& [entry, bytes] : entries_)
    change_.writes.push_back({HISTORYHEADER + int64_t{entry} * HISTORYENTRY, bytes.data(), bytes.size()});
  // A text into a slot no version held needs none of its old bytes kept.
  for (const auto& [entry, text] : texts_)
    if (!text.empty())
      (heldBefore_.count(entry) ? change_.writes : change_.freeWrites)
          .push_back({textOffset(g.capacity, g.textLength, entry), text.data(), text.size()});
  // Set only when entries were added: going from 3 to 4 used extends the file to the end of the
  // fourth slot. Reused entries leave the length alone.
  if (history_.used > usedBefore_) change_.newLength = lengthFor(g, history_.used);
  // Covers the header and the entries in use before the change, not those it adds.
  change_.identityLength = HISTORYHEADER + int64_t{usedBefore_} * HISTORYENTRY;
  return change_;
}
