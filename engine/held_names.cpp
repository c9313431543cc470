#include "engine/held_names.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <memory>

#include "store/fixed_string.h"

namespace {

// How long before the read a file's times must lie for a change after the
// read to be sure to give other ones: the coarsest clock file systems
// stamp with (FAT's two seconds), which also covers the lag of the
// kernel's coarse clock behind the one read here.
constexpr int64_t kSettle = 2'000'000'000;

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return nanoseconds(t);
}

unsigned char folded(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

bool sortsBefore(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]);
  return a.size() < b.size();
}

FileIdentity fileIdentity(const std::string& path) {
  FileIdentity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = nanoseconds(st.st_mtim);
  id.changed = nanoseconds(st.st_ctim);
  return id;
}

void HeldNames::read(Module& m) {
  m.identity = fileIdentity(m.path);
  int64_t readAt = now();
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  m.state = readModuleIndex(m.path.c_str(), index.get(), &len);
  m.names.clear();
  m.starts.clear();
  m.slots.clear();
  m.bySlot.assign(MAXRECS, -1);
  // Every change of the names stamps a new modification time; while the
  // one read is older than a stamp's coarseness, the next change cannot
  // carry it again.
  m.settled = m.state == IndexRead::Loaded && m.identity.size >= 0 && m.identity.modified + kSettle < readAt;
  if (m.state != IndexRead::Loaded) return;
  int n = countRecords(index.get());
  std::vector<int16_t> order(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) order[static_cast<size_t>(j)] = static_cast<int16_t>(j);
  auto nameOf = [&](int j) { return fixedView(index[j].recName); };
  std::stable_sort(order.begin(), order.end(),
                   [&](int16_t a, int16_t b) { return sortsBefore(nameOf(a), nameOf(b)); });
  m.starts.reserve(order.size());
  m.slots = order;
  for (size_t k = 0; k < order.size(); ++k) {
    m.starts.push_back(static_cast<uint32_t>(m.names.size()));
    m.names += nameOf(order[k]);
    m.names += '\0';
    m.bySlot[static_cast<size_t>(order[k])] = static_cast<int16_t>(k);
  }
  m.names.shrink_to_fit();
}

bool HeldNames::unchanged(const Module& m) { return m.settled && fileIdentity(m.path) == m.identity; }

int HeldNames::refresh(const std::vector<std::string>& modules) {
  std::vector<Module> next(modules.size());
  int read = 0;
  for (size_t i = 0; i < modules.size(); ++i) {
    auto kept =
        std::find_if(held_.begin(), held_.end(), [&](const Module& m) { return m.path == modules[i]; });
    if (kept != held_.end()) next[i] = std::move(*kept);
    next[i].path = modules[i];
    if (kept != held_.end() && unchanged(next[i])) continue;
    HeldNames::read(next[i]);
    ++read;
  }
  held_ = std::move(next);
  paths_ = modules;
  return read;
}

std::string_view HeldNames::nameAt(int i, int slot) const {
  const Module& m = held_[static_cast<size_t>(i)];
  if (slot < 0 || slot >= static_cast<int>(m.bySlot.size()) || m.bySlot[static_cast<size_t>(slot)] < 0)
    return {};
  uint32_t start = m.starts[static_cast<size_t>(m.bySlot[static_cast<size_t>(slot)])];
  return std::string_view(m.names.c_str() + start);
}

std::vector<NameHit> HeldNames::find(const std::function<const SearchNeedle*(int module)>& needleOf) const {
  std::vector<NameHit> hits;
  size_t all = 0;
  for (const Module& m : held_) all += m.slots.size();
  hits.reserve(all);
  for (size_t i = 0; i < held_.size(); ++i) {
    const Module& m = held_[i];
    const SearchNeedle* needle = m.starts.empty() ? nullptr : needleOf(static_cast<int>(i));
    if (!needle) continue;
    const char* names = m.names.data();
    size_t size = m.names.size(), pos = 0, k = 0, n = m.starts.size();
    while (pos < size) {
      long found = needle->find(names + pos, size - pos);
      if (found < 0) break;
      size_t at = pos + static_cast<size_t>(found);
      // The name the hit lies in, at or after the last one; the needle
      // holds no NUL, so it never runs on into the next name.
      while (k + 1 < n && m.starts[k + 1] <= at) ++k;
      size_t end = k + 1 < n ? m.starts[k + 1] : size;  // just past the name's NUL
      hits.push_back(
          {static_cast<int>(i), m.slots[k], std::string_view(names + m.starts[k], end - 1 - m.starts[k])});
      pos = end;
      ++k;
    }
  }
  return hits;
}

size_t HeldNames::bytes() const {
  size_t total = held_.capacity() * sizeof(Module) + paths_.capacity() * sizeof(std::string);
  for (const Module& m : held_)
    total += m.path.capacity() + m.names.capacity() + m.starts.capacity() * sizeof(uint32_t) +
             (m.slots.capacity() + m.bySlot.capacity()) * sizeof(int16_t);
  for (const std::string& p : paths_) total += p.capacity();
  return total;
}
