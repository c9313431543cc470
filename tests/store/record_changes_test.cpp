// The three record changes, checked on the bytes of the module file.
#include "store/record_changes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "module_builder.h"
#include "store/journal.h"
#include "store/record_store.h"

using namespace fixture;

namespace {

class RecordChanges : public ::testing::Test {
 protected:
  static constexpr unsigned L = 1000;

  // A module of n numbered records loaded into recIndex.
  std::string module(int n, unsigned len = L) {
    std::string path = dir.file("notes.QNB");
    writeFile(path, buildModule(len, numberedRecs(n)));
    load(path);
    return path;
  }
  void load(const std::string& path) {
    unsigned len = 0;
    ASSERT_EQ(readModuleIndex(path.c_str(), recIndex, &len), IndexRead::Loaded);
    FIXEDLEN = len;
  }
  void setRecord(const char* name, const char* text) {
    std::memset(&dataRecs, 0, sizeof dataRecs);
    std::strcpy(dataRecs.noteName, name);
    std::strcpy(dataRecs.noteText, text);
  }

  TempDir dir;
};

TEST_F(RecordChanges, AppendWritesSlotNAndEntryN) {
  std::string path = module(3);
  setRecord("Groceries", "bread, apples");
  ASSERT_EQ(appendRecord(path.c_str(), L, 3, 3), 1);

  Bytes b = readFile(path);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(slotOffset(L, 4)));
  DAT e = entryAt(b, 3);
  EXPECT_EQ(e.posIndex, 3);
  EXPECT_STREQ(e.recName, "Groceries");
  EXPECT_STREQ(headerAt(b, L, 3).noteName, "Groceries");
  EXPECT_EQ(textAt(b, L, 3), "bread, apples");
  EXPECT_EQ(entryAt(b, 0).alIndex, static_cast<int16_t>(L));
  EXPECT_STREQ(recIndex[3].recName, "Groceries");
  EXPECT_FALSE(hasJournal(path));
}

TEST_F(RecordChanges, AppendFromAnotherModuleMarksTheEntry) {
  std::string path = module(1);
  setRecord("Copied", "x");
  ASSERT_EQ(appendRecord(path.c_str(), L, 1, -1), 1);
  EXPECT_EQ(entryAt(readFile(path), 1).posIndex, -1);
}

TEST_F(RecordChanges, AppendRefusals) {
  std::string path = module(2);
  Bytes before = readFile(path);
  DAT entry2 = recIndex[2];
  setRecord("", "no name");
  EXPECT_EQ(appendRecord(path.c_str(), L, 2, 2), 0);
  setRecord("Named", "text");
  EXPECT_EQ(appendRecord(path.c_str(), 2000, 2, 2), 0);  // not this module's length
  EXPECT_EQ(appendRecord(path.c_str(), L, 1000, 1000), 0);
  EXPECT_EQ(appendRecord(dir.file("none.QNB").c_str(), L, 0, 0), 0);
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(std::memcmp(&recIndex[2], &entry2, sizeof(DAT)), 0);
}

TEST_F(RecordChanges, FullModuleTakesRecord999AndNoMore) {
  std::string path = dir.file("full.QNB");
  writeFile(path, buildModule(L, numberedRecs(999)));
  load(path);
  setRecord("Last one", "fits");
  ASSERT_EQ(appendRecord(path.c_str(), L, 999, 999), 1);
  load(path);
  EXPECT_EQ(countRecords(recIndex), 1000);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(slotOffset(L, 1000)));
  setRecord("One too many", "");
  EXPECT_EQ(appendRecord(path.c_str(), L, 1000, 1000), 0);
}

TEST_F(RecordChanges, ZeroByteModuleGetsItsIndexWithTheFirstRecord) {
  std::string path = dir.file("empty.QNB");
  ASSERT_EQ(createEmptyModule(path.c_str()), 1);
  installEmptyIndex(path.c_str(), 4000);  // the length in effect when it was created
  setRecord("First", "first text");
  ASSERT_EQ(appendRecord(path.c_str(), 4000, 0, 0), 1);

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
  installEmptyIndex(path.c_str(), 2000);
  ASSERT_EQ(saveIndex(path.c_str()), 1);
  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), 44000u);
  EXPECT_EQ(entryAt(b, 0).alIndex, 2000);
}

TEST_F(RecordChanges, RewriteChangesSlotAndNameInPlace) {
  std::string path = module(3);
  Bytes before = readFile(path);
  setRecord("Renamed", "new text");
  dataRecs.indx = 1;
  ASSERT_EQ(rewriteRecord(path.c_str(), L, 1), 1);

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
  ASSERT_EQ(removeRecord(path.c_str(), L, n, e), 1);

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
  EXPECT_STREQ(dataRecs.noteName, lastName.c_str());
  EXPECT_EQ(countRecords(recIndex), n - 1);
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
  ASSERT_EQ(removeRecord(path.c_str(), 30000, 1, 0), 1);
  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), 44000u);
  EXPECT_EQ(entryAt(b, 0).alIndex, 30000);
  EXPECT_EQ(entryAt(b, 0).recName[0], '\0');
}

TEST_F(RecordChanges, RemoveRefusals) {
  std::string path = module(3);
  Bytes before = readFile(path);
  EXPECT_EQ(removeRecord(path.c_str(), L, 3, 3), 0);
  EXPECT_EQ(removeRecord(path.c_str(), L, 0, 0), 0);
  EXPECT_EQ(removeRecord(path.c_str(), L, 1001, 0), 0);
  EXPECT_EQ(removeRecord(path.c_str(), 4000, 3, 0), 0);
  EXPECT_EQ(readFile(path), before);

  // A last slot that is not all there cannot fill a hole.
  Bytes cut = before;
  cut.resize(cut.size() - 10);
  writeFile(path, cut);
  EXPECT_EQ(removeRecord(path.c_str(), L, 3, 0), 0);
  EXPECT_EQ(readFile(path), cut);
  EXPECT_STREQ(recIndex[0].recName, "Note 1");
  // ... but can itself be removed.
  EXPECT_EQ(removeRecord(path.c_str(), L, 3, 2), 1);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(slotOffset(L, 2)));
}

TEST_F(RecordChanges, ReadOnlyModuleIsReadButNotChanged) {
  std::string path = module(2);
  Bytes before = readFile(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights to write anyway";
  EXPECT_EQ(multiRead(path.c_str(), L, 1), 1);
  setRecord("New", "text");
  EXPECT_EQ(appendRecord(path.c_str(), L, 2, 2), 0);
  EXPECT_EQ(rewriteRecord(path.c_str(), L, 0), 0);
  EXPECT_EQ(removeRecord(path.c_str(), L, 2, 0), 0);
  EXPECT_EQ(readFile(path), before);
  EXPECT_STREQ(recIndex[0].recName, "Note 1");
}

}  // namespace

namespace {

// Every change refuses to work on an index another program changed since
// it was loaded; file and recIndex stay as they were.
TEST_F(RecordChanges, EveryChangeRefusesAStaleIndex) {
  struct {
    const char* what;
    int (*make)(const char*);
  } cases[] = {
      {"append", [](const char* f) { return appendRecord(f, L, 3, 3); }},
      {"rewrite", [](const char* f) { return rewriteRecord(f, L, 1); }},
      {"remove", [](const char* f) { return removeRecord(f, L, 3, 0); }},
      {"save index", [](const char* f) { return saveIndex(f); }},
      {"write slot", [](const char* f) { return multiWrite(f, L, 1); }},
      {"cut", [](const char* f) { return truncFile(f, 3, L); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = module(3);
    // Another program renames record 2 behind this one's back.
    Bytes changed = readFile(path);
    std::strcpy(reinterpret_cast<DAT*>(changed.data())[2].recName, "Renamed elsewhere");
    writeFile(path, changed);
    DAT loaded[MAXRECS];
    std::memcpy(loaded, recIndex, sizeof loaded);
    setRecord("Mine", "my text");
    EXPECT_EQ(c.make(path.c_str()), 0);
    EXPECT_EQ(lastChangeRefusal(), ChangeRefusal::IndexChanged);
    EXPECT_EQ(readFile(path), changed);
    EXPECT_EQ(std::memcmp(recIndex, loaded, sizeof loaded), 0);
    // Loaded again, the same change goes through.
    load(path);
    setRecord("Mine", "my text");
    EXPECT_EQ(c.make(path.c_str()), 1);
    EXPECT_EQ(lastChangeRefusal(), ChangeRefusal::None);
  }
}

// A change that wrote the index goes on from what it wrote: the next change
// of the same program is not taken for a stale one.
TEST_F(RecordChanges, ChangesFollowOneAnother) {
  std::string path = module(2);
  setRecord("Third", "3");
  ASSERT_EQ(appendRecord(path.c_str(), L, 2, 2), 1);
  setRecord("Second renamed", "2");
  ASSERT_EQ(rewriteRecord(path.c_str(), L, 1), 1);
  ASSERT_EQ(removeRecord(path.c_str(), L, 3, 0), 1);
  std::strcpy(recIndex[0].recName, "Saved");
  ASSERT_EQ(saveIndex(path.c_str()), 1);
  EXPECT_STREQ(entryAt(readFile(path), 0).recName, "Saved");
}

TEST_F(RecordChanges, ReplaceRewritesEveryRecordKeepsTheEntriesAndAppendsTheRest) {
  std::string path = module(2);
  recIndex[1].posIndex = -1;  // a record copied in from another module
  ASSERT_EQ(saveIndex(path.c_str()), 1);
  DATA recs[3] = {};
  const char* names[] = {"Caf\xC3\xA9", "Second", "Caf\xC3\xA9 2"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(recs[i].noteName, names[i]);
    std::memset(recs[i].noteText, 'a' + i, 10);
  }
  ASSERT_EQ(replaceRecords(path.c_str(), L, 2, recs, 3), 1);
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
  EXPECT_EQ(replaceRecords(path.c_str(), L, 3, recs, 2), 0);
  recs[2].noteName[0] = 0;
  EXPECT_EQ(replaceRecords(path.c_str(), L, 3, recs, 3), 0);
  EXPECT_EQ(readFile(path), before);
}

}  // namespace
