#include "store/journal.h"

#include <algorithm>
#include <cstring>

#include "store/store_io.h"

namespace {

constexpr char MAGIC[8] = {'Q', 'L', 'T', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t HEADER = 8 + 8 + 8 + 4;  // magic, total length, old length, region count
constexpr std::size_t REGIONHEADER = 8 + 4;    // offset, count
constexpr std::size_t TRAILER = 8;             // checksum
// No change of ours journals more than this (a module is at most ~30 MB).
constexpr int64_t MAXJOURNAL = 64ll * 1024 * 1024;

uint64_t checksum(const char* p, std::size_t n) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 0x100000001b3ull;
  }
  return h;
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

int removeJournal(const std::string& module) {
  if (storeIo().unlink(journalPath(module)) != 0) return 0;
  storeIo().fsyncDir(directoryOf(module));
  return 1;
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

}  // namespace

std::string journalPath(const std::string& module) { return module + "-journal"; }

bool hasJournal(const std::string& module) {
  return storeIo().kind(journalPath(module)) != FileKind::None;
}

std::vector<char> encodeJournal(int64_t oldLength, const std::vector<JournalRegion>& regions) {
  std::vector<char> out(MAGIC, MAGIC + 8);
  put<uint64_t>(out, 0);  // total length, filled in below
  put<int64_t>(out, oldLength);
  put<uint32_t>(out, static_cast<uint32_t>(regions.size()));
  for (const auto& r : regions) {
    put<int64_t>(out, r.offset);
    put<uint32_t>(out, static_cast<uint32_t>(r.bytes.size()));
    std::size_t at = out.size();
    out.resize(at + r.bytes.size());
    if (!r.bytes.empty()) std::memcpy(out.data() + at, r.bytes.data(), r.bytes.size());
  }
  uint64_t total = out.size() + TRAILER;
  std::memcpy(out.data() + 8, &total, sizeof total);
  put<uint64_t>(out, checksum(out.data(), out.size()));
  return out;
}

void sealJournal(std::vector<char>& bytes) {
  if (bytes.size() < HEADER + TRAILER) return;
  uint64_t total = bytes.size();
  std::memcpy(bytes.data() + 8, &total, sizeof total);
  std::size_t body = bytes.size() - TRAILER;
  uint64_t sum = checksum(bytes.data(), body);
  std::memcpy(bytes.data() + body, &sum, sizeof sum);
}

bool decodeJournal(const std::vector<char>& in, int64_t* oldLength,
                   std::vector<JournalRegion>* regions) {
  if (in.size() < HEADER + TRAILER) return false;
  if (std::memcmp(in.data(), MAGIC, 8) != 0) return false;
  if (get<uint64_t>(in, 8) != in.size()) return false;
  std::size_t body = in.size() - TRAILER;
  if (get<uint64_t>(in, body) != checksum(in.data(), body)) return false;
  int64_t length = get<int64_t>(in, 16);
  if (length < 0 || length > MAXJOURNAL) return false;
  uint32_t count = get<uint32_t>(in, 24);
  std::vector<JournalRegion> out;
  std::size_t at = HEADER;
  for (uint32_t i = 0; i < count; ++i) {
    if (body - at < REGIONHEADER) return false;
    int64_t offset = get<int64_t>(in, at);
    uint32_t n = get<uint32_t>(in, at + 8);
    at += REGIONHEADER;
    if (body - at < n) return false;
    if (offset < 0 || offset > length || static_cast<int64_t>(n) > length - offset) return false;
    out.push_back(JournalRegion{offset, std::vector<char>(in.begin() + static_cast<long>(at),
                                                          in.begin() + static_cast<long>(at + n))});
    at += n;
  }
  if (at != body) return false;
  *oldLength = length;
  *regions = std::move(out);
  return true;
}

int rollBackJournal(int fd, const std::string& module) {
  std::string path = journalPath(module);
  if (storeIo().kind(path) == FileKind::None) return 1;
  std::vector<char> bytes;
  {
    FileHandle jf(storeIo().open(path, OpenMode::Read));
    if (!jf.valid()) return 0;
    int64_t size = storeIo().size(jf.get());
    if (size < 0) return 0;
    if (size <= MAXJOURNAL) {
      bytes.resize(static_cast<std::size_t>(size));
      if (readFully(jf.get(), bytes.data(), bytes.size(), 0) != size) return 0;
    }
  }
  int64_t oldLength = 0;
  std::vector<JournalRegion> regions;
  if (!decodeJournal(bytes, &oldLength, &regions)) {
    // Torn before it was complete: the module was not touched yet.
    return removeJournal(module);
  }
  if (!restore(fd, oldLength, regions)) return 0;
  return removeJournal(module);
}

int applyChange(int fd, const std::string& module, const ModuleChange& change) {
  if (!rollBackJournal(fd, module)) return 0;
  int64_t oldLength = storeIo().size(fd);
  if (oldLength < 0) return 0;

  // The old bytes of every region the change overwrites or cuts off.
  std::vector<JournalRegion> regions;
  auto keep = [&](int64_t from, int64_t to) {
    to = std::min(to, oldLength);
    if (from >= to) return true;
    JournalRegion r{from, std::vector<char>(static_cast<std::size_t>(to - from))};
    if (readFully(fd, r.bytes.data(), r.bytes.size(), from) != to - from) return false;
    regions.push_back(std::move(r));
    return true;
  };
  for (const auto& w : change.writes) {
    if (w.offset < 0 || !keep(w.offset, w.offset + static_cast<int64_t>(w.count))) return 0;
  }
  if (change.newLength >= 0 && !keep(change.newLength, oldLength)) return 0;

  if (!writeJournal(module, encodeJournal(oldLength, regions))) return 0;

  bool ok = true;
  for (const auto& w : change.writes) {
    if (!(ok = writeFully(fd, w.data, w.count, w.offset))) break;
  }
  if (ok && change.newLength >= 0) ok = storeIo().ftruncate(fd, change.newLength) == 0;
  if (ok) ok = storeIo().fsync(fd) == 0;
  if (ok && storeIo().unlink(journalPath(module)) == 0) {
    // A failed directory fsync here leaves the change in place and visible;
    // at worst a crash brings the journal back and rolls back to the old
    // state, which is as consistent as the new one.
    storeIo().fsyncDir(directoryOf(module));
    return 1;
  }
  // Put the old bytes back now; when even that fails the journal stays and
  // the next open rolls the module back.
  if (restore(fd, oldLength, regions)) removeJournal(module);
  return 0;
}
