#include "store/resize.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/module_list.h"
#include "store/record_store.h"

namespace {

// Slots are read and written this many bytes at a time, about.
constexpr std::size_t kChunkBytes = 1 << 20;

std::string inFolder(const std::string& dir, const char* name) {
  return dir == "/" ? std::string("/") + name : dir + "/" + name;
}

std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The characters of a record text as every reader takes them: up to its
// terminator, and never the last of its len bytes.
unsigned textLength(const uint8_t* text, unsigned len) {
  return static_cast<unsigned>(strnlen(reinterpret_cast<const char*>(text), len - 1));
}

int slotsPerChunk(unsigned len) {
  return std::max(1, static_cast<int>(kChunkBytes / (static_cast<std::size_t>(len) + SLOTHEADER)));
}

// The module's index as its file holds it, its record length and count.
struct RawIndex {
  std::unique_ptr<DAT[]> entries = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  int records = 0;
};

// 1 when the index of the module open as fd is read and sound.
int readRawIndex(int fd, RawIndex* out) {
  std::memset(out->entries.get(), 0, INDEXSIZE);
  if (readFully(fd, out->entries.get(), INDEXSIZE, 0) < 0) return 0;
  out->len = indexLength(out->entries[0]);
  if (out->len == 0) return 0;
  out->records = countRecords(out->entries.get());
  return 1;
}

// Reads slots [first, first + count) of a module of record length len into
// `buffer`; bytes beyond the file's end read as zero. 1 unless a read fails.
int readSlots(int fd, unsigned len, int first, int count, std::vector<uint8_t>& buffer) {
  std::size_t bytes = static_cast<std::size_t>(count) * (len + SLOTHEADER);
  buffer.assign(bytes, 0);
  return readFully(fd, buffer.data(), bytes, slotOffset(len, first)) < 0 ? 0 : 1;
}

// The resize's copy, created or taken over from an unfinished resize, with
// its exclusive lock; an invalid handle when it cannot be had (*busy: another
// resize holds it).
FileHandle openCopy(const std::string& path, bool* busy) {
  *busy = false;
  bool leftover = false;
  FileHandle f(storeIo().open(path, OpenMode::CreateNew));
  if (!f.valid()) {
    if (storeIo().kind(path) != FileKind::Regular) return {};
    f = FileHandle(storeIo().open(path, OpenMode::ReadWrite));
    leftover = true;
  }
  if (!f.valid()) return {};
  if (storeIo().tryLock(f.get(), LockMode::Exclusive) != 0 || !storeIo().sameFile(f.get(), path)) {
    *busy = true;
    return {};
  }
  if (leftover && storeIo().ftruncate(f.get(), 0) != 0) return {};
  return f;
}

// Takes away the copy (and the old module's second name) of a resize that
// does not go on.
void discard(FileHandle& copy, const std::string& copyPath, const std::string& oldPath, bool linked) {
  storeIo().unlink(copyPath);
  if (linked) storeIo().unlink(oldPath);
  copy.reset();
}

// Writes the new module into `copy`: the index with entry 0 holding newLen,
// then every slot with its header and its text cut or filled to newLen.
ResizeResult writeCopy(int module, int copy, const RawIndex& old, unsigned newLen) {
  auto index = std::make_unique<DAT[]>(MAXRECS);
  std::memcpy(index.get(), old.entries.get(), INDEXSIZE);
  index[0].alIndex = static_cast<int16_t>(newLen);
  if (!writeFully(copy, index.get(), INDEXSIZE, 0)) return ResizeResult::Failed;

  std::vector<uint8_t> in, out;
  unsigned keep = std::min(old.len, newLen);
  int step = slotsPerChunk(old.len);
  for (int first = 0; first < old.records; first += step) {
    int count = std::min(step, old.records - first);
    if (!readSlots(module, old.len, first, count, in)) return ResizeResult::Failed;
    out.assign(static_cast<std::size_t>(count) * (newLen + SLOTHEADER), 0);
    for (int i = 0; i < count; ++i) {
      const uint8_t* from = in.data() + static_cast<std::size_t>(i) * (old.len + SLOTHEADER);
      uint8_t* to = out.data() + static_cast<std::size_t>(i) * (newLen + SLOTHEADER);
      unsigned length = textLength(from + SLOTHEADER, old.len);
      if (length >= newLen) return ResizeResult::TooLong;
      std::memcpy(to, from, SLOTHEADER + keep);
      to[SLOTHEADER + length] = 0;
    }
    if (!writeFully(copy, out.data(), out.size(), slotOffset(newLen, first))) return ResizeResult::Failed;
  }
  return storeIo().fsync(copy) == 0 ? ResizeResult::Done : ResizeResult::Failed;
}

// The swap: the old module gets its second name, the copy is renamed over
// the module's name, and the second name goes once that is durable.
ResizeResult swapIn(FileHandle& copy, const std::string& module, const std::string& copyPath,
                    const std::string& oldPath) {
  std::string dir = directoryOf(module);
  // A second name left by an unfinished resize names an old module that
  // is under its own name or replaced already.
  if (storeIo().kind(oldPath) == FileKind::Regular) storeIo().unlink(oldPath);
  // A file system without hard links swaps by the rename alone.
  bool linked = storeIo().link(module, oldPath) == 0;
  if (storeIo().fsyncDir(dir) != 0 || storeIo().rename(copyPath, module) != 0) {
    discard(copy, copyPath, oldPath, linked);
    storeIo().fsyncDir(dir);
    return ResizeResult::Failed;
  }
  if (storeIo().fsyncDir(dir) != 0) {
    // Whether the new name survives a crash is not known: the old module
    // goes back under its name where it can.
    if (linked && storeIo().rename(oldPath, module) == 0 && storeIo().fsyncDir(dir) == 0)
      return ResizeResult::Failed;
    return ResizeResult::NotDurable;
  }
  if (linked && storeIo().unlink(oldPath) == 0) storeIo().fsyncDir(dir);
  return ResizeResult::Done;
}

}  // namespace

int64_t moduleFileSize(const char* file) {
  FileHandle f = openModule(file, ModuleUse::Read);
  return f.valid() ? storeIo().size(f.get()) : -1;
}

int measureModule(const char* file, ModuleMeasure* out) {
  *out = ModuleMeasure{};
  FileHandle f = openModule(file, ModuleUse::Read);
  if (!f.valid()) return 0;
  RawIndex index;
  int64_t size = storeIo().size(f.get());
  if (size < 0 || !readRawIndex(f.get(), &index)) return 0;
  out->size = size;
  out->len = index.len;
  out->records = index.records;
  std::vector<uint8_t> slots;
  int step = slotsPerChunk(index.len);
  for (int first = 0; first < index.records; first += step) {
    int count = std::min(step, index.records - first);
    if (!readSlots(f.get(), index.len, first, count, slots)) return 0;
    for (int i = 0; i < count; ++i) {
      const uint8_t* text =
          slots.data() + static_cast<std::size_t>(i) * (index.len + SLOTHEADER) + SLOTHEADER;
      out->longest = std::max(out->longest, textLength(text, index.len));
    }
  }
  return 1;
}

ResizeResult resizeModule(const char* file, unsigned newLen) {
  if (newLen < 1 || newLen > MAXTEXT) return ResizeResult::Failed;
  std::string module = storeIo().resolveLinks(file);
  if (module.empty()) return ResizeResult::Unreadable;
  std::string base = baseName(module);
  // The temporary names are never a module's own.
  if (equalNoCase(base, RESIZECOPY) || equalNoCase(base, RESIZEOLD)) return ResizeResult::Failed;
  std::string dir = directoryOf(module);
  std::string copyPath = inFolder(dir, RESIZECOPY);
  std::string oldPath = inFolder(dir, RESIZEOLD);

  bool busy = false;
  FileHandle copy = openCopy(copyPath, &busy);
  if (!copy.valid()) return busy ? ResizeResult::Busy : ResizeResult::Failed;
  // The module's exclusive lock keeps every change of it away until the
  // swap is done.
  FileHandle old = openModule(module, ModuleUse::Change);
  RawIndex index;
  if (!old.valid() || !readRawIndex(old.get(), &index)) {
    discard(copy, copyPath, oldPath, false);
    return ResizeResult::Unreadable;
  }
  ResizeResult written = writeCopy(old.get(), copy.get(), index, newLen);
  if (written != ResizeResult::Done) {
    discard(copy, copyPath, oldPath, false);
    return written;
  }
  return swapIn(copy, module, copyPath, oldPath);
}

int removeResizeLeftovers(const std::string& module) {
  std::string real = storeIo().resolveLinks(module);
  if (real.empty()) return 0;
  std::string dir = directoryOf(real);
  int removed = 0;
  for (const char* name : {RESIZECOPY, RESIZEOLD}) {
    std::string path = inFolder(dir, name);
    if (storeIo().kind(path) != FileKind::Regular) continue;
    bool listed = false;
    for (const DATAMOD& m : qnb) listed = listed || fixedView(m.noteText) == path;
    if (listed) continue;
    if (name == RESIZECOPY) {
      // A copy another resize still writes is locked.
      FileHandle f(storeIo().open(path, OpenMode::ReadWrite));
      if (!f.valid() || storeIo().tryLock(f.get(), LockMode::Exclusive) != 0) continue;
      if (storeIo().unlink(path) == 0) ++removed;
    } else if (storeIo().unlink(path) == 0) {
      ++removed;
    }
  }
  if (removed) storeIo().fsyncDir(dir);
  return removed;
}
