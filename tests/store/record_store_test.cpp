#include "store/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "module_builder.h"
#include "store/journal.h"

using namespace fixture;

namespace {

struct IndexCase {
  const char* what;
  Bytes bytes;
  IndexRead result;
  unsigned len;
  int records;
};

Bytes withStoredLen(Bytes b, int16_t value) {
  DAT e0 = entryAt(b, 0);
  e0.alIndex = value;
  putEntry(b, 0, e0);
  return b;
}

Bytes withName(Bytes b, int i, const std::string& raw) {
  DAT e = entryAt(b, i);
  std::memcpy(e.recName, raw.data(), raw.size() < NAMELEN ? raw.size() : NAMELEN);
  putEntry(b, i, e);
  return b;
}

TEST(ReadModuleIndex, BoundsEveryFieldOfTheIndex) {
  Bytes three = buildModule(30000, numberedRecs(3));
  Bytes cut = three;
  cut.resize(2 * 44 + 10);  // two entries and part of the third
  std::vector<IndexCase> cases = {
      {"30000-byte module", three, IndexRead::Loaded, 30000, 3},
      {"1000-byte module", buildModule(1000, numberedRecs(2)), IndexRead::Loaded, 1000, 2},
      {"length 0", buildModule(30000, numberedRecs(1), 0), IndexRead::Loaded, 30000, 1},
      {"negative length", buildModule(30000, numberedRecs(1), -5), IndexRead::Loaded, 30000, 1},
      {"length 1", buildModule(1, {}), IndexRead::Loaded, 1, 0},
      {"length 30001", withStoredLen(three, 30001), IndexRead::Damaged, 0, 0},
      {"length 32767", withStoredLen(three, 32767), IndexRead::Damaged, 0, 0},
      {"0-byte module", Bytes{}, IndexRead::Loaded, 30000, 0},
      {"cut inside entry 2", cut, IndexRead::Loaded, 30000, 3},
      {"prefix with a hole", withName(withName(three, 1, std::string(1, '\0')), 3, "Late"), IndexRead::Loaded,
       30000, 1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.file("m.QNB");
    writeFile(path, c.bytes);
    auto index = std::make_unique<DAT[]>(MAXRECS);
    std::memset(index.get(), 0x55, INDEXSIZE);
    unsigned len = 0;
    EXPECT_EQ(readModuleIndex(path.c_str(), index.get(), &len), c.result);
    if (c.result == IndexRead::Loaded) {
      EXPECT_EQ(len, c.len);
      EXPECT_EQ(index[0].alIndex, static_cast<int16_t>(c.len));
    }
    EXPECT_EQ(countRecords(index.get()), c.records);
    for (int i = 0; i < MAXRECS; ++i) ASSERT_EQ(index[i].recName[NAMELEN - 1], '\0');
  }
}

TEST(ReadModuleIndex, NameWithoutTerminatorIsCutTo39Characters) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  writeFile(path, withName(buildModule(1000, numberedRecs(2)), 1, std::string(40, 'x')));
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  ASSERT_EQ(readModuleIndex(path.c_str(), index.get(), &len), IndexRead::Loaded);
  EXPECT_EQ(std::string(index[1].recName), std::string(39, 'x'));
}

TEST(ReadModuleIndex, MissingAndUnreadableFiles) {
  TempDir dir;
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  EXPECT_EQ(readModuleIndex(dir.file("none.QNB").c_str(), index.get(), &len), IndexRead::Missing);
  EXPECT_EQ(readModuleIndex(dir.path().c_str(), index.get(), &len), IndexRead::Unreadable);
}

TEST(ReadModuleIndex, FullModuleOf1000Records) {
  TempDir dir;
  std::string path = dir.file("full.QNB");
  writeFile(path, buildModule(1000, numberedRecs(1000)));
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  ASSERT_EQ(readModuleIndex(path.c_str(), index.get(), &len), IndexRead::Loaded);
  EXPECT_EQ(countRecords(index.get()), 1000);
  EXPECT_STREQ(index[999].recName, "Note 1000");
  auto rec = std::make_unique<DATA>();
  ASSERT_EQ(multiRead(path.c_str(), 1000, 999, rec.get()), 1);
  EXPECT_STREQ(rec->noteText, "Text of note 1000");
}

TEST(GetFLRecSize, GivesTheLengthOrZero) {
  TempDir dir;
  struct {
    const char* what;
    Bytes bytes;
    int want;
  } cases[] = {
      {"1000", buildModule(1000, numberedRecs(1)), 1000},
      {"stored 0", buildModule(30000, {}, 0), 30000},
      {"damaged", buildModule(30000, {}, 31000), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir.file("t.QNB"), c.bytes);
    EXPECT_EQ(getFLRecSize(dir.file("t.QNB").c_str()), c.want);
  }
  EXPECT_EQ(getFLRecSize(dir.file("missing.QNB").c_str()), 0);
}

TEST(MultiRead, ReadsHeaderAndTextOfASlot) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  writeFile(path, buildModule(1000, {{"Shopping", "milk, eggs"}, {"Recipe", "flour"}}));
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 'z', sizeof(DATA));
  ASSERT_EQ(multiRead(path.c_str(), 1000, 1, rec.get()), 1);
  EXPECT_EQ(rec->indx, 1);
  EXPECT_STREQ(rec->noteName, "Recipe");
  EXPECT_STREQ(rec->noteText, "flour");
}

TEST(MultiRead, RefusesWhatItCannotReadWhole) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  Bytes b = buildModule(1000, {{"A", "alpha"}, {"B", "beta"}});
  b.resize(b.size() - 500);  // slot 1 is cut short
  writeFile(path, b);

  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 'z', sizeof(DATA));
  EXPECT_EQ(multiRead(path.c_str(), 1000, 1, rec.get()), 0);
  EXPECT_STREQ(rec->noteName, "B");
  EXPECT_STREQ(rec->noteText, "beta");
  EXPECT_EQ(rec->noteText[999], '\0');

  // Nothing there, out of range or no file: the buffer is left alone.
  std::memset(rec.get(), 'z', sizeof(DATA));
  EXPECT_EQ(multiRead(path.c_str(), 1000, 5, rec.get()), 0);
  EXPECT_EQ(multiRead(path.c_str(), 1000, 1000, rec.get()), 0);
  EXPECT_EQ(multiRead(path.c_str(), 30001, 0, rec.get()), 0);
  EXPECT_EQ(multiRead(path.c_str(), 0, 0, rec.get()), 0);
  EXPECT_EQ(multiRead(dir.file("none.QNB").c_str(), 1000, 0, rec.get()), 0);
  EXPECT_EQ(rec->noteName[0], 'z');
}

TEST(MultiRead, TextWithoutTerminatorIsCutInsideTheSlot) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  Bytes b = buildModule(30000, {{"Long", ""}});
  std::memset(b.data() + slotOffset(30000, 0) + SLOTHEADER, 'q', 30000);
  std::memset(b.data() + slotOffset(30000, 0) + 2, 'n', NAMELEN);  // header name without NUL
  writeFile(path, b);
  auto rec = std::make_unique<DATA>();
  ASSERT_EQ(multiRead(path.c_str(), 30000, 0, rec.get()), 1);
  EXPECT_EQ(strnlen(rec->noteText, MAXTEXT), 29999u);
  EXPECT_EQ(std::string(rec->noteName), std::string(39, 'n'));
}

TEST(MultiWrite, TextOfLMinusOneFillsTheSlotWithItsTerminatorLast) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  writeFile(path, buildModule(1000, {{"A", "a"}}));
  auto m = readModule(path);
  ASSERT_EQ(m->FIXEDLEN, 1000u);
  auto rec = recordOf("A", std::string(999, 'w'), 7);
  ASSERT_EQ(multiWrite(*m, 0, *rec), 1);

  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), static_cast<std::size_t>(slotOffset(1000, 1)));
  EXPECT_EQ(headerAt(b, 1000, 0).indx, 7);
  EXPECT_EQ(textAt(b, 1000, 0), std::string(999, 'w'));
  EXPECT_EQ(b.back(), 0);
  EXPECT_FALSE(hasJournal(path));
}

TEST(MultiWrite, RefusesAModuleOfAnotherRecordLength) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  Bytes before = buildModule(1000, {{"A", "a"}});
  writeFile(path, before);
  auto rec = recordOf("A", "a");
  auto m = readModule(path);
  m->FIXEDLEN = 2000;
  EXPECT_EQ(multiWrite(*m, 0, *rec), 0);
  m->FIXEDLEN = 1000;
  EXPECT_EQ(multiWrite(*m, 1000, *rec), 0);
  auto none = readModule(dir.file("none.QNB"));
  EXPECT_EQ(multiWrite(*none, 0, *rec), 0);
  EXPECT_EQ(readFile(path), before);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.QNB")));
}

TEST(SaveIndex, WritesTheIndexAndRefusesAnotherModulesLength) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  Bytes before = buildModule(1000, numberedRecs(2));
  writeFile(path, before);
  auto m = readModule(path);
  std::strcpy(m->recIndex[1].recName, "Renamed");
  ASSERT_EQ(saveIndex(*m), 1);
  Bytes after = readFile(path);
  EXPECT_STREQ(entryAt(after, 1).recName, "Renamed");
  EXPECT_TRUE(std::equal(after.begin() + INDEXSIZE, after.end(), before.begin() + INDEXSIZE));

  m->recIndex[0].alIndex = 2000;  // an index of another module
  EXPECT_EQ(saveIndex(*m), 0);
  EXPECT_EQ(m->refusal, ChangeRefusal::Failed);
  EXPECT_EQ(readFile(path), after);
  auto none = readModule(dir.file("none.QNB"));
  EXPECT_EQ(saveIndex(*none), 0);
}

TEST(SaveIndex, StoredLengthZeroIsWrittenBackAs30000) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  writeFile(path, buildModule(30000, numberedRecs(1), 0));
  auto m = readModule(path);
  ASSERT_EQ(saveIndex(*m), 1);
  EXPECT_EQ(entryAt(readFile(path), 0).alIndex, 30000);
}

TEST(TruncFile, CutsToNMinusOneSlots) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  writeFile(path, buildModule(1000, numberedRecs(3)));
  auto m = readModule(path);
  ASSERT_EQ(truncFile(*m, 3), 1);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(slotOffset(1000, 2)));
  ASSERT_EQ(truncFile(*m, 1), 1);
  EXPECT_EQ(std::filesystem::file_size(path), 44000u);
  EXPECT_EQ(truncFile(*m, 0), 0);
}

TEST(IndexHelpers, ZeroMostIndexKeepsTheLength) {
  DAT index[MAXRECS] = {};
  index[0] = DAT{0, 4000, "First"};
  zeroMostIndex(index, 0);
  EXPECT_EQ(index[0].posIndex, -1);
  EXPECT_EQ(index[0].alIndex, 4000);
  EXPECT_EQ(index[0].recName[0], '\0');
}

TEST(IndexHelpers, CopyDataCopiesStringsOnly) {
  auto from = std::make_unique<DATA>();
  auto to = std::make_unique<DATAS>();
  std::memset(from.get(), 'a', sizeof(DATA));  // neither string terminated
  std::memset(to.get(), 'b', sizeof(DATAS));
  from->indx = 12;
  copyData(*from, to.get());
  EXPECT_EQ(to->indx, 12);
  EXPECT_EQ(strnlen(to->noteName, sizeof to->noteName), 39u);
  EXPECT_EQ(strnlen(to->noteText, sizeof to->noteText), 30000u);

  std::strcpy(from->noteText, "short");
  zeroDataRecs(from->noteText, 1000);
  EXPECT_EQ(from->noteText[999], '\0');
  EXPECT_EQ(from->noteText[1000], 'a');
}

TEST(CreateModule, EmptyIndexWithTheLengthInEntry0) {
  TempDir dir;
  std::string path = dir.file("new.QNB");
  writeFile(path, buildModule(1000, numberedRecs(3)));
  ASSERT_EQ(createModule(path.c_str(), 4000), 1);
  Bytes b = readFile(path);
  ASSERT_EQ(b.size(), 44000u);
  EXPECT_EQ(entryAt(b, 0).alIndex, 4000);
  b[2] = b[3] = 0;
  EXPECT_EQ(std::count(b.begin(), b.end(), 0), 44000);
}

TEST(CreateModule, EmptyModuleIsZeroBytesAndNeverReplacesAFile) {
  TempDir dir;
  std::string path = dir.file("empty.QNB");
  ASSERT_EQ(createEmptyModule(path.c_str()), 1);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  writeFile(path, buildModule(1000, numberedRecs(1)));
  EXPECT_EQ(createEmptyModule(path.c_str()), 0);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(slotOffset(1000, 1)));
  EXPECT_EQ(createModule(path.c_str(), 30001), 0);
}

}  // namespace
