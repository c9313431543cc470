/*
 * Merges one module into another in two steps: planMerge reads both into memory and works out a
 * plan, and applyMerge writes the plan's additions. Planner takes the other's records one at a
 * time in index order, decides whether each is already present, added, renamed or left out, and
 * then lists the names that only the module has. No file handle is held from the plan to the
 * merge, so applyMerge compares the record count with the planned one before it hands the
 * additions to appendRecords as a single batch.
 */
#include "store/module_merge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "store/fixed_string.h"
#include "store/journal.h"
#include "store/module_access.h"
#include "store/name_rules.h"
#include "store/record_changes.h"

namespace {

struct Record {
  std::string name;
  std::string text;
};

// A module's records as stored, in index order.
struct Contents {
  unsigned len = 0;
  std::vector<Record> records;
};

enum class Read { Done, Unreadable, Damaged };

// Loads the index into m as well as the records into out, so m->recIndex and m->FIXEDLEN describe
// the file afterwards. When a slot cannot be read, out keeps the records before it.
Read readRecords(int fd, Module* m, Contents* out) {
  IndexRead index = readIndexFrom(fd, m);
  if (index == IndexRead::Damaged) return Read::Damaged;
  if (index != IndexRead::Loaded) return Read::Unreadable;
  out->len = m->FIXEDLEN;
  int n = countRecords(m->recIndex);
  auto rec = std::make_unique<DATA>();
  for (int k = 0; k < n; ++k) {
    // The buffer serves every slot, so it is cleared first and nothing of the previous record can
    // show through in this one.
    std::memset(rec.get(), 0, sizeof(DATA));
    if (!readSlot(fd, m->FIXEDLEN, k, rec.get())) return Read::Damaged;
    out->records.push_back(
        {std::string(fixedView(m->recIndex[k].recName)), std::string(fixedView(rec->noteText, m->FIXEDLEN))});
  }
  return Read::Done;
}

// The other module, read under a shared lock and never rolled back.
MergeRead readOther(const std::string& path, pm::TextEncoding encoding, Contents* out) {
  if (hasJournal(path)) return MergeRead::OtherHasJournal;
  FileHandle f(storeIo().open(path, OpenMode::Read));
  if (!f.valid() || storeIo().lock(f.get(), LockMode::Shared) != 0) return MergeRead::OtherUnreadable;
  // A Module of its own takes the other's index, so the caller's Module is not overwritten.
  auto m = std::make_unique<Module>();
  m->datFile = path;
  m->encoding = encoding;
  switch (readRecords(f.get(), m.get(), out)) {
    case Read::Done:
      return MergeRead::Planned;
    case Read::Damaged:
      return MergeRead::OtherDamaged;
    case Read::Unreadable:
      break;
  }
  return MergeRead::OtherUnreadable;
}

// Unsigned, so that bytes from 0x80 up, as in UTF-8 letters beyond ASCII, sort after z rather than
// before A.
unsigned char folded(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

bool listsBefore(const DiffEntry& a, const DiffEntry& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      [](char x, char y) { return folded(x) < folded(y); });
}

// The record of the module named `name`, or nullptr.
const Record* named(const Contents& c, std::string_view name) {
  for (const Record& r : c.records)
    if (sameRecordName(r.name, name)) return &r;
  return nullptr;
}

// Fills one plan from two sets of records, in a single call of run. It keeps references to both,
// which must outlive it. Names and texts are compared in the module's encoding, unless a record
// cannot be converted to it.
class Planner {
 public:
  Planner(const Contents& mine, pm::TextEncoding encoding, const Contents& theirs,
          pm::TextEncoding theirEncoding, MergePlan* plan)
      : mine_(mine), encoding_(encoding), theirs_(theirs), theirEncoding_(theirEncoding), plan_(plan) {}

  void run() {
    plan_->moduleRecords = static_cast<int>(mine_.records.size());
    plan_->otherRecords = static_cast<int>(theirs_.records.size());
    // Must be complete before the first take, which picks the names of the additions by it.
    for (const Record& r : mine_.records) taken_.insert(foldedName(r.name));
    for (const Record& r : theirs_.records) take(r);
    for (const Record& r : mine_.records)
      if (!matched_.count(foldedName(r.name))) note(Difference::OnlyInModule, r.name, encoding_);
    std::stable_sort(plan_->diff.begin(), plan_->diff.end(), listsBefore);
  }

 private:
  static std::string foldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(folded(c));
    return out;
  }

  void note(Difference kind, const std::string& name, pm::TextEncoding from) {
    plan_->diff.push_back({kind, pm::toUtf8(name, from)});
  }

  // The other's record in the module's encoding; false, with its
  // characters noted, when the module cannot store them.
  bool convert(const Record& r, Record* out) {
    if (theirEncoding_ == encoding_) {
      *out = r;
      return true;
    }
    std::string utf8Name = pm::toUtf8(r.name, theirEncoding_);
    bool fits = true;
    // Name and text are both gone through before the answer, so the plan can show the bad
    // characters of both.
    for (const std::string* part : {&r.name, &r.text}) {
      std::string utf8 = pm::toUtf8(*part, theirEncoding_);
      for (const pm::Unstorable& bad : pm::unstorableChars(utf8, encoding_)) {
        plan_->unstorable.push_back({utf8Name, bad.ch});
        fits = false;
      }
    }
    if (!fits) return false;
    pm::convertText(r.name, theirEncoding_, encoding_, out->name);
    pm::convertText(r.text, theirEncoding_, encoding_, out->text);
    return true;
  }

  // A record of the family "NAME (2)", "NAME (3)" ... of the module that
  // holds the text: the other was merged before.
  bool mergedBefore(const std::string& name, const std::string& text) const {
    // At most MAXRECS names are tried, as many as a module can have records. The search ends at
    // the first number the module lacks.
    for (int k = 2; k <= MAXRECS + 1; ++k) {
      const Record* r = named(mine_, sideNameAt(name, "", k, encoding_));
      if (!r) return false;
      if (r->text == text) return true;
    }
    return false;
  }

  void take(const Record& theirs) {
    std::string theirName = pm::toUtf8(theirs.name, theirEncoding_);
    Record r;
    if (!convert(theirs, &r)) {
      // Told as a difference all the same, by the name as people read it.
      const Record* mine = nullptr;
      // Compared as UTF-8, since the other's name may have no form in the module's encoding. A
      // name that matches can be stored, so the unstorable character is in the text and the texts
      // must differ.
      for (const Record& m : mine_.records)
        if (sameRecordName(pm::toUtf8(m.name, encoding_), theirName)) mine = &m;
      if (mine) {
        matched_.insert(foldedName(mine->name));
        note(Difference::TextsDiffer, mine->name, encoding_);
      } else {
        note(Difference::OnlyInOther, theirs.name, theirEncoding_);
      }
      return;
    }
    const Record* mine = named(mine_, r.name);
    if (mine) matched_.insert(foldedName(mine->name));
    if (mine && mine->text == r.text) {
      note(Difference::Same, mine->name, encoding_);
      return;
    }
    if (mine)
      note(Difference::TextsDiffer, mine->name, encoding_);
    else
      note(Difference::OnlyInOther, theirs.name, theirEncoding_);
    // The difference is noted above even when an earlier merge already brought the text in; only
    // the addition is skipped.
    if (mine && mergedBefore(r.name, r.text)) return;
    // Measured after conversion, which can lengthen a name: 30 bytes in a one-byte encoding, 10 of
    // them accented letters, take 40 in UTF-8 and no longer fit in 39.
    if (r.name.size() > static_cast<size_t>(MAXNAMELEN)) {
      plan_->leftOut.push_back({theirName, LeftOutReason::NameTooLong, 0});
      return;
    }
    // With len 5000 a text of 4999 bytes fits, and one of 5000 is left out with an excess of 1.
    if (r.text.size() >= mine_.len) {
      plan_->leftOut.push_back({theirName, LeftOutReason::TextTooLong, r.text.size() - (mine_.len - 1)});
      return;
    }
    // Additions planned so far count too: with 998 records in the module, two more are added and
    // the next is left out.
    if (plan_->recordsAfter() >= MAXRECS) {
      plan_->leftOut.push_back({theirName, LeftOutReason::NoSlot, 0});
      return;
    }
    std::string name = r.name;
    // The name may be held by the module or by an earlier addition. If Log differs and is added as
    // Log (2), the other's own Log (2) becomes Log (2) (2).
    if (taken_.count(foldedName(name)))
      name = sideName(r.name, "", encoding_,
                      [this](std::string_view n) { return taken_.count(foldedName(n)) != 0; });
    taken_.insert(foldedName(name));
    plan_->added.push_back({theirName, name, r.text});
  }

  const Contents& mine_;
  pm::TextEncoding encoding_;
  const Contents& theirs_;
  pm::TextEncoding theirEncoding_;
  MergePlan* plan_;
  std::set<std::string> taken_;    // the names of the module and of the records added, folded
  std::set<std::string> matched_;  // the module's names the other has too, folded
};

}  // namespace

int MergePlan::count(Difference kind) const {
  return static_cast<int>(
      std::count_if(diff.begin(), diff.end(), [kind](const DiffEntry& e) { return e.kind == kind; }));
}

MergeRead planMerge(Module& m, const std::string& other, pm::TextEncoding otherEncoding, MergePlan* plan) {
  *plan = MergePlan();
  plan->other = other;
  plan->otherEncoding = otherEncoding;
  Contents mine, theirs;
  {
    FileHandle f = openModule(m.datFile, ModuleUse::Read);
    if (!f.valid()) return MergeRead::ModuleUnreadable;
    // Opened here only to compare the two files; a failure is left for readOther to report.
    FileHandle o(storeIo().open(other, OpenMode::Read));
    if (o.valid() && storeIo().sameFile(o.get(), m.datFile)) return MergeRead::SameFile;
    switch (readRecords(f.get(), &m, &mine)) {
      case Read::Done:
        break;
      case Read::Damaged:
        return MergeRead::ModuleDamaged;
      case Read::Unreadable:
        return MergeRead::ModuleUnreadable;
    }
  }
  if (MergeRead read = readOther(other, otherEncoding, &theirs); read != MergeRead::Planned) return read;
  Planner(mine, m.encoding, theirs, otherEncoding, plan).run();
  return MergeRead::Planned;
}

int applyMerge(Module& m, const MergePlan& plan) {
  if (!plan.unstorable.empty()) return changeRefused(m, ChangeRefusal::Failed);
  if (plan.added.empty()) {
    m.refusal = ChangeRefusal::None;
    return 1;
  }
  int n = countRecords(m.recIndex);
  // The index in m may have been read again since the plan, whose names and free slots were worked
  // out for the planned count.
  if (n != plan.moduleRecords) return changeRefused(m, ChangeRefusal::IndexChanged);
  std::vector<DATA> recs(plan.added.size());
  for (size_t i = 0; i < plan.added.size(); ++i) {
    // The zeros after the copied bytes end the name and the text. The slot number stays 0 here, as
    // appendRecords writes it itself.
    std::memset(&recs[i], 0, sizeof(DATA));
    copyString(recs[i].noteName, plan.added[i].name);
    std::memcpy(recs[i].noteText, plan.added[i].text.data(),
                std::min<size_t>(plan.added[i].text.size(), MAXTEXT - 1));
  }
  return appendRecords(m, n, recs.data(), static_cast<int>(recs.size()));
}
