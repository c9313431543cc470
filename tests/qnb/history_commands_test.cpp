// qnb history, qnb restore, and check and repair of a module's history, as
// whole processes: their output, their messages, their exit status and
// what they leave on disk. The history is made by the store's own changes,
// as the program makes it.
#include <gtest/gtest.h>

#include <filesystem>

#include "../store/module_builder.h"
#include "run_program.h"
#include "store/history.h"
#include "store/record_changes.h"
#include "store/record_store.h"

using namespace fixture;
using qnbtest::Ran;
using qnbtest::runProgram;

namespace {

const std::string kQnb = QNB_PROGRAM;

// 2024-03-05 14:30:00 UTC, a minute later at every change.
int64_t moment = 1709649000;
// The clock steps before it returns, so the first change is stamped one minute after the value
// SetUp leaves. It is installed in the test process alone; what a qnb child keeps has a time of
// its own.
int64_t ticking() { return moment += 60; }

// Each test gets its own directory with a module of three records. save() and remove() change it
// through the store in this process, which keeps the replaced or deleted text in A.QNB-history;
// qnb() then runs the program on the same files. The image in m does not follow what a child
// process writes, so a test reads the module again after a qnb command that changed it and before
// its own next change.
class QnbHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // One step back, so that the first tick lands on 14:30:00 exactly.
    moment = 1709649000 - 60;
    setHistoryClock(ticking);
    writeFile(dir.file("A.QNB"), buildModule(1000, {{"Shopping list", "Milk"},
                                                    {"Garden plan", "Tomatoes.\r\nBeans by the shed."},
                                                    {"Meeting notes", "Tuesday"}}));
    m = readModule(dir.file("A.QNB"));
  }
  // The clock is set for the whole process, so it must not stay behind for tests that run later.
  void TearDown() override { setHistoryClock(nullptr); }

  // Looked up afresh for every change, since a removal can move records between slots. The match
  // is exact in case, unlike qnb's own, and a name that is not there gives -1, so callers must
  // name a present record.
  int slot(const std::string& name) {
    for (int k = 0; k < countRecords(m->recIndex); ++k)
      if (name == m->recIndex[k].recName) return k;
    return -1;
  }
  void save(const std::string& name, const std::string& text) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on and
    // its later expectations fail too.
    ASSERT_EQ(rewriteRecord(*m, slot(name), *recordOf(name, text)), 1);
  }
  void remove(const std::string& name) {
    ASSERT_EQ(removeRecord(*m, countRecords(m->recIndex), slot(name), nullptr), 1);
  }
  Ran qnb(const std::vector<std::string>& args) {
    // The expected outputs spell times in UTC, so the child gets that zone whatever the machine is
    // set to.
    return runProgram(kQnb, args, dir.path().string(), "", qnbtest::RunAs::Caller, {"TZ=UTC"});
  }
  std::string historyFile() { return dir.file("A.QNB-history"); }

  TempDir dir;
  std::unique_ptr<Module> m;
};

TEST_F(QnbHistory, ListsTheVersionsOfARecordNewestFirst) {
  // Each save keeps the text it replaces, not the new one: this keeps "Milk" (4 bytes) at 14:30,
  // the next keeps "Milk\r\nEggs" (4 + 2 + 4 = 10 bytes) at 14:31. "Bread" is therefore in no
  // version.
  save("Shopping list", "Milk\r\nEggs");
  save("Shopping list", "Milk\r\nEggs\r\nBread");
  remove("Garden plan");

  Ran r = qnb({"history", "A.QNB", "shopping LIST"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "  1  2024-03-05 14:31:00  saved        10  Shopping list  Milk\n"
            "  2  2024-03-05 14:30:00  saved         4  Shopping list  Milk\n");
  EXPECT_EQ(r.err, "");

  r = qnb({"history", "A.QNB"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Shopping list\n"
            "      1  2024-03-05 14:31:00  saved        10  Shopping list  Milk\n"
            "      2  2024-03-05 14:30:00  saved         4  Shopping list  Milk\n"
            "Garden plan (deleted 2024-03-05 14:32:00)\n"
            "      1  2024-03-05 14:32:00  deleted      29  Garden plan  Tomatoes.\n");

  // The JSON gives the limit in bytes: 32 MB is 32 * 1048576 = 33554432.
  r = qnb({"history", "--json", "A.QNB", "Garden plan"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.out,
      "{\"module\":\"A.QNB\",\"history\":\"A.QNB-history\",\"keep\":20,\"limit\":33554432,\"versions\":[\n"
      "{\"record\":\"Garden plan\",\"inModule\":false,\"version\":1,\"time\":\"2024-03-05T14:32:00\","
      "\"how\":\"deleted\",\"name\":\"Garden plan\",\"length\":29,\"firstLine\":\"Tomatoes.\"}]}\n");

  // Three outcomes to keep apart: a record that is there but never changed gives status 1 and no
  // output, a name the module never had gives status 1 and a message, and a missing module gives
  // status 2.
  r = qnb({"history", "A.QNB", "Meeting notes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  r = qnb({"history", "A.QNB", "Holidays"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qnb history: 'A.QNB' has no record named 'Holidays', nor had one that was deleted\n");
  r = qnb({"history", "NONE.QNB"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "qnb history: 'NONE.QNB': no such module\n");
}

TEST_F(QnbHistory, RestoresAVersionAndADeletedRecordByTheNameRules) {
  // Save i keeps what save i - 1 wrote, so the 21 saves keep "Milk" and "List 1" to "List 20".
  // With 20 kept, "Milk" drops out and version 20 is "List 1", kept by the second save at 14:31.
  for (int i = 1; i <= 21; ++i) save("Shopping list", "List " + std::to_string(i));
  // The 21st version back ("Milk") is gone; the 20th is "List 1".
  Ran r = qnb({"restore", "--version", "20", "A.QNB", "Shopping list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "A.QNB: 'Shopping list' has the text of version 20 of 'Shopping list', kept 2024-03-05 14:31:00, "
            "again; the text it had is kept as its version 1\n");
  EXPECT_EQ(qnb({"show", "A.QNB", "Shopping list"}).out, "List 1");
  // The text it had is the newest version now (kept at the clock of qnb).
  EXPECT_EQ(qnb({"history", "A.QNB", "Shopping list"}).out.substr(24, 41),
            "  saved         7  Shopping list  List 21");
  // Still 20 versions: the restore added "List 21" as the newest and pushed the oldest out.
  r = qnb({"restore", "--version", "21", "A.QNB", "Shopping list"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "qnb restore: 'Shopping list' has 20 kept versions (qnb history lists them)\n");

  // A deleted record comes back under its name; once back, it is no longer
  // among the deleted ones.
  m = readModule(dir.file("A.QNB"));
  // The 22nd tick of the test's clock, hence 14:51 in the message below.
  remove("Garden plan");
  r = qnb({"restore", "A.QNB", "garden PLAN"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "A.QNB: version 1 of 'Garden plan', kept 2024-03-05 14:51:00, is back as 'Garden plan'\n");
  EXPECT_EQ(qnb({"show", "A.QNB", "Garden plan"}).out, "Tomatoes.\r\nBeans by the shed.");
  EXPECT_EQ(qnb({"restore", "--deleted", "A.QNB", "Garden plan"}).status, 1);

  // Deleted while another of its name was added: refused under the name,
  // back under another.
  m = readModule(dir.file("A.QNB"));
  remove("Meeting notes");
  m = readModule(dir.file("A.QNB"));
  // Two records are left at this point, "Shopping list" and "Garden plan", which is where the 2s
  // come from; they must follow if the steps above change.
  ASSERT_EQ(appendRecord(*m, 2, 2, *recordOf("meeting NOTES", "new")), 1);
  r = qnb({"restore", "--deleted", "A.QNB", "Meeting notes"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "qnb restore: 'A.QNB' already has a record named 'Meeting notes'; --as gives another name\n");
  r = qnb({"restore", "--deleted", "--as", "Meeting notes (old)", "A.QNB", "Meeting notes"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(qnb({"show", "A.QNB", "Meeting notes (old)"}).out, "Tuesday");
  EXPECT_EQ(qnb({"show", "A.QNB", "Meeting notes"}).out, "new");
  EXPECT_EQ(qnb({"restore", "--as", "ab", "A.QNB", "Shopping list"}).err,
            "qnb restore: a record name needs at least 3 characters\n");
  // The 22 versions are 20 of "Shopping list" and one each of "Garden plan" and "Meeting notes":
  // bringing a deleted record back leaves its version in the history.
  EXPECT_EQ(qnb({"check", "A.QNB"}).out,
            "A.QNB: ok, 4 records of 1000 bytes\n"
            "A.QNB-history: ok, 22 versions kept, at most 20 of each record in 32 MB\n");
}

TEST_F(QnbHistory, LimitsAreSetAndMet) {
  for (int i = 1; i <= 6; ++i) save("Shopping list", "List " + std::to_string(i));
  Ran r = qnb({"history", "--keep", "3", "--limit", "2", "A.QNB"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "A.QNB: the history keeps 3 versions of each record, in at most 2 MB\n");
  r = qnb({"history", "A.QNB", "Shopping list"});
  // The search starts before the final line feed and so finds the start of the last line, whose
  // number is that of the oldest version. Were there a single line, rfind would give npos, and
  // npos + 1 wraps to 0, the start of the output.
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1, 3), "  3");
  // The limit holds for the whole file, header and entries included, not just the texts.
  EXPECT_LE(std::filesystem::file_size(historyFile()), 2u << 20);
  EXPECT_EQ(qnb({"history", "--keep", "1001", "A.QNB"}).status, 2);
  EXPECT_EQ(qnb({"history", "--limit", "0", "A.QNB"}).err,
            "qnb history: --limit takes a size in MB from 1 to 1024\n");
}

TEST_F(QnbHistory, ADamagedHistoryIsReportedAndMendedWhileTheModuleWorks) {
  save("Shopping list", "Milk and eggs");
  save("Garden plan", "Peas");
  Bytes sound = readFile(historyFile());
  Bytes damaged = sound;
  // Flipping a bit with XOR changes the byte whatever it held.
  damaged[20] ^= 0x40;  // the header
  writeFile(historyFile(), damaged);

  // The module works as it did; only the history refuses.
  EXPECT_EQ(qnb({"list", "A.QNB"}).status, 0);
  // This fourth record is counted by the checks below.
  EXPECT_EQ(qnb({"add", "A.QNB", "Holidays"}).status, 0);
  Ran r = qnb({"history", "A.QNB"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "qnb history: 'A.QNB-history': the history is damaged: its header is damaged (qnb check tells "
            "more, qnb "
            "repair mends it)\n");
  r = qnb({"check", "A.QNB"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "A.QNB: ok, 4 records of 1000 bytes\nA.QNB-history: its header is damaged\n");
  // Given the history file itself, check reports on it alone, without the module's line.
  r = qnb({"check", "A.QNB-history"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "A.QNB-history: its header is damaged\n");

  // Repaired from its entries, which name the limits; moved into place.
  r = qnb({"repair", "A.QNB-history", "FIXED"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "A.QNB-history: the header: its header is damaged\n"
            "A.QNB-history: the header: rebuilt from the limits its entries name\n"
            "FIXED: saved 2 of 2 versions\n");
  std::filesystem::rename(dir.file("FIXED"), historyFile());
  EXPECT_EQ(qnb({"check", "A.QNB"}).status, 0);
  EXPECT_EQ(qnb({"history", "A.QNB", "Garden plan"}).out,
            "  1  2024-03-05 14:31:00  saved        29  Garden plan  Tomatoes.\n");

  // A version's text damaged: the others are saved, with the module.
  History h;
  // The texts start after the entry table, whose size depends on the capacity, so that is read
  // from the repaired file rather than assumed.
  ASSERT_EQ(readHistory(dir.file("A.QNB"), &h), HistoryState::Sound);
  Bytes lost = readFile(historyFile());
  // The first byte behind the table belongs to the text of entry 0, the "Milk" kept by the first
  // save.
  lost[static_cast<std::size_t>(HISTORYHEADER + h.capacity * HISTORYENTRY)] ^= 1;
  writeFile(historyFile(), lost);
  r = qnb({"check", "A.QNB"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "A.QNB: ok, 4 records of 1000 bytes\n"
            "A.QNB-history: entry 0: the text of the version of 'Shopping list' (4 bytes) is damaged\n");
  // Status 1 although all 4 records were saved, because one version was lost; the header repair
  // above lost none and gave 0.
  r = qnb({"repair", "A.QNB", "B.QNB"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "B.QNB: saved 4 of 4 records, 1000 bytes each\n"
            "A.QNB-history: entry 0: the version of 'Shopping list' (4 bytes) could not be saved\n"
            "B.QNB-history: saved 1 of 2 versions\n");
  EXPECT_EQ(qnb({"check", "B.QNB"}).out,
            "B.QNB: ok, 4 records of 1000 bytes\n"
            "B.QNB-history: ok, 1 version kept, at most 20 of each record in 32 MB\n");
}

}  // namespace
