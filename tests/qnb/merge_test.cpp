// qnb merge and qnb diff as whole processes: a table of merges, each
// checked for the records before and after, every record of both modules
// kept (or named as left out), the merged module passing qnb check and the
// other module unchanged to the byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "../store/module_builder.h"
#include "run_program.h"

using namespace fixture;
using qnbtest::Ran;
using qnbtest::runProgram;

namespace {

const std::string kQnb = QNB_PROGRAM;

// The records of a module file, in index order.
std::vector<Rec> recordsOf(const std::string& path) {
  Bytes b = readFile(path);
  std::vector<Rec> recs;
  if (b.size() < static_cast<size_t>(INDEXSIZE)) return recs;
  unsigned len = indexLength(entryAt(b, 0));
  for (int k = 0; k < MAXRECS && entryAt(b, k).recName[0]; ++k)
    recs.push_back(
        {std::string(entryAt(b, k).recName, strnlen(entryAt(b, k).recName, NAMELEN)), textAt(b, len, k)});
  return recs;
}

bool holds(const std::vector<Rec>& recs, const std::string& name, const std::string& text) {
  return std::any_of(recs.begin(), recs.end(),
                     [&](const Rec& r) { return r.name == name && r.text == text; });
}

bool holdsText(const std::vector<Rec>& recs, const std::string& text) {
  return std::any_of(recs.begin(), recs.end(), [&](const Rec& r) { return r.text == text; });
}

struct MergeCase {
  const char* what;
  std::vector<Rec> module;
  unsigned moduleLen;
  std::vector<Rec> other;
  unsigned otherLen;
  int after;                         // records of the module after the merge
  std::vector<std::string> leftOut;  // names of the other's records left out
  std::vector<Rec> added = {};       // some of the records the merge adds, by name and text
};

TEST(QnbMerge, TableOfMerges) {
  std::string big(1500, 'b');
  std::vector<Rec> full = numberedRecs(1000);
  // clang-format off
  std::vector<MergeCase> cases = {
      {"identical", {{"Plan", "p"}, {"Shop", "s"}}, 1000, {{"Shop", "s"}, {"PLAN", "p"}}, 1000, 2, {}},
      {"disjoint", {{"Plan", "p"}}, 1000, {{"Shop", "s"}, {"Car", "c"}}, 1000, 3, {}, {{"Car", "c"}}},
      {"same name, other texts", {{"Plan", "mine"}, {"Shop", "s"}}, 1000, {{"plan", "theirs"}, {"Shop", "s"}}, 1000,
       3, {}, {{"plan (2)", "theirs"}}},
      {"full module", full, 1000, {{"Note 1", "Text of note 1"}, {"One more", "m"}}, 1000, 1000, {"One more"}},
      {"other record length", {{"Plan", "p"}}, 1000, {{"Big", big}, {"Small", "s"}}, 2000, 2, {"Big"},
       {{"Small", "s"}}},
  };
  // clang-format on
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile(dir.file("A.QNB"), buildModule(c.moduleLen, c.module));
    writeFile(dir.file("B.QNB"), buildModule(c.otherLen, c.other));
    Bytes module = readFile(dir.file("A.QNB")), other = readFile(dir.file("B.QNB"));
    std::string cwd = dir.path().string();

    // Records that do not fit are named, and nothing is written until the
    // user agrees.
    Ran r = runProgram(kQnb, {"merge", "A.QNB", "B.QNB"}, cwd);
    for (const std::string& name : c.leftOut)
      EXPECT_NE(r.out.find("left out '" + name + "'"), std::string::npos) << r.out;
    if (!c.leftOut.empty()) {
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find("nothing was written (--leave-out merges the rest)"), std::string::npos) << r.err;
      EXPECT_EQ(readFile(dir.file("A.QNB")), module);
      r = runProgram(kQnb, {"merge", "--leave-out", "A.QNB", "B.QNB"}, cwd);
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("A.QNB holds " + std::to_string(c.after) + " records"), std::string::npos) << r.out;

    std::vector<Rec> merged = recordsOf(dir.file("A.QNB"));
    EXPECT_EQ(static_cast<int>(merged.size()), c.after);
    for (const Rec& mine : c.module) EXPECT_TRUE(holds(merged, mine.name, mine.text)) << mine.name;
    for (const Rec& theirs : c.other) {
      bool named = std::find(c.leftOut.begin(), c.leftOut.end(), theirs.name) != c.leftOut.end();
      EXPECT_TRUE(named || holdsText(merged, theirs.text)) << theirs.name;
    }
    for (const Rec& a : c.added) EXPECT_TRUE(holds(merged, a.name, a.text)) << a.name;
    EXPECT_EQ(readFile(dir.file("B.QNB")), other);
    Ran check = runProgram(kQnb, {"check", "A.QNB"}, cwd);
    EXPECT_EQ(check.status, 0) << check.out;

    // Merged again, nothing more comes in.
    r = runProgram(kQnb, {"merge", "--leave-out", "A.QNB", "B.QNB"}, cwd);
    EXPECT_NE(r.out.find(", 0 added,"), std::string::npos) << r.out;
    EXPECT_EQ(static_cast<int>(recordsOf(dir.file("A.QNB")).size()), c.after);
  }
}

TEST(QnbMerge, IntoANewFileAndWhatDiffers) {
  TempDir dir;
  writeFile(dir.file("A.QNB"), buildModule(1000, {{"Plan", "mine"}, {"Mine only", "m"}, {"Same", "s"}}));
  writeFile(dir.file("B.QNB"), buildModule(1000, {{"plan", "theirs"}, {"Theirs only", "t"}, {"Same", "s"}}));
  Bytes module = readFile(dir.file("A.QNB")), other = readFile(dir.file("B.QNB"));
  std::string cwd = dir.path().string();

  Ran d = runProgram(kQnb, {"diff", "A.QNB", "B.QNB"}, cwd);
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.out, "- Mine only\n~ Plan\n+ Theirs only\n");
  EXPECT_EQ(runProgram(kQnb, {"diff", "A.QNB", "A.QNB"}, cwd).status, 2);  // the module itself

  Ran r = runProgram(kQnb, {"merge", "A.QNB", "B.QNB", "C.QNB"}, cwd);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "added 'plan (2)': the other's 'plan', whose text differs\n"
      "added 'Theirs only'\n"
      "A.QNB: 3 records, B.QNB: 3 records; 1 the same in both, 2 added, 0 left out; C.QNB holds 5 records\n");
  EXPECT_EQ(readFile(dir.file("A.QNB")), module);
  EXPECT_EQ(readFile(dir.file("B.QNB")), other);
  EXPECT_EQ(runProgram(kQnb, {"diff", "C.QNB", "B.QNB"}, cwd).out, "- Mine only\n~ Plan\n- plan (2)\n");
  EXPECT_EQ(runProgram(kQnb, {"check", "C.QNB"}, cwd).status, 0);
  // OUT is never written over.
  r = runProgram(kQnb, {"merge", "A.QNB", "B.QNB", "C.QNB"}, cwd);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'C.QNB' already exists"), std::string::npos) << r.err;
}

}  // namespace
