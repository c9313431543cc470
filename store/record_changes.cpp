#include "store/record_changes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "store/fixed_string.h"
#include "store/journal.h"
#include "store/module_access.h"
#include "store/record_store.h"

namespace {

// Applies a change that writes m.recIndex as the module's new index.
int applyIndexChange(int fd, Module& m, const ModuleChange& change) {
  if (!applyChange(fd, m.datFile, change)) return changeRefused(m, ChangeRefusal::Failed);
  changeMade(m, Written::Index);
  return 1;
}

}  // namespace

int appendRecord(Module& m, int n, int16_t posIndex, const DATA& rec) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  if (!validSlot(len, n) || rec.noteName[0] == '\0' || countRecords(recIndex) != n)
    return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  DAT before = recIndex[n];
  recIndex[n].posIndex = posIndex;
  copyString(recIndex[n].recName, fixedView(rec.noteName));
  std::vector<char> slot = slotBytes(rec, len);
  ModuleChange change;
  change.writes.push_back({slotOffset(len, n), slot.data(), slot.size()});
  change.writes.push_back({0, recIndex, INDEXSIZE});
  if (applyIndexChange(f.get(), m, change)) return 1;
  recIndex[n] = before;
  return 0;
}

int appendRecords(Module& m, int n, const DATA* recs, int count) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  if (count < 1 || !validSlot(len, n) || !validSlot(len, n + count - 1) ||
      countRecords(recIndex) != n)
    return changeRefused(m, ChangeRefusal::Failed);
  for (int i = 0; i < count; ++i)
    if (recs[i].noteName[0] == '\0') return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  // The slots follow one another in the file: one write holds them all.
  std::vector<DAT> before(recIndex + n, recIndex + n + count);
  std::vector<char> slots;
  slots.reserve(static_cast<size_t>(count) * (SLOTHEADER + len));
  for (int i = 0; i < count; ++i) {
    std::vector<char> slot = slotBytes(recs[i], len);
    int16_t indx = static_cast<int16_t>(n + i);
    std::memcpy(slot.data(), &indx, sizeof indx);
    slots.insert(slots.end(), slot.begin(), slot.end());
    recIndex[n + i].posIndex = static_cast<int16_t>(n + i);
    copyString(recIndex[n + i].recName, fixedView(recs[i].noteName));
  }
  ModuleChange change;
  change.writes.push_back({slotOffset(len, n), slots.data(), slots.size()});
  change.writes.push_back({0, recIndex, INDEXSIZE});
  if (applyIndexChange(f.get(), m, change)) return 1;
  std::copy(before.begin(), before.end(), recIndex + n);
  return 0;
}

int replaceRecords(Module& m, int n, const DATA* recs, int count) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  if (count < 1 || n > count || !validSlot(len, count - 1) || countRecords(recIndex) != n)
    return changeRefused(m, ChangeRefusal::Failed);
  for (int i = 0; i < count; ++i)
    if (recs[i].noteName[0] == '\0') return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  std::vector<DAT> before(recIndex, recIndex + count);
  std::vector<char> slots;
  slots.reserve(static_cast<size_t>(count) * (SLOTHEADER + len));
  for (int i = 0; i < count; ++i) {
    std::vector<char> slot = slotBytes(recs[i], len);
    int16_t indx = static_cast<int16_t>(i);
    std::memcpy(slot.data(), &indx, sizeof indx);
    slots.insert(slots.end(), slot.begin(), slot.end());
    if (i >= n) recIndex[i].posIndex = static_cast<int16_t>(i);
    copyString(recIndex[i].recName, fixedView(recs[i].noteName));
  }
  ModuleChange change;
  change.writes.push_back({slotOffset(len, 0), slots.data(), slots.size()});
  change.writes.push_back({0, recIndex, INDEXSIZE});
  if (applyIndexChange(f.get(), m, change)) return 1;
  std::copy(before.begin(), before.end(), recIndex);
  return 0;
}

int rewriteRecord(Module& m, int k, const DATA& rec) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  if (!validSlot(len, k) || rec.noteName[0] == '\0' || k >= countRecords(recIndex))
    return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  DAT before = recIndex[k];
  copyString(recIndex[k].recName, fixedView(rec.noteName));
  std::vector<char> slot = slotBytes(rec, len);
  ModuleChange change;
  change.writes.push_back({slotOffset(len, k), slot.data(), slot.size()});
  change.writes.push_back({0, recIndex, INDEXSIZE});
  if (applyIndexChange(f.get(), m, change)) return 1;
  recIndex[k] = before;
  return 0;
}

int removeRecord(Module& m, int n, int e, DATA* moved) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  if (!validSlot(len, n - 1) || e < 0 || e >= n || countRecords(recIndex) != n)
    return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  // The last record, which fills the hole. Removing the last record itself
  // needs no move: its slot is cut off.
  auto last = std::make_unique<DATA>();
  std::memset(last.get(), 0, sizeof(DATA));
  int lastRead = readSlot(f.get(), len, n - 1, last.get());
  if (!lastRead && e != n - 1) return changeRefused(m, ChangeRefusal::Failed);

  DAT beforeE = recIndex[e];
  DAT beforeLast = recIndex[n - 1];
  recIndex[e] = recIndex[n - 1];
  recIndex[e].posIndex = static_cast<int16_t>(e);
  recIndex[e].alIndex = static_cast<int16_t>(len);
  zeroMostIndex(recIndex, n - 1);

  std::vector<char> slot;
  ModuleChange change;
  if (e != n - 1) {
    slot = slotBytes(*last, len);
    change.writes.push_back({slotOffset(len, e), slot.data(), slot.size()});
  }
  change.writes.push_back({0, recIndex, INDEXSIZE});
  change.newLength = slotOffset(len, n - 1);
  if (applyIndexChange(f.get(), m, change)) {
    if (lastRead && moved) std::memcpy(moved, last.get(), sizeof(DATA));
    return 1;
  }
  recIndex[n - 1] = beforeLast;
  recIndex[e] = beforeE;
  return 0;
}
