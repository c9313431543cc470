// A module's history: what the record changes keep there, the versions of
// one record across saves, renames, removals and restores, the bounds, and
// a damaged history, on the bytes of the files.
#include "store/history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "module_builder.h"
#include "store/conflict_copies.h"
#include "store/record_changes.h"
#include "store/record_store.h"

using namespace fixture;

namespace {

constexpr unsigned L = 1000;

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { makeModule(L); }
  void makeModule(unsigned len) {
    path = dir.file("notes.QNB");
    writeFile(path, buildModule(len, {{"Shopping", "milk"}, {"Plans", "none yet"}, {"Diary", "Monday"}}));
    IndexRead read;
    m = readModule(path, &read);
    ASSERT_EQ(read, IndexRead::Loaded);
  }

  int slotOf(const std::string& name) {
    for (int k = 0; k < countRecords(m->recIndex); ++k)
      if (name == m->recIndex[k].recName) return k;
    return -1;
  }
  void save(const std::string& name, const std::string& text, const std::string& newName = "") {
    auto rec = recordOf(newName.empty() ? name : newName, text);
    ASSERT_EQ(rewriteRecord(*m, slotOf(name), *rec), 1);
    EXPECT_EQ(m->history, HistoryNote::None);
  }
  void remove(const std::string& name) {
    ASSERT_EQ(removeRecord(*m, countRecords(m->recIndex), slotOf(name), nullptr), 1);
  }
  History history() {
    History h;
    EXPECT_EQ(readHistory(path, &h), HistoryState::Sound) << h.problem;
    return h;
  }
  std::vector<std::string> texts(const std::vector<const KeptVersion*>& versions) {
    std::vector<std::string> out;
    for (const KeptVersion* v : versions) {
      std::string text;
      EXPECT_EQ(readVersionText(path, *v, &text), 1);
      out.push_back(text);
    }
    return out;
  }
  std::vector<std::string> textsOf(const std::string& name) {
    History h = history();
    return texts(recordVersions(h, name, pm::TextEncoding::Utf8));
  }

  TempDir dir;
  std::string path;
  std::unique_ptr<Module> m;
};

// Bytes a text editor, a code page and a full slot bring.
std::string textNumber(int i) {
  std::string t = "Version " + std::to_string(i) + "\r\nCaf\xC3\xA9 \x82\xFF\x01";
  if (i == 7) t = std::string(L - 1, static_cast<char>('a' + i % 26));
  return t;
}

TEST_F(HistoryTest, TheLastTwentyVersionsOfARecordComeBackByteForByte) {
  std::vector<std::string> saved = {"milk"};
  for (int i = 1; i <= 21; ++i) {
    save("Shopping", textNumber(i));
    saved.push_back(textNumber(i));
  }
  // The text saved last is the record's; the twenty before it are kept,
  // newest first, and the first text, the twenty-first back, is gone.
  std::vector<std::string> expected(saved.rbegin() + 1, saved.rbegin() + 21);
  EXPECT_EQ(textsOf("Shopping"), expected);
  History h = history();
  EXPECT_EQ(h.versions.size(), 20u);
  for (const KeptVersion& v : h.versions) EXPECT_NE(v.length, 4u) << "the first text is still there";
  // The other records have none.
  EXPECT_TRUE(recordVersions(h, "Plans", pm::TextEncoding::Utf8).empty());
}

TEST_F(HistoryTest, ASaveThatChangesNothingKeepsNothing) {
  save("Plans", "none yet");
  History h;
  EXPECT_EQ(readHistory(path, &h), HistoryState::Missing);
  save("Plans", "none yet", "PLANS");
  EXPECT_EQ(textsOf("PLANS"), (std::vector<std::string>{"none yet"}));
}

TEST_F(HistoryTest, ARenamedRecordKeepsItsVersionsAndANewOneOfTheOldNameHasNone) {
  save("Plans", "draft 1");
  save("Plans", "draft 2", "Projects");
  save("Projects", "draft 3");
  EXPECT_EQ(textsOf("Projects"), (std::vector<std::string>{"draft 2", "draft 1", "none yet"}));
  History h = history();
  std::vector<const KeptVersion*> v = recordVersions(h, "Projects", pm::TextEncoding::Utf8);
  EXPECT_EQ(v[1]->name, "Plans");
  EXPECT_EQ(v[1]->successor, "Projects");

  // A new record called Plans starts with no history of its own.
  auto rec = recordOf("Plans", "another record");
  ASSERT_EQ(appendRecord(*m, 3, 3, *rec), 1);
  EXPECT_TRUE(textsOf("Plans").empty());
  save("Plans", "changed");
  EXPECT_EQ(textsOf("plans"), (std::vector<std::string>{"another record"}));
}

TEST_F(HistoryTest, ADeletedRecordComesBackUnderItsNameOrAnotherWithItsVersions) {
  save("Diary", "Tuesday");
  remove("Diary");
  remove("Plans");
  History h = history();
  std::vector<const KeptVersion*> removed = removedRecords(h);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0]->name, "Plans");
  EXPECT_EQ(removed[0]->kind, VersionKind::Deleted);
  EXPECT_EQ(texts(removedVersions(h, *removed[1])), (std::vector<std::string>{"Tuesday", "Monday"}));

  // Under its own name: it is no longer among the removed records, and its
  // older versions are its history again.
  const KeptVersion* diary = removedRecordNamed(h, "diary", pm::TextEncoding::Utf8);
  ASSERT_TRUE(diary);
  std::string text;
  ASSERT_EQ(readVersionText(path, *diary, &text), 1);
  auto rec = recordOf("Diary", text);
  int n = countRecords(m->recIndex);
  ASSERT_EQ(restoreRemovedRecord(*m, n, *diary, *rec), 1);
  EXPECT_EQ(m->history, HistoryNote::None);
  EXPECT_STREQ(m->recIndex[n].recName, "Diary");
  h = history();
  EXPECT_EQ(removedRecords(h).size(), 1u);
  EXPECT_EQ(textsOf("Diary"), (std::vector<std::string>{"Tuesday", "Monday"}));

  // A record of the name was added meanwhile: the deleted one comes back
  // under another name, and the new one keeps its own (empty) history.
  auto plans = recordOf("Plans", "new plans");
  ASSERT_EQ(appendRecord(*m, n + 1, static_cast<int16_t>(n + 1), *plans), 1);
  const KeptVersion* old = removedRecordNamed(h, "Plans", pm::TextEncoding::Utf8);
  ASSERT_TRUE(old);
  ASSERT_EQ(readVersionText(path, *old, &text), 1);
  rec = recordOf("Plans 2", text);
  ASSERT_EQ(restoreRemovedRecord(*m, n + 2, *old, *rec), 1);
  EXPECT_EQ(textsOf("Plans 2"), (std::vector<std::string>{"none yet"}));
  EXPECT_TRUE(textsOf("Plans").empty());
  EXPECT_TRUE(removedRecords(history()).empty());
}

// A version keeps the encoding of its bytes, so that the record's versions
// are still found, and are the same characters, once the module is in
// another encoding.
TEST_F(HistoryTest, VersionsKeepTheirEncodingAcrossAConversion) {
  m->encoding = pm::TextEncoding::Cp850;
  save("Plans", "Cr\x8Ame", "Caf\x82");
  History h = history();
  ASSERT_EQ(h.versions.size(), 1u);
  EXPECT_EQ(h.versions[0].encoding, pm::TextEncoding::Cp850);
  // The module converted to UTF-8, as the program's Convert does.
  std::vector<DATA> recs(3);
  const char* names[] = {"Shopping", "Caf\xC3\xA9", "Diary"};
  for (int k = 0; k < 3; ++k) recs[static_cast<std::size_t>(k)] = *recordOf(names[k], "converted");
  ASSERT_EQ(replaceRecords(*m, 3, recs.data(), 3), 1);
  m->encoding = pm::TextEncoding::Utf8;
  h = history();
  std::vector<const KeptVersion*> v = recordVersions(h, "caf\xC3\xA9", pm::TextEncoding::Utf8);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]->name, "Plans");
  EXPECT_EQ(pm::toUtf8(v[0]->successor, versionEncoding(*v[0], pm::TextEncoding::Utf8)), "Caf\xC3\xA9");
}

TEST_F(HistoryTest, AMoveOutIsKeptAsMovedAndTheMovedLastRecordKeepsNothing) {
  ASSERT_EQ(removeRecord(*m, 3, 0, nullptr, VersionKind::Moved), 1);
  History h = history();
  ASSERT_EQ(h.versions.size(), 1u);
  EXPECT_EQ(h.versions[0].kind, VersionKind::Moved);
  EXPECT_EQ(h.versions[0].name, "Shopping");
  // Diary moved into the hole and has no version of its own.
  EXPECT_TRUE(recordVersions(h, "Diary", pm::TextEncoding::Utf8).empty());
}

TEST_F(HistoryTest, AFullHistoryDropsTheOldestVersionOfAnyRecordAndStaysInItsLimit) {
  makeModule(MAXTEXT);
  ASSERT_EQ(setHistoryLimits(path, HistoryLimits{MAXKEEP, MINHISTORYBYTES}), 1);
  int capacity = historyCapacity(MINHISTORYBYTES, MAXTEXT);
  ASSERT_EQ(capacity, 34);
  for (int i = 0; i < capacity; ++i) save(i % 2 ? "Plans" : "Diary", "text " + std::to_string(i));
  save("Shopping", "one more");
  History h = history();
  EXPECT_EQ(static_cast<int>(h.versions.size()), capacity);
  // The first version kept, Diary's "Monday", made room.
  EXPECT_EQ(textsOf("Diary").back(), "text 0");
  EXPECT_EQ(textsOf("Shopping"), (std::vector<std::string>{"milk"}));
  EXPECT_LE(static_cast<int64_t>(readFile(historyPath(path)).size()), MINHISTORYBYTES);
}

TEST_F(HistoryTest, NewLimitsDropTheOldestAndKeepNoneTurnsKeepingOff) {
  for (int i = 1; i <= 5; ++i) save("Plans", "draft " + std::to_string(i));
  ASSERT_EQ(setHistoryLimits(path, HistoryLimits{2, 32ll << 20}), 1);
  EXPECT_EQ(textsOf("Plans"), (std::vector<std::string>{"draft 4", "draft 3"}));
  EXPECT_EQ(history().limits.keep, 2);
  ASSERT_EQ(setHistoryLimits(path, HistoryLimits{0, 32ll << 20}), 1);
  save("Plans", "draft 6");
  EXPECT_TRUE(history().versions.empty());
  EXPECT_EQ(setHistoryLimits(path, HistoryLimits{1001, 32ll << 20}), 0);
  EXPECT_EQ(setHistoryLimits(path, HistoryLimits{20, 1000}), 0);
}

TEST_F(HistoryTest, AWiderModuleWidensTheTextSlotsAndKeepsTheVersions) {
  save("Plans", "short");
  // The module grows to 3000-byte records (as a resize leaves it).
  std::vector<Rec> recs;
  for (int k = 0; k < 3; ++k) recs.push_back({m->recIndex[k].recName, "x"});
  writeFile(path, buildModule(3000, recs));
  m = readModule(path);
  std::string longText(2500, 'L');
  save("Plans", longText);
  save("Plans", "after");
  EXPECT_EQ(textsOf("Plans"), (std::vector<std::string>{longText, "x", "none yet"}));
  EXPECT_EQ(history().textLength, 3000u);
}

TEST_F(HistoryTest, ADamagedHistoryNeverStopsTheModule) {
  save("Plans", "kept");
  Bytes sound = readFile(historyPath(path));

  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    bool headerLost;
  } cases[] = {
      {"a byte of the header", [](Bytes& b) { b[20] ^= 0x40; }, true},
      {"cut short", [](Bytes& b) { b.resize(100); }, true},
      {"garbage", [](Bytes& b) { std::fill(b.begin(), b.end(), 'x'); }, true},
      {"an entry's checksum", [](Bytes& b) { b[HISTORYHEADER + 50] ^= 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes damaged = sound;
    c.damage(damaged);
    writeFile(historyPath(path), damaged);
    auto rec = recordOf("Plans", c.what);
    ASSERT_EQ(rewriteRecord(*m, slotOf("Plans"), *rec), 1);
    EXPECT_EQ(textAt(readFile(path), L, slotOf("Plans")), c.what);
    History h;
    if (c.headerLost) {
      // Nothing was written into it: the module's change went on alone.
      EXPECT_EQ(m->history, HistoryNote::NotKept);
      EXPECT_EQ(readFile(historyPath(path)), damaged);
      EXPECT_EQ(readHistory(path, &h), HistoryState::Damaged);
      EXPECT_FALSE(h.problem.empty());
    } else {
      // The damaged entry is passed over; the change's version is kept.
      EXPECT_EQ(m->history, HistoryNote::None);
      EXPECT_EQ(readHistory(path, &h), HistoryState::Sound);
      EXPECT_EQ(h.damaged, (std::vector<int>{0}));
      EXPECT_EQ(texts(recordVersions(h, "Plans", pm::TextEncoding::Utf8)),
                (std::vector<std::string>{"back"}));
    }
    EXPECT_FALSE(historyProblems(std::vector<char>(damaged.begin(), damaged.end())).empty());
    EXPECT_EQ(removeRecord(*m, countRecords(m->recIndex), slotOf("Plans"), nullptr), 1);
    rec = recordOf("Plans", "back");
    ASSERT_EQ(appendRecord(*m, countRecords(m->recIndex), 2, *rec), 1);
  }
}

// A new module where one whose history is still there was: that history
// is set aside, never taken for the new module's.
TEST_F(HistoryTest, ANewModuleSetsTheHistoryOfAGoneOneAside) {
  save("Plans", "kept");
  Bytes old = readFile(historyPath(path));
  for (const char* aside : {".old", ".old-2"}) {
    SCOPED_TRACE(aside);
    std::filesystem::remove(path);
    ASSERT_EQ(createNewModule(path.c_str(), L), 1);
    EXPECT_FALSE(std::filesystem::exists(historyPath(path)));
    EXPECT_EQ(readFile(historyPath(path) + aside), old);
    History h;
    EXPECT_EQ(readHistory(path, &h), HistoryState::Missing);
    writeFile(historyPath(path), old);
  }
}

// A history the user may not write: saves and deletes go on without it.
TEST_F(HistoryTest, AHistoryThatCannotBeWrittenNeverStopsAChange) {
  save("Plans", "kept");
  Bytes before = readFile(historyPath(path));
  std::filesystem::permissions(historyPath(path), std::filesystem::perms::owner_read);
  if (::access(historyPath(path).c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights to write anyway";
  ASSERT_EQ(rewriteRecord(*m, slotOf("Plans"), *recordOf("Plans", "saved without")), 1);
  EXPECT_EQ(m->history, HistoryNote::NotKept);
  ASSERT_EQ(removeRecord(*m, 3, slotOf("Diary"), nullptr), 1);
  EXPECT_EQ(m->history, HistoryNote::NotKept);
  EXPECT_EQ(textAt(readFile(path), L, slotOf("Plans")), "saved without");
  EXPECT_EQ(readFile(historyPath(path)), before);
}

TEST_F(HistoryTest, ItIsNeverTakenForAModule) {
  save("Plans", "kept");
  // Nor for a sync tool's conflict copy of its module, nor is a conflict
  // copy of the history one of the module.
  for (const char* name : {"notes.QNB-history", "notes.sync-conflict-20240305-143000-ABCDEF7.QNB-history",
                           "notes (Anna's conflicted copy 2024-03-05).QNB-history",
                           "notes.QNB-history (conflicted copy 2024-03-05 143000)"})
    EXPECT_FALSE(conflictCopyOf(name, "notes.QNB")) << name;
  EXPECT_TRUE(findConflictCopies(path).empty());
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  EXPECT_EQ(readModuleIndex(historyPath(path).c_str(), index.get(), &len), IndexRead::Damaged);
  Bytes b = readFile(historyPath(path));
  EXPECT_TRUE(looksLikeHistory(std::vector<char>(b.begin(), b.end())));
  EXPECT_FALSE(looksLikeHistory(std::vector<char>(4, 0)));
}

// A history whose text or entry was damaged is saved from, whole where it
// is sound; one whose header is lost is rebuilt from its entries.
TEST_F(HistoryTest, SalvageKeepsEverySoundVersion) {
  for (int i = 1; i <= 3; ++i) save("Plans", "draft " + std::to_string(i));
  ASSERT_EQ(setHistoryLimits(path, HistoryLimits{7, 2ll << 20}), 1);
  Bytes b = readFile(historyPath(path));
  std::vector<char> sound(b.begin(), b.end());
  EXPECT_TRUE(historyProblems(sound).empty());
  History h = history();
  const KeptVersion* middle = recordVersions(h, "Plans", pm::TextEncoding::Utf8)[1];  // "draft 1"
  int64_t text = HISTORYHEADER + h.capacity * HISTORYENTRY + middle->entry * int64_t{h.textLength};

  std::vector<char> lostText = sound;
  lostText[static_cast<std::size_t>(text)] ^= 0x20;
  std::vector<char> lostHeader = sound;
  lostHeader[30] ^= 1;
  struct {
    const char* what;
    std::vector<char> bytes;
    std::vector<std::string> texts;
    int lost;
  } cases[] = {
      {"a text", lostText, {"draft 2", "none yet"}, 1},
      {"the header", lostHeader, {"draft 2", "draft 1", "none yet"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(historyProblems(c.bytes).empty());
    HistorySalvage s = salvageHistory(c.bytes, L);
    EXPECT_EQ(s.lost, c.lost);
    EXPECT_EQ(s.limits.keep, 7);
    EXPECT_FALSE(s.notes.empty());
    std::vector<char> rebuilt = historyBytes(s.limits, s.textLength, s.versions);
    EXPECT_TRUE(historyProblems(rebuilt).empty());
    writeFile(historyPath(path), Bytes(rebuilt.begin(), rebuilt.end()));
    EXPECT_EQ(textsOf("Plans"), c.texts);
  }
}

}  // namespace
