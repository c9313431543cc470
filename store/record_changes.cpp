#include "store/record_changes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "store/fixed_string.h"
#include "store/history.h"
#include "store/journal.h"
#include "store/module_access.h"
#include "store/name_rules.h"
#include "store/record_store.h"

namespace {

// Applies a change that writes m.recIndex as the module's new index.
int applyIndexChange(int fd, Module& m, const ModuleChange& change) {
  if (!applyChange(fd, m.datFile, change)) return changeRefused(m, ChangeRefusal::Failed);
  changeMade(m, Written::Index);
  return 1;
}

// Appends rec as record n; with `restored`, the removed record of the
// history it brings back is marked so in the same change.
int appendWith(Module& m, int n, int16_t posIndex, const DATA& rec, const KeptVersion* restored) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  m.history = HistoryNote::None;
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
  HistoryPlan plan;
  if (restored && !(plan.begin(m.datFile, len) &&
                    plan.markRestored(*restored, fixedView(recIndex[n].recName), m.encoding)))
    m.history = HistoryNote::NotKept;
  change.companion = plan.change();
  if (applyIndexChange(f.get(), m, change)) return 1;
  recIndex[n] = before;
  return 0;
}

}  // namespace

int appendRecord(Module& m, int n, int16_t posIndex, const DATA& rec) {
  return appendWith(m, n, posIndex, rec, nullptr);
}

int restoreRemovedRecord(Module& m, int n, const KeptVersion& removal, const DATA& rec) {
  return appendWith(m, n, static_cast<int16_t>(n), rec, &removal);
}

namespace {

// The record of slot k as the change is about to replace or remove it:
// its name in the index and its text.
struct OldRecord {
  std::string name;
  std::string text;
};

OldRecord oldRecord(int fd, const Module& m, int k) {
  auto old = std::make_unique<DATA>();
  std::memset(old.get(), 0, sizeof(DATA));
  readSlot(fd, m.FIXEDLEN, k, old.get());
  return {std::string(fixedView(m.recIndex[k].recName)), std::string(fixedView(old->noteText, m.FIXEDLEN))};
}

}  // namespace

int appendRecords(Module& m, int n, const DATA* recs, int count) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  m.history = HistoryNote::None;
  if (count < 1 || !validSlot(len, n) || !validSlot(len, n + count - 1) || countRecords(recIndex) != n)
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
  m.history = HistoryNote::None;
  if (!validSlot(len, k) || rec.noteName[0] == '\0' || k >= countRecords(recIndex))
    return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  // The record as it is goes into the history, unless the change leaves
  // its name and text as they are.
  OldRecord old = oldRecord(f.get(), m, k);
  std::string_view name = fixedView(rec.noteName).substr(0, MAXNAMELEN);
  HistoryPlan plan;
  if ((old.name != name || old.text != fixedView(rec.noteText, len)) && plan.begin(m.datFile, len))
    plan.keep(VersionKind::Replaced, old.name, old.text, name, m.encoding);

  DAT before = recIndex[k];
  copyString(recIndex[k].recName, fixedView(rec.noteName));
  std::vector<char> slot = slotBytes(rec, len);
  ModuleChange change;
  change.writes.push_back({slotOffset(len, k), slot.data(), slot.size()});
  change.writes.push_back({0, recIndex, INDEXSIZE});
  change.companion = plan.change();
  if (applyIndexChange(f.get(), m, change)) {
    m.history = plan.note();
    return 1;
  }
  recIndex[k] = before;
  return 0;
}

int removeRecord(Module& m, int n, int e, DATA* moved, VersionKind kept) {
  unsigned len = m.FIXEDLEN;
  DAT* recIndex = m.recIndex;
  m.history = HistoryNote::None;
  if (!validSlot(len, n - 1) || e < 0 || e >= n || countRecords(recIndex) != n || !isRemoval(kept))
    return changeRefused(m, ChangeRefusal::Failed);
  FileHandle f = openForChange(m, len);
  if (!f.valid()) return 0;

  OldRecord old = oldRecord(f.get(), m, e);
  HistoryPlan plan;
  if (plan.begin(m.datFile, len)) plan.keep(kept, old.name, old.text, {}, m.encoding);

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
  change.companion = plan.change();
  if (applyIndexChange(f.get(), m, change)) {
    if (lastRead && moved) std::memcpy(moved, last.get(), sizeof(DATA));
    m.history = plan.note();
    return 1;
  }
  recIndex[n - 1] = beforeLast;
  recIndex[e] = beforeE;
  return 0;
}
