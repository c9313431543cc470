/*
 * Gathers a module's bytes, its journal and its history into one image, and can undo an unfinished
 * change in a copy of that image. readModuleImage goes in a fixed order: the bytes come first
 * because readJournal matches the journal against them, and the module's handle stays in scope
 * until the history has been read. A journal that is torn or unmatched leaves only its state in
 * the image, while a sound one leaves its old bytes too. rolledBack then needs nothing but the
 * image.
 */
#include "qnb/image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/history.h"
#include "store/store_io.h"

namespace qnbcli {

namespace {

// The store never journals more than a module's worth; anything longer is
// taken as torn, as the store takes it.
constexpr int64_t kMaxJournal = 64ll * 1024 * 1024;

// Expects out->bytes to hold the module already, and fills the journal fields of out only when it
// returns Sound.
JournalState readJournal(const std::string& module, ModuleImage* out) {
  std::string path = journalPath(module);
  FileKind kind = storeIo().kind(path);
  if (kind == FileKind::None) return JournalState::None;
  if (kind != FileKind::Regular) return JournalState::Unmatched;  // no journal: set aside
  FileHandle jf(storeIo().open(path, OpenMode::Read));
  if (!jf.valid()) return JournalState::Torn;
  int64_t size = storeIo().size(jf.get());
  // The size is checked before the buffer is made, so a huge file costs no memory.
  if (size < 0 || size > kMaxJournal) return JournalState::Torn;
  std::vector<char> bytes(static_cast<std::size_t>(size));
  if (readFully(jf.get(), bytes.data(), bytes.size(), 0) != size) return JournalState::Torn;
  JournalContents c;
  // The leading :: picks the store's own JournalState, which differs from the enum of this
  // namespace; its Foreign becomes Unmatched here.
  switch (::decodeJournal(bytes, &c)) {
    case ::JournalState::Torn:
      return JournalState::Torn;
    case ::JournalState::Foreign:
      return JournalState::Unmatched;
    case ::JournalState::Sound:
      break;
  }
  // A journal can be whole and still belong to another copy, so its contents count only when they
  // fit the bytes just read.
  if (!journalMatches(c, out->bytes)) return JournalState::Unmatched;
  out->journalOldLength = c.oldLength;
  out->journalRegions = std::move(c.regions);
  out->journalCompanion = std::move(c.companion);
  return JournalState::Sound;
}

}  // namespace

bool readHistoryFile(const std::string& path, std::vector<char>* out) {
  if (storeIo().kind(path) == FileKind::None) return false;
  FileHandle f(storeIo().open(path, OpenMode::Read));
  out->clear();
  if (!f.valid()) return true;
  // A failed size is negative, stays so through min and is caught by the next line.
  int64_t size = std::min<int64_t>(storeIo().size(f.get()), MAXHISTORYBYTES);
  if (size <= 0) return true;
  out->resize(static_cast<std::size_t>(size));
  int64_t n = readFully(f.get(), out->data(), out->size(), 0);
  // Keeps only what was really read; a failed read gives a negative count and so no bytes.
  out->resize(static_cast<std::size_t>(std::max<int64_t>(n, 0)));
  return true;
}

namespace {

// Puts regions back into bytes and gives them the old length.
void putBack(std::vector<char>& b, int64_t oldLength, const std::vector<JournalRegion>& regions) {
  // With an old length of 100, a region of 20 bytes at offset 90 puts back 10 bytes and ends at
  // 100; one at offset 100 or later is skipped, as the final resize would cut it off.
  for (const auto& r : regions) {
    if (r.offset >= oldLength) continue;
    std::size_t count = static_cast<std::size_t>(std::min<int64_t>(r.bytes.size(), oldLength - r.offset));
    std::size_t end = static_cast<std::size_t>(r.offset) + count;
    // The bytes may be shorter than the region's end, so they grow with zeros before the copy.
    if (b.size() < end) b.resize(end, '\0');
    std::memcpy(b.data() + r.offset, r.bytes.data(), count);
  }
  b.resize(static_cast<std::size_t>(oldLength), '\0');
}

}  // namespace

ImageRead readModuleImage(const std::string& path, ModuleImage* out, std::string* error) {
  *out = ModuleImage{};
  switch (storeIo().kind(path)) {
    case FileKind::None:
      *error = "no such module";
      return ImageRead::Missing;
    case FileKind::Regular:
      break;
    default:
      *error = "not a regular file";
      return ImageRead::NotRegular;
  }
  // The shared lock waits for a change in progress, so a journal seen while
  // it is held was left by a change that never finished.
  FileHandle f(storeIo().open(path, OpenMode::Read));
  if (!f.valid() || storeIo().lock(f.get(), LockMode::Shared) != 0) {
    *error = "cannot open it: " + std::string(std::strerror(errno));
    return ImageRead::Unreadable;
  }
  out->fileSize = storeIo().size(f.get());
  if (out->fileSize < 0) {
    *error = "cannot read it: " + std::string(std::strerror(errno));
    return ImageRead::Unreadable;
  }
  // fileSize keeps the true length, so a file longer than a module can be still shows as such
  // although only its start is held.
  out->bytes.resize(static_cast<std::size_t>(std::min(out->fileSize, MAXMODULESIZE)));
  int64_t n = readFully(f.get(), out->bytes.data(), out->bytes.size(), 0);
  if (n < 0) {
    *error = "cannot read it: " + std::string(std::strerror(errno));
    return ImageRead::Unreadable;
  }
  out->bytes.resize(static_cast<std::size_t>(n));
  // Must follow the resize above, so that the journal is matched against bytes that were read and
  // not against filler.
  out->journal = readJournal(path, out);
  out->history = readHistoryFile(historyPath(path), &out->historyBytes);
  return ImageRead::Read;
}

ModuleImage rolledBack(const ModuleImage& image) {
  ModuleImage out = image;
  if (image.journal != JournalState::Sound) return out;
  // The length is capped for the bytes held in memory, while fileSize below takes the journal's
  // length uncapped.
  putBack(out.bytes, std::min(image.journalOldLength, MAXMODULESIZE), image.journalRegions);
  const CompanionJournal& c = image.journalCompanion;
  // The history is rolled back only if the journal's part names this suffix, its length is within
  // the limit and it matches the bytes at hand; otherwise it stays as read while the module's
  // bytes are still rolled back.
  if (image.history && c.suffix == HISTORYSUFFIX && c.oldLength <= MAXHISTORYBYTES &&
      companionMatches(c, image.historyBytes))
    putBack(out.historyBytes, c.oldLength, c.regions);
  out.fileSize = image.journalOldLength;
  // With the journal cleared, rolling the result back again changes nothing.
  out.journal = JournalState::None;
  out.journalRegions.clear();
  out.journalCompanion = CompanionJournal{};
  return out;
}

std::string moduleOfHistory(const std::string& path) {
  std::string suffix = HISTORYSUFFIX;
  // A path that is the suffix alone is refused too, since the module's name would be empty.
  if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  std::string module = path.substr(0, path.size() - suffix.size());
  return storeIo().kind(module) == FileKind::Regular ? module : std::string();
}

}  // namespace qnbcli
