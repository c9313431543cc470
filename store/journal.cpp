#include "store/journal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "store/checksum.h"
#include "store/store_io.h"

namespace {

constexpr char MAGIC[8] = {'Q', 'L', 'T', 'J', 'R', 'N', 'L', '2'};
// A journal of a change with a companion: the module's part as above, then
// the companion's.
constexpr char MAGIC3[8] = {'Q', 'L', 'T', 'J', 'R', 'N', 'L', '3'};
constexpr char OLDMAGIC[8] = {'Q', 'L', 'T', 'J', 'R', 'N', 'L', '1'};
// magic, total length, old length, shortest and longest length, identity,
// region count
constexpr std::size_t HEADER = 8 + 8 + 8 + 8 + 8 + 8 + 4;
constexpr std::size_t IDENTITYAT = 40;
constexpr std::size_t COUNTAT = 48;
constexpr std::size_t REGIONHEADER = 8 + 4;  // offset, count
constexpr std::size_t TRAILER = 8;           // checksum
// No change of ours journals more than this (a module is at most ~30 MB).
constexpr int64_t MAXJOURNAL = 64ll * 1024 * 1024;
// Nor has a companion more bytes than this.
constexpr int64_t MAXCOMPANION = 1ll << 40;
// The companion's header: suffix length, old, shortest, longest and
// identity length, identity, region count (the suffix follows the first).
constexpr std::size_t COMPANIONHEADER = 4 + 8 + 8 + 8 + 8 + 8 + 4;
constexpr std::size_t CHUNK = 1 << 20;

// A 64-bit hash of a byte stream fed in pieces of any size: four lanes of
// 8-byte words, so that a whole module hashes at memory speed.
class StreamHash {
 public:
  void feed(const char* p, std::size_t n) {
    total_ += n;
    if (used_) {
      std::size_t take = std::min(n, sizeof block_ - used_);
      std::memcpy(block_ + used_, p, take);
      used_ += take;
      p += take;
      n -= take;
      if (used_ < sizeof block_) return;
      round(block_);
      used_ = 0;
    }
    for (; n >= sizeof block_; p += sizeof block_, n -= sizeof block_) round(p);
    std::memcpy(block_, p, n);
    used_ = n;
  }

  uint64_t finish() {
    std::memset(block_ + used_, 0, sizeof block_ - used_);
    round(block_);
    uint64_t h = total_ * P1;
    for (uint64_t lane : lanes_) h = (rotl(h ^ lane * P2, 27) * P1) + P3;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    return h;
  }

 private:
  static constexpr uint64_t P1 = 0x9E3779B185EBCA87ull;
  static constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4Full;
  static constexpr uint64_t P3 = 0x165667B19E3779F9ull;
  static uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

  void round(const char* p) {
    for (int i = 0; i < 4; ++i) {
      uint64_t w;
      std::memcpy(&w, p + 8 * i, 8);
      lanes_[i] = rotl(lanes_[i] + w * P2, 31) * P1;
    }
  }

  uint64_t lanes_[4] = {P1 + P2, P2, 0, 0 - P1};
  char block_[32] = {};
  std::size_t used_ = 0;
  uint64_t total_ = 0;
};

// The identity: the bytes of [0, oldLength) outside every region, in order
// of offset, hashed. `read` gives count bytes at an offset, false when they
// are not all there.
using ReadAt = std::function<bool(int64_t offset, std::size_t count, char* out)>;

bool identityOf(int64_t oldLength, const std::vector<JournalRegion>& regions, const ReadAt& read,
                uint64_t* out) {
  std::vector<std::pair<int64_t, int64_t>> touched;
  for (const auto& r : regions) {
    int64_t from = std::max<int64_t>(r.offset, 0);
    int64_t to = std::min<int64_t>(r.offset + static_cast<int64_t>(r.bytes.size()), oldLength);
    if (from < to) touched.emplace_back(from, to);
  }
  std::sort(touched.begin(), touched.end());
  StreamHash hash;
  std::vector<char> buffer;
  int64_t at = 0;
  auto hashUpTo = [&](int64_t end) {
    while (at < end) {
      std::size_t n = static_cast<std::size_t>(std::min<int64_t>(end - at, CHUNK));
      buffer.resize(n);
      if (!read(at, n, buffer.data())) return false;
      hash.feed(buffer.data(), n);
      at += static_cast<int64_t>(n);
    }
    return true;
  };
  for (const auto& [from, to] : touched) {
    if (!hashUpTo(from)) return false;
    at = std::max(at, to);
  }
  if (!hashUpTo(oldLength)) return false;
  *out = hash.finish();
  return true;
}

template <typename T>
void put(std::vector<char>& out, T value) {
  std::size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &value, sizeof(T));
}

template <typename T>
T get(const std::vector<char>& in, std::size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof(T));
  return value;
}

std::mutex noticeMutex;
std::vector<std::string> setAside;  // journals set aside and not yet reported

int removeJournal(const std::string& module) {
  if (storeIo().unlink(journalPath(module)) != 0) return 0;
  storeIo().fsyncDir(directoryOf(module));
  return 1;
}

// Moves the journal out of the module's way under the first free name of
// "<journal>.unmatched", "<journal>.unmatched-2", ...; 1 when it is moved.
int setJournalAside(const std::string& module) {
  std::string path = journalPath(module);
  for (int i = 1; i <= 1000; ++i) {
    std::string target = path + ".unmatched";
    if (i > 1) target.append("-").append(std::to_string(i));
    if (storeIo().kind(target) != FileKind::None) continue;
    if (storeIo().rename(path, target) != 0) return 0;
    storeIo().fsyncDir(directoryOf(module));
    std::lock_guard lock(noticeMutex);
    setAside.push_back(target);
    return 1;
  }
  return 0;
}

// Puts the journalled bytes back and the old length; 1 when it is on disk.
int restore(int fd, int64_t oldLength, const std::vector<JournalRegion>& regions) {
  for (const auto& r : regions) {
    if (!writeFully(fd, r.bytes.data(), r.bytes.size(), r.offset)) return 0;
  }
  if (storeIo().ftruncate(fd, oldLength) != 0) return 0;
  return storeIo().fsync(fd) == 0 ? 1 : 0;
}

// Writes the journal and makes it and its name durable; 1 on success.
int writeJournal(const std::string& module, const std::vector<char>& bytes) {
  std::string path = journalPath(module);
  FileHandle jf(storeIo().open(path, OpenMode::Replace));
  if (!jf.valid()) return 0;
  bool ok = writeFully(jf.get(), bytes.data(), bytes.size(), 0) && storeIo().fsync(jf.get()) == 0;
  if (jf.reset() != 0) ok = false;
  if (ok && storeIo().fsyncDir(directoryOf(module)) != 0) ok = false;
  if (!ok) storeIo().unlink(path);
  return ok ? 1 : 0;
}

ReadAt fileReader(int fd) {
  return [fd](int64_t offset, std::size_t count, char* out) {
    return readFully(fd, out, count, offset) == static_cast<int64_t>(count);
  };
}

// Parses `count` regions at `*at` (before `end`), each within [0, length);
// false when they do not. *at is moved past them.
bool parseRegions(const std::vector<char>& in, std::size_t* at, std::size_t end, uint32_t count,
                  int64_t length, std::vector<JournalRegion>* regions) {
  std::vector<JournalRegion> out;
  std::size_t p = *at;
  for (uint32_t i = 0; i < count; ++i) {
    if (end - p < REGIONHEADER) return false;
    int64_t offset = get<int64_t>(in, p);
    uint32_t n = get<uint32_t>(in, p + 8);
    p += REGIONHEADER;
    if (end - p < n) return false;
    if (offset < 0 || offset > length || static_cast<int64_t>(n) > length - offset) return false;
    out.push_back(JournalRegion{
        offset, std::vector<char>(in.begin() + static_cast<long>(p), in.begin() + static_cast<long>(p + n))});
    p += n;
  }
  *at = p;
  *regions = std::move(out);
  return true;
}

// The companion's part at `*at` of a journal of the third format.
bool parseCompanion(const std::vector<char>& in, std::size_t* at, std::size_t end, CompanionJournal* out) {
  std::size_t p = *at;
  if (end - p < 4) return false;
  uint32_t n = get<uint32_t>(in, p);
  p += 4;
  if (n == 0 || n > 255 || end - p < n + COMPANIONHEADER - 4) return false;
  CompanionJournal c;
  c.suffix.assign(in.data() + p, n);
  p += n;
  c.oldLength = get<int64_t>(in, p);
  c.minLength = get<int64_t>(in, p + 8);
  c.maxLength = get<int64_t>(in, p + 16);
  c.identityLength = get<int64_t>(in, p + 24);
  c.identity = get<uint64_t>(in, p + 32);
  uint32_t count = get<uint32_t>(in, p + 40);
  p += COMPANIONHEADER - 4;
  if (c.oldLength < 0 || c.oldLength > MAXCOMPANION || c.minLength < 0 || c.minLength > c.oldLength ||
      c.maxLength < c.oldLength || c.maxLength > MAXCOMPANION || c.identityLength < 0 ||
      c.identityLength > c.oldLength)
    return false;
  if (c.suffix.find('/') != std::string::npos || c.suffix.find('\0') != std::string::npos) return false;
  if (!parseRegions(in, &p, end, count, c.oldLength, &c.regions)) return false;
  *at = p;
  *out = std::move(c);
  return true;
}

// The module's regions and, in the third format, the companion's part of a
// journal's body, without checking its length or checksum; false when they
// do not parse or do not fill the body.
bool parseBody(const std::vector<char>& in, std::size_t body, int64_t length, bool companion,
               std::vector<JournalRegion>* regions, CompanionJournal* part) {
  std::size_t at = HEADER;
  if (!parseRegions(in, &at, body, get<uint32_t>(in, COUNTAT), length, regions)) return false;
  if (companion && !parseCompanion(in, &at, body, part)) return false;
  return at == body;
}

}  // namespace

std::string journalPath(const std::string& module) { return module + "-journal"; }

bool hasJournal(const std::string& module) { return storeIo().kind(journalPath(module)) != FileKind::None; }

std::vector<std::string> takeSetAsideJournals() {
  std::lock_guard lock(noticeMutex);
  std::vector<std::string> out;
  out.swap(setAside);
  return out;
}

namespace {

ReadAt bytesReader(const std::vector<char>& bytes) {
  return [&bytes](int64_t offset, std::size_t count, char* out) {
    if (offset < 0 || static_cast<uint64_t>(offset) + count > bytes.size()) return false;
    std::memcpy(out, bytes.data() + offset, count);
    return true;
  };
}

}  // namespace

uint64_t moduleIdentity(const std::vector<char>& module, int64_t oldLength,
                        const std::vector<JournalRegion>& regions) {
  uint64_t id = 0;
  identityOf(oldLength, regions, bytesReader(module), &id);
  return id;
}

bool journalMatches(const JournalContents& c, const std::vector<char>& module) {
  int64_t size = static_cast<int64_t>(module.size());
  return size >= c.minLength && size <= c.maxLength &&
         moduleIdentity(module, c.oldLength, c.regions) == c.identity;
}

bool companionMatches(const CompanionJournal& c, const std::vector<char>& companion) {
  int64_t size = static_cast<int64_t>(companion.size());
  return size >= c.minLength && size <= c.maxLength &&
         moduleIdentity(companion, c.identityLength, c.regions) == c.identity;
}

namespace {

void putRegions(std::vector<char>& out, const std::vector<JournalRegion>& regions) {
  for (const auto& r : regions) {
    put<int64_t>(out, r.offset);
    put<uint32_t>(out, static_cast<uint32_t>(r.bytes.size()));
    std::size_t at = out.size();
    out.resize(at + r.bytes.size());
    if (!r.bytes.empty()) std::memcpy(out.data() + at, r.bytes.data(), r.bytes.size());
  }
}

}  // namespace

std::vector<char> encodeJournal(const JournalContents& c) {
  bool companion = !c.companion.suffix.empty();
  std::vector<char> out(companion ? MAGIC3 : MAGIC, (companion ? MAGIC3 : MAGIC) + 8);
  put<uint64_t>(out, 0);  // total length, filled in below
  put<int64_t>(out, c.oldLength);
  put<int64_t>(out, c.minLength);
  put<int64_t>(out, c.maxLength);
  put<uint64_t>(out, c.identity);
  put<uint32_t>(out, static_cast<uint32_t>(c.regions.size()));
  putRegions(out, c.regions);
  if (companion) {
    const CompanionJournal& k = c.companion;
    put<uint32_t>(out, static_cast<uint32_t>(k.suffix.size()));
    out.insert(out.end(), k.suffix.begin(), k.suffix.end());
    put<int64_t>(out, k.oldLength);
    put<int64_t>(out, k.minLength);
    put<int64_t>(out, k.maxLength);
    put<int64_t>(out, k.identityLength);
    put<uint64_t>(out, k.identity);
    put<uint32_t>(out, static_cast<uint32_t>(k.regions.size()));
    putRegions(out, k.regions);
  }
  uint64_t total = out.size() + TRAILER;
  std::memcpy(out.data() + 8, &total, sizeof total);
  put<uint64_t>(out, checksum(out.data(), out.size()));
  return out;
}

void sealJournal(std::vector<char>& bytes, const std::vector<char>* module) {
  if (bytes.size() < HEADER + TRAILER) return;
  uint64_t total = bytes.size();
  std::memcpy(bytes.data() + 8, &total, sizeof total);
  std::size_t body = bytes.size() - TRAILER;
  int64_t length = get<int64_t>(bytes, 16);
  bool third = std::memcmp(bytes.data(), MAGIC3, 8) == 0;
  std::vector<JournalRegion> regions;
  CompanionJournal part;
  if (module && length >= 0 && length <= MAXJOURNAL &&
      parseBody(bytes, body, length, third, &regions, &part)) {
    uint64_t id = moduleIdentity(*module, length, regions);
    std::memcpy(bytes.data() + IDENTITYAT, &id, sizeof id);
  }
  uint64_t sum = checksum(bytes.data(), body);
  std::memcpy(bytes.data() + body, &sum, sizeof sum);
}

JournalState decodeJournal(const std::vector<char>& in, JournalContents* out) {
  if (in.size() < HEADER + TRAILER) return JournalState::Torn;
  std::size_t body = in.size() - TRAILER;
  bool sealed = get<uint64_t>(in, 8) == in.size() && get<uint64_t>(in, body) == checksum(in.data(), body);
  if (std::memcmp(in.data(), OLDMAGIC, 8) == 0 && sealed) return JournalState::Foreign;
  bool third = std::memcmp(in.data(), MAGIC3, 8) == 0;
  if ((!third && std::memcmp(in.data(), MAGIC, 8) != 0) || !sealed) return JournalState::Torn;
  int64_t length = get<int64_t>(in, 16);
  if (length < 0 || length > MAXJOURNAL) return JournalState::Torn;
  JournalContents c;
  c.oldLength = length;
  c.minLength = get<int64_t>(in, 24);
  c.maxLength = get<int64_t>(in, 32);
  c.identity = get<uint64_t>(in, IDENTITYAT);
  if (c.minLength < 0 || c.minLength > length || c.maxLength < length) return JournalState::Torn;
  if (!parseBody(in, body, length, third, &c.regions, &c.companion)) return JournalState::Torn;
  *out = std::move(c);
  return JournalState::Sound;
}

namespace {

// Puts the companion's old bytes back when the file under its name is
// still the one the journal was written for; 1 unless that fails.
int rollBackCompanion(const std::string& module, const CompanionJournal& c) {
  if (c.suffix.empty()) return 1;
  std::string path = module + c.suffix;
  if (storeIo().kind(path) != FileKind::Regular) return 1;
  FileHandle f(storeIo().open(path, OpenMode::ReadWrite));
  if (!f.valid()) return 0;
  int64_t size = storeIo().size(f.get());
  if (size < 0) return 0;
  uint64_t id = 0;
  if (size < c.minLength || size > c.maxLength ||
      !identityOf(c.identityLength, c.regions, fileReader(f.get()), &id) || id != c.identity)
    return 1;  // not the file of this change: left as it is
  if (!restore(f.get(), c.oldLength, c.regions)) return 0;
  return f.reset() == 0 ? 1 : 0;
}

}  // namespace

int rollBackJournal(int fd, const std::string& module) {
  std::string path = journalPath(module);
  FileKind kind = storeIo().kind(path);
  if (kind == FileKind::None) return 1;
  if (kind != FileKind::Regular) return setJournalAside(module);
  std::vector<char> bytes;
  {
    FileHandle jf(storeIo().open(path, OpenMode::Read));
    if (!jf.valid()) return 0;
    int64_t size = storeIo().size(jf.get());
    if (size < 0) return 0;
    // Far larger than any journal of ours: not one.
    if (size > MAXJOURNAL + static_cast<int64_t>(CHUNK)) return setJournalAside(module);
    bytes.resize(static_cast<std::size_t>(size));
    if (readFully(jf.get(), bytes.data(), bytes.size(), 0) != size) return 0;
  }
  JournalContents c;
  switch (decodeJournal(bytes, &c)) {
    case JournalState::Torn:
      // Torn before it was complete: the module was not touched yet.
      return removeJournal(module);
    case JournalState::Foreign:
      return setJournalAside(module);
    case JournalState::Sound:
      break;
  }
  uint64_t id = 0;
  int64_t size = storeIo().size(fd);
  if (size < 0) return 0;
  if (size < c.minLength || size > c.maxLength || !identityOf(c.oldLength, c.regions, fileReader(fd), &id) ||
      id != c.identity) {
    // The file under the module's name is not the one the journal was
    // written for: it is never rolled back onto it.
    return setJournalAside(module);
  }
  if (!rollBackCompanion(module, c.companion)) return 0;
  if (!restore(fd, c.oldLength, c.regions)) return 0;
  return removeJournal(module);
}

namespace {

// One file's part of a journal.
struct Part {
  int64_t oldLength = 0, minLength = 0, maxLength = 0;
  std::vector<JournalRegion> regions;
};

// The old bytes of every region `writes` overwrite and of what a new length
// cuts off, and the lengths of the file open as fd while they are made, at
// most `most`; false when they cannot be read or the file is too long.
bool journalPart(int fd, const std::vector<ModuleWrite>& writes, const std::vector<ModuleWrite>& unkept,
                 int64_t newLength, int64_t most, Part* c) {
  c->oldLength = storeIo().size(fd);
  // No file of ours is this long; its journal could not be told from a torn one.
  if (c->oldLength < 0 || c->oldLength > most) return false;
  auto keep = [&](int64_t from, int64_t to) {
    to = std::min(to, c->oldLength);
    if (from >= to) return true;
    JournalRegion r{from, std::vector<char>(static_cast<std::size_t>(to - from))};
    if (readFully(fd, r.bytes.data(), r.bytes.size(), from) != to - from) return false;
    c->regions.push_back(std::move(r));
    return true;
  };
  c->minLength = c->maxLength = c->oldLength;
  for (const auto& w : writes) {
    if (w.offset < 0 || !keep(w.offset, w.offset + static_cast<int64_t>(w.count))) return false;
    c->maxLength = std::max(c->maxLength, w.offset + static_cast<int64_t>(w.count));
  }
  for (const auto& w : unkept) {
    if (w.offset < 0) return false;
    c->maxLength = std::max(c->maxLength, w.offset + static_cast<int64_t>(w.count));
  }
  if (newLength >= 0) {
    if (!keep(newLength, c->oldLength)) return false;
    c->minLength = std::min(c->minLength, newLength);
    c->maxLength = std::max(c->maxLength, newLength);
  }
  return c->maxLength <= most;
}

// Makes the writes and the new length and fsyncs the file; true when all
// of it worked.
bool makeChange(int fd, const std::vector<ModuleWrite>& writes, const std::vector<ModuleWrite>& unkept,
                int64_t newLength) {
  for (const auto* list : {&writes, &unkept})
    for (const auto& w : *list) {
      if (!writeFully(fd, w.data, w.count, w.offset)) return false;
    }
  if (newLength >= 0 && storeIo().ftruncate(fd, newLength) != 0) return false;
  return storeIo().fsync(fd) == 0;
}

}  // namespace

int applyChange(int fd, const std::string& module, const ModuleChange& change) {
  if (!rollBackJournal(fd, module)) return 0;
  JournalContents c;
  Part part;
  if (!journalPart(fd, change.writes, {}, change.newLength, MAXJOURNAL, &part)) return 0;
  c.oldLength = part.oldLength;
  c.minLength = part.minLength;
  c.maxLength = part.maxLength;
  c.regions = std::move(part.regions);
  if (!identityOf(c.oldLength, c.regions, fileReader(fd), &c.identity)) return 0;

  const CompanionChange& k = change.companion;
  FileHandle companion;
  if (!k.suffix.empty()) {
    companion = FileHandle(storeIo().open(module + k.suffix, OpenMode::ReadWrite));
    Part kp;
    if (!companion.valid() ||
        !journalPart(companion.get(), k.writes, k.freeWrites, k.newLength, MAXCOMPANION, &kp))
      return 0;
    CompanionJournal& cj = c.companion;
    cj.suffix = k.suffix;
    cj.oldLength = kp.oldLength;
    cj.minLength = kp.minLength;
    cj.maxLength = kp.maxLength;
    cj.identityLength = std::clamp<int64_t>(k.identityLength, 0, kp.oldLength);
    cj.regions = std::move(kp.regions);
    if (!identityOf(cj.identityLength, cj.regions, fileReader(companion.get()), &cj.identity)) return 0;
  }

  if (!writeJournal(module, encodeJournal(c))) return 0;

  bool ok = !companion.valid() || makeChange(companion.get(), k.writes, k.freeWrites, k.newLength);
  if (ok) ok = makeChange(fd, change.writes, {}, change.newLength);
  if (ok && storeIo().unlink(journalPath(module)) == 0) {
    // A failed directory fsync here leaves the change in place and visible;
    // at worst a crash brings the journal back and rolls back to the old
    // state, which is as consistent as the new one.
    storeIo().fsyncDir(directoryOf(module));
    return 1;
  }
  // Put the old bytes back now; when even that fails the journal stays and
  // the next open rolls the module back.
  bool back = !companion.valid() || restore(companion.get(), c.companion.oldLength, c.companion.regions);
  if (back && restore(fd, c.oldLength, c.regions)) removeJournal(module);
  return 0;
}
