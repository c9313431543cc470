// The three record changes, checked on the bytes of the module file.
#include "store/record_changes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "module_builder.h"
#include "store/journal.h"
#include "store/record_store.h"

using namespace fixture;

namespace {

class RecordChanges : public ::testing::Test {
 protected:
  static constexpr unsigned L = 1000;

  // A module of n numbered records, read into m.
  std::string module(int n, unsigned len = L) {
    std::string path = dir.file("notes.QNB");
    writeFile(path, buildModule(len, numberedRecs(n)));
    load(path);
    return path;
  }
  void load(const std::string& path) {
    IndexRead read;
    m = readModule(path, &read);
    ASSERT_EQ(read, IndexRead::Loaded);
  }
  void setRecord(const char* name, const char* text) { rec = recordOf(name, text); }

  TempDir dir;
  std::unique_ptr<Module> m = std::make_unique<Module>();
  std::unique_ptr<DATA> rec = recordOf("", "");
};

TEST_F(RecordChanges, AppendWritesSlotNAndEntryN) {
  std::string path = module(3);
  setRecord("Groceries", "bread, apples");
  ASSERT_EQ(appendRecord(*m, 3, 3, *rec), 1);

  Bytes b = readFile(path);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(slotOffset(L, 4)));
  DAT e = entryAt(b, 3);
  EXPECT_EQ(e.posIndex, 3);
  EXPECT_STREQ(e.recName, "Groceries");
  EXPECT_STREQ(headerAt(b, L, 3).noteName, "Groceries");
  EXPECT_EQ(textAt(b, L, 3), "bread, apples");
  EXPECT_EQ(entryAt(b, 0).alIndex, static_cast<int16_t>(L));
  EXPECT_STREQ(m->recIndex[3].recName, "Groceries");
  EXPECT_FALSE(hasJournal(path));
}

TEST_F(RecordChanges, AppendFromAnotherModuleMarksTheEntry) {
  std::string path = module(1);
  setRecord("Copied", "x");
  ASSERT_EQ(appendRecord(*m, 1, -1, *rec), 1);
  EXPECT_EQ(entryAt(readFile(path), 1).posIndex, -1);
}

TEST_F(RecordChanges, AppendRefusals) {
  std::string path = module(2);
  Bytes before = readFile(path);
  DAT entry2 = m->recIndex[2];
  setRecord("", "no name");
  EXPECT_EQ(appendRecord(*m, 2, 2, *rec), 0);
  setRecord("Named", "text");
  m->FIXEDLEN = 2000;  // not this module's length
  EXPECT_EQ(appendRecord(*m, 2, 2, *rec), 0);
  m->FIXEDLEN = L;
  EXPECT_EQ(appendRecord(*m, 1000, 1000, *rec), 0);
  EXPECT_EQ(appendRecord(*readModule(dir.file("none.QNB")), 0, 0, *rec), 0);
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(std::memcmp(&m->recIndex[2], &entry2, sizeof(DAT)), 0);
}

TEST_F(RecordChanges, FullModuleTakesRecord999AndNoMore) {
  std::string path = dir.file("full.QNB");
  writeFile(path, buildModule(L, numberedRecs(999)));
  load(path);
  setRecord("Last one", "fits");
  ASSERT_EQ(appendRecord(*m, 999, 999, *rec), 1);
  load(path);
  EXPECT_EQ(countRecords(m->recIndex), 1000);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(slotOffset(L, 1000)));
  setRecord("One too many", "");
  EXPECT_EQ(appendRecord(*m, 1000, 1000, *rec), 0);
}

TEST_F(RecordChanges, ZeroByteModuleGetsItsIndexWithTheFirstRecord) {
  std::string path = dir.file("empty.QNB");
  ASSERT_EQ(createEmptyModule(path.c_str()), 1);
  emptyModule(path.c_str(), 4000, m.get());  // the length in effect when it was created
  setRecord("First", "first text");
  ASSERT_EQ(appendRecord(*m, 0, 0, *rec), 1);

  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), static_cast<std::size_t>(slotOffset(4000, 1)));
  EXPECT_EQ(entryAt(b, 0).alIndex, 4000);
  EXPECT_STREQ(entryAt(b, 0).recName, "First");
  EXPECT_EQ(textAt(b, 4000, 0), "first text");
  EXPECT_EQ(getFLRecSize(path.c_str()), 4000);
}

TEST_F(RecordChanges, ZeroByteModuleFirstSaveWritesTheIndexOnly) {
  std::string path = dir.file("empty.QNB");
  ASSERT_EQ(createEmptyModule(path.c_str()), 1);
  emptyModule(path.c_str(), 2000, m.get());
  ASSERT_EQ(saveIndex(*m), 1);
  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), 44000u);
  EXPECT_EQ(entryAt(b, 0).alIndex, 2000);
}

TEST_F(RecordChanges, RewriteChangesSlotAndNameInPlace) {
  std::string path = module(3);
  Bytes before = readFile(path);
  setRecord("Renamed", "new text");
  rec->indx = 1;
  ASSERT_EQ(rewriteRecord(*m, 1, *rec), 1);

  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), before.size());
  EXPECT_STREQ(entryAt(b, 1).recName, "Renamed");
  EXPECT_EQ(entryAt(b, 1).posIndex, 1);
  EXPECT_STREQ(headerAt(b, L, 1).noteName, "Renamed");
  EXPECT_EQ(textAt(b, L, 1), "new text");
  // Every other slot is untouched.
  for (int k : {0, 2}) {
    auto at = before.begin() + slotOffset(L, k);
    EXPECT_TRUE(std::equal(at, at + L + SLOTHEADER, b.begin() + slotOffset(L, k)));
  }
}

struct RemoveCase {
  const char* what;
  int n;
  int e;
};

class RemoveRecord : public RecordChanges, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveRecord, LastRecordFillsTheHole) {
  auto [what, n, e] = GetParam();
  std::string path = module(n);
  Bytes before = readFile(path);
  ASSERT_EQ(removeRecord(*m, n, e, rec.get()), 1);

  Bytes b = readFile(path);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(slotOffset(L, n - 1)));
  std::string lastName = "Note " + std::to_string(n);
  if (e < n - 1) {
    DAT moved = entryAt(b, e);
    EXPECT_STREQ(moved.recName, lastName.c_str());
    EXPECT_EQ(moved.posIndex, e);
    EXPECT_EQ(moved.alIndex, static_cast<int16_t>(L));
    EXPECT_STREQ(headerAt(b, L, e).noteName, lastName.c_str());
    EXPECT_EQ(textAt(b, L, e), "Text of note " + std::to_string(n));
  }
  DAT cleared = entryAt(b, n - 1);
  EXPECT_EQ(cleared.posIndex, -1);
  EXPECT_EQ(cleared.recName[0], '\0');
  EXPECT_EQ(entryAt(b, 0).alIndex, static_cast<int16_t>(L));  // L stays in entry 0
  EXPECT_EQ(getFLRecSize(path.c_str()), static_cast<int>(L));
  EXPECT_STREQ(rec->noteName, lastName.c_str());
  EXPECT_EQ(countRecords(m->recIndex), n - 1);
  // The other records are where they were.
  for (int k = 0; k < n - 1; ++k) {
    if (k == e) continue;
    EXPECT_EQ(std::memcmp(b.data() + k * 44, before.data() + k * 44, 44), 0) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, RemoveRecord,
                         ::testing::Values(RemoveCase{"first", 4, 0}, RemoveCase{"middle", 4, 2},
                                           RemoveCase{"last", 4, 3}, RemoveCase{"only", 1, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RecordChanges, RemovingTheOnlyRecordLeaves44000Bytes) {
  std::string path = module(1, 30000);
  ASSERT_EQ(removeRecord(*m, 1, 0, rec.get()), 1);
  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), 44000u);
  EXPECT_EQ(entryAt(b, 0).alIndex, 30000);
  EXPECT_EQ(entryAt(b, 0).recName[0], '\0');
}

TEST_F(RecordChanges, RemoveRefusals) {
  std::string path = module(3);
  Bytes before = readFile(path);
  EXPECT_EQ(removeRecord(*m, 3, 3, rec.get()), 0);
  EXPECT_EQ(removeRecord(*m, 0, 0, rec.get()), 0);
  EXPECT_EQ(removeRecord(*m, 1001, 0, rec.get()), 0);
  m->FIXEDLEN = 4000;
  EXPECT_EQ(removeRecord(*m, 3, 0, rec.get()), 0);
  m->FIXEDLEN = L;
  EXPECT_EQ(readFile(path), before);

  // A last slot that is not all there cannot fill a hole.
  Bytes cut = before;
  cut.resize(cut.size() - 10);
  writeFile(path, cut);
  EXPECT_EQ(removeRecord(*m, 3, 0, rec.get()), 0);
  EXPECT_EQ(readFile(path), cut);
  EXPECT_STREQ(m->recIndex[0].recName, "Note 1");
  // ... but can itself be removed.
  EXPECT_EQ(removeRecord(*m, 3, 2, rec.get()), 1);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(slotOffset(L, 2)));
}

TEST_F(RecordChanges, ReadOnlyModuleIsReadButNotChanged) {
  std::string path = module(2);
  Bytes before = readFile(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights to write anyway";
  EXPECT_EQ(multiRead(path.c_str(), L, 1, rec.get()), 1);
  setRecord("New", "text");
  EXPECT_EQ(appendRecord(*m, 2, 2, *rec), 0);
  EXPECT_EQ(rewriteRecord(*m, 0, *rec), 0);
  EXPECT_EQ(removeRecord(*m, 2, 0, rec.get()), 0);
  EXPECT_EQ(readFile(path), before);
  EXPECT_STREQ(m->recIndex[0].recName, "Note 1");
}

}  // namespace

namespace {

// Every change refuses to work on an index another program changed since
// it was loaded; file and index stay as they were.
TEST_F(RecordChanges, EveryChangeRefusesAStaleIndex) {
  struct {
    const char* what;
    int (*make)(Module&, DATA&);
  } cases[] = {
      {"append", [](Module& m, DATA& r) { return appendRecord(m, 3, 3, r); }},
      {"rewrite", [](Module& m, DATA& r) { return rewriteRecord(m, 1, r); }},
      {"remove", [](Module& m, DATA& r) { return removeRecord(m, 3, 0, &r); }},
      {"save index", [](Module& m, DATA&) { return saveIndex(m); }},
      {"write slot", [](Module& m, DATA& r) { return multiWrite(m, 1, r); }},
      {"cut", [](Module& m, DATA&) { return truncFile(m, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = module(3);
    // Another program renames record 2 behind this one's back.
    Bytes changed = readFile(path);
    std::strcpy(reinterpret_cast<DAT*>(changed.data())[2].recName, "Renamed elsewhere");
    writeFile(path, changed);
    DAT loaded[MAXRECS];
    std::memcpy(loaded, m->recIndex, sizeof loaded);
    setRecord("Mine", "my text");
    EXPECT_EQ(c.make(*m, *rec), 0);
    EXPECT_EQ(m->refusal, ChangeRefusal::IndexChanged);
    EXPECT_EQ(readFile(path), changed);
    EXPECT_EQ(std::memcmp(m->recIndex, loaded, sizeof loaded), 0);
    // Loaded again, the same change goes through.
    load(path);
    setRecord("Mine", "my text");
    EXPECT_EQ(c.make(*m, *rec), 1);
    EXPECT_EQ(m->refusal, ChangeRefusal::None);
  }
}

// A change that wrote the index goes on from what it wrote: the next change
// of the same program is not taken for a stale one.
TEST_F(RecordChanges, ChangesFollowOneAnother) {
  std::string path = module(2);
  setRecord("Third", "3");
  ASSERT_EQ(appendRecord(*m, 2, 2, *rec), 1);
  setRecord("Second renamed", "2");
  ASSERT_EQ(rewriteRecord(*m, 1, *rec), 1);
  ASSERT_EQ(removeRecord(*m, 3, 0, rec.get()), 1);
  std::strcpy(m->recIndex[0].recName, "Saved");
  ASSERT_EQ(saveIndex(*m), 1);
  EXPECT_STREQ(entryAt(readFile(path), 0).recName, "Saved");
}

TEST_F(RecordChanges, ReplaceRewritesEveryRecordKeepsTheEntriesAndAppendsTheRest) {
  std::string path = module(2);
  m->recIndex[1].posIndex = -1;  // a record copied in from another module
  ASSERT_EQ(saveIndex(*m), 1);
  DATA recs[3] = {};
  const char* names[] = {"Caf\xC3\xA9", "Second", "Caf\xC3\xA9 2"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(recs[i].noteName, names[i]);
    std::memset(recs[i].noteText, 'a' + i, 10);
  }
  ASSERT_EQ(replaceRecords(*m, 2, recs, 3), 1);
  Bytes b = readFile(path);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(slotOffset(L, 3)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(entryAt(b, i).recName, names[i]);
    EXPECT_STREQ(headerAt(b, L, i).noteName, names[i]);
    EXPECT_EQ(textAt(b, L, i), std::string(10, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(entryAt(b, 0).alIndex, static_cast<int16_t>(L));
  EXPECT_EQ(entryAt(b, 1).posIndex, -1);
  EXPECT_EQ(entryAt(b, 2).posIndex, 2);

  // Fewer records than the module has, or a name left empty: refused.
  Bytes before = readFile(path);
  EXPECT_EQ(replaceRecords(*m, 3, recs, 2), 0);
  recs[2].noteName[0] = 0;
  EXPECT_EQ(replaceRecords(*m, 3, recs, 3), 0);
  EXPECT_EQ(readFile(path), before);
}

}  // namespace
