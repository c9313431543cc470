// Sync tools' conflict copies: found by their names, merged record by
// record, and moved aside afterwards. The whole-process table of merges is
// in tests/qnb/merge_test.cpp; these are the rules behind it.
#include "store/module_merge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "module_builder.h"
#include "store/conflict_copies.h"
#include "store/journal.h"
#include "store/record_changes.h"

using namespace fixture;

namespace {

// The extension matches in either case, but the stem must match exactly. A name ending in
// ".merged" is no match, which keeps a copy already moved aside from being merged again.
TEST(ConflictCopies, EachToolsNamesAndNothingElse) {
  struct {
    const char* copy;
    std::optional<SyncTool> tool;
  } cases[] = {
      {"NOTES.sync-conflict-20240305-143000-ABCDEF7.QNB", SyncTool::Syncthing},
      {"NOTES.sync-conflict-20240305-143000-ABCDEF7.qnb", SyncTool::Syncthing},
      {"NOTES (Anna's conflicted copy 2024-03-05).QNB", SyncTool::Dropbox},
      {"NOTES (Anna's conflicted copy 2024-03-05 (1)).QNB", SyncTool::Dropbox},
      {"NOTES (conflicted copy 2024-03-05 143000).QNB", SyncTool::Nextcloud},
      {"NOTES (conflicted copy anna 2024-03-05 143000).QNB", SyncTool::Nextcloud},
      {"NOTES.QNB", std::nullopt},
      {"notes.sync-conflict-20240305-143000-ABCDEF7.QNB", std::nullopt},  // another file's
      {"NOTES.sync-conflict-20240305-143000-ABCDEF7.QNB.merged", std::nullopt},
      {"NOTES.sync-conflict-2024-143000-ABCDEF7.QNB", std::nullopt},
      {"NOTES.QNB-journal", std::nullopt},
      {"NOTES (copy).QNB", std::nullopt},
      {"NOTES (conflicted copy).QNB", std::nullopt},
      {"NOTES2.sync-conflict-20240305-143000-ABCDEF7.QNB", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copy);
    EXPECT_EQ(conflictCopyOf(c.copy, "NOTES.QNB"), c.tool);
  }
}

TEST(ConflictCopies, FoundBesideTheirModuleAndMovedAsideWhole) {
  TempDir dir;
  Bytes copyBytes = buildModule(1000, {{"Plan", "theirs"}});
  writeFile(dir.file("NOTES.QNB"), buildModule(1000, {{"Plan", "mine"}}));
  writeFile(dir.file("NOTES (conflicted copy 2024-03-05 143000).QNB"), copyBytes);
  writeFile(dir.file("NOTES.sync-conflict-20240305-143000-ABCDEF7.QNB"), copyBytes);
  writeFile(dir.file("OTHER.sync-conflict-20240305-143000-ABCDEF7.QNB"), copyBytes);  // no OTHER.QNB
  // OTHER's copy lies in the same directory but belongs to another stem, so two are expected. The
  // one with a space after NOTES comes first, as a space sorts before a dot.
  std::vector<std::string> copies = findConflictCopies(dir.file("NOTES.QNB"));
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0], dir.file("NOTES (conflicted copy 2024-03-05 143000).QNB"));
  EXPECT_EQ(conflictCopyOwner(copies[1]), dir.file("NOTES.QNB"));
  // An owner is named only if its file exists; with no OTHER.QNB the answer is an empty string.
  EXPECT_EQ(conflictCopyOwner(dir.file("OTHER.sync-conflict-20240305-143000-ABCDEF7.QNB")), "");

  // A name taken already is left alone; the copy goes to the next one.
  writeFile(copies[1] + ".merged", {'x'});
  // The copy's bytes are checked under the new name below, as is the older ".merged" file, which
  // must keep its own content.
  EXPECT_EQ(setAsideConflictCopy(copies[1]), copies[1] + ".merged-2");
  EXPECT_EQ(setAsideConflictCopy(copies[0]), copies[0] + ".merged");
  EXPECT_TRUE(findConflictCopies(dir.file("NOTES.QNB")).empty());
  EXPECT_EQ(readFile(copies[1] + ".merged-2"), copyBytes);
  EXPECT_EQ(readFile(copies[1] + ".merged"), Bytes{'x'});
  EXPECT_EQ(setAsideConflictCopy(copies[0]), "");  // it is gone
}

// Gives each test a module loaded in memory and the path of a second one to merge into it. The
// plan is a member that planMerge fills anew on each call, so what an earlier call added does not
// linger.
class ModuleMerge : public ::testing::Test {
 protected:
  std::unique_ptr<Module> module(const std::string& name, const std::vector<Rec>& recs, unsigned len = 1000,
                                 pm::TextEncoding encoding = pm::TextEncoding::Utf8) {
    writeFile(dir.file(name), buildModule(len, recs));
    auto m = readModule(dir.file(name));
    // The encoding is set by hand after the read, so a test can declare a code page that the
    // module's plain ASCII content would not reveal.
    m->encoding = encoding;
    return m;
  }
  // Each call overwrites the same OTHER.QNB, so a path from an earlier call now names the new
  // content.
  std::string other(const std::vector<Rec>& recs, unsigned len = 1000) {
    writeFile(dir.file("OTHER.QNB"), buildModule(len, recs));
    return dir.file("OTHER.QNB");
  }

  TempDir dir;
  MergePlan plan;
};

TEST_F(ModuleMerge, MergingTheSameCopyAgainAddsNothing) {
  auto m = module("A.QNB", {{"Plan", "mine"}, {"Plan (2)", "older"}});
  std::string o = other({{"plan", "theirs"}, {"New", "n"}});
  ASSERT_EQ(planMerge(*m, o, pm::TextEncoding::Utf8, &plan), MergeRead::Planned);
  ASSERT_EQ(plan.added.size(), 2u);
  // "plan" matches "Plan" without regard to case, but the texts differ, so it comes in under a
  // side name. "plan (2)" is taken in the same way by "Plan (2)", hence 3.
  EXPECT_EQ(plan.added[0].name, "plan (3)");
  EXPECT_EQ(plan.added[0].otherName, "plan");
  ASSERT_EQ(applyMerge(*m, plan), 1);
  ASSERT_EQ(planMerge(*m, o, pm::TextEncoding::Utf8, &plan), MergeRead::Planned);
  // The second plan finds "theirs" under "plan (3)" and "New" unchanged, so both are already
  // there.
  EXPECT_TRUE(plan.added.empty());
  // "Plan" itself still reads "mine" here and "theirs" in the other module, and that pair is
  // counted even though nothing is added for it.
  EXPECT_EQ(plan.count(Difference::TextsDiffer), 1);  // still told by qnb diff
  // Two records at first and two added by the first merge make 4; the second plan adds none.
  EXPECT_EQ(plan.recordsAfter(), 4);
}

TEST_F(ModuleMerge, TextsAreConvertedOrTheMergeRefusedWithTheirCharacters) {
  // Code page 850 "Café" (0x82) comes into a UTF-8 module as UTF-8.
  auto m = module("A.QNB", {{"Plan", "mine"}});
  std::string o = other({{"Caf\x82", "cr\x88me"}});
  ASSERT_EQ(planMerge(*m, o, pm::TextEncoding::Cp850, &plan), MergeRead::Planned);
  ASSERT_EQ(plan.added.size(), 1u);
  EXPECT_EQ(plan.added[0].name, "Caf\xc3\xa9");
  // Byte 0x88 is ê in code page 850, which is C3 AA in UTF-8. Names and texts are both converted.
  EXPECT_EQ(plan.added[0].text, "cr\xc3\xaame");

  // A euro sign has no place in code page 850: nothing is written.
  auto cp = module("B.QNB", {{"Plan", "mine"}}, 1000, pm::TextEncoding::Cp850);
  Bytes before = readFile(dir.file("B.QNB"));
  o = other({{"Price", "5 \xe2\x82\xac"}, {"Fine", "ok"}});
  // Planning succeeds even when a character cannot be stored. The caller learns of it from
  // plan.unstorable, or from applyMerge returning 0.
  ASSERT_EQ(planMerge(*cp, o, pm::TextEncoding::Utf8, &plan), MergeRead::Planned);
  ASSERT_EQ(plan.unstorable.size(), 1u);
  EXPECT_EQ(plan.unstorable[0].name, "Price");
  EXPECT_EQ(plan.unstorable[0].ch, U'\u20ac');
  // "Fine" could be stored, yet it is not added either: a plan is applied whole or not at all.
  EXPECT_EQ(applyMerge(*cp, plan), 0);
  EXPECT_EQ(readFile(dir.file("B.QNB")), before);
}

TEST_F(ModuleMerge, AChangeMeanwhileRefusesThePlan) {
  auto m = module("A.QNB", {{"Plan", "mine"}});
  std::string o = other({{"New", "n"}});
  ASSERT_EQ(planMerge(*m, o, pm::TextEncoding::Utf8, &plan), MergeRead::Planned);
  // Another program adds a record after the plan was made.
  auto theirs = readModule(dir.file("A.QNB"));
  // This goes through a second Module on the same file, so m still holds the index from before
  // "Late" was added.
  ASSERT_EQ(appendRecord(*theirs, 1, 1, *recordOf("Late", "l")), 1);
  Bytes after = readFile(dir.file("A.QNB"));
  EXPECT_EQ(applyMerge(*m, plan), 0);
  EXPECT_EQ(m->refusal, ChangeRefusal::IndexChanged);
  // The late record survives. Going on with the old plan would have put "New" in slot 1, where
  // "Late" now is.
  EXPECT_EQ(readFile(dir.file("A.QNB")), after);
}

TEST_F(ModuleMerge, TheOtherIsOnlyEverRead) {
  auto m = module("A.QNB", {{"Plan", "mine"}});
  std::string o = other({{"New", "n"}});
  // An interrupted change of the other is not rolled back into it.
  writeFile(journalPath(o), {'j'});
  Bytes before = readFile(o);
  // One byte is no usable journal, but its presence is enough to refuse the plan. Both files must
  // keep their bytes.
  EXPECT_EQ(planMerge(*m, o, pm::TextEncoding::Utf8, &plan), MergeRead::OtherHasJournal);
  EXPECT_EQ(readFile(o), before);
  EXPECT_EQ(readFile(journalPath(o)), Bytes{'j'});
  // Nor is a module merged into itself under another name.
  ASSERT_EQ(::link(dir.file("A.QNB").c_str(), dir.file("SAME.QNB").c_str()), 0);
  // A hard link gives one file two names, so comparing paths would not notice it; the files
  // themselves must be compared.
  EXPECT_EQ(planMerge(*m, dir.file("SAME.QNB"), pm::TextEncoding::Utf8, &plan), MergeRead::SameFile);
}

}  // namespace
