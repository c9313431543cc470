// The program tried as a hostile user would: special files under its file
// names, a file-size limit, a folder too deep to name, links, missing
// rights. It never hangs, never dies of a signal, never works on a path it
// cut, tells the user what failed and leaves the files as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "program_run.h"
#include "store/module_list.h"

using programrun::ProgramRun;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#define EXPECT_PLAYS(run, ...)               \
  do {                                       \
    int status_ = (run).play(__VA_ARGS__);   \
    EXPECT_EQ(status_, 0) << (run).output(); \
  } while (0)

// A FIFO where a file is expected is refused at once, never waited on.
TEST(HostileRuns, FifoAsTheCommandLineModuleIsRefused) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  ASSERT_EQ(mkfifo(run.file("Pipe.QNB").c_str(), 0644), 0);
  std::string before = readAll(run.file("QUILLET.DAT"));
  EXPECT_PLAYS(run, R"(timeout 10
expect messagebox "Error ..." "data file could NOT be opened!"
answer "Error ..." OK
wait dialog 256
expect count dialog 256 control 1000 0
click dialog 256 control 1006
expect exit 0
)",
               {run.file("Pipe.QNB")});
  EXPECT_EQ(readAll(run.file("QUILLET.DAT")), before);
}

TEST(HostileRuns, FifoAsTheSettingsFileIsRefused) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  ASSERT_EQ(mkfifo(run.file("QUILLET.INI").c_str(), 0644), 0);
  EXPECT_PLAYS(run, R"(timeout 10
expect messagebox "Error ..." "QUILLET.INI could NOT be opened!"
answer "Error ..." OK
expect exit 0
)");
  struct stat st {};
  ASSERT_EQ(lstat(run.file("QUILLET.INI").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The user profile cannot be read: the default extension is used and the
// settings that cannot be saved at Quit are reported.
TEST(HostileRuns, FifoAsTheUserProfileIsRefused) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  fs::create_directories(run.config());
  ASSERT_EQ(mkfifo((run.config() / "user.ini").c_str(), 0644), 0);
  EXPECT_PLAYS(run, R"(timeout 10
wait dialog 256
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1006
expect messagebox "Error ..." "The settings could NOT be saved! Quit without saving them?"
answer "Error ..." Yes
expect exit 0
)");
}

// A FIFO under the journal's name is no journal: it is set aside, the user
// is told, and the module opens as it is.
TEST(HostileRuns, FifoAsAJournalIsSetAside) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  ASSERT_EQ(mkfifo(run.file("A.QNB-journal").c_str(), 0644), 0);
  EXPECT_PLAYS(run, R"(timeout 10
expect messagebox "Attention!" "A rollback journal found beside this data file was written for another copy of it and was NOT applied. It has been kept as $RUN/A.QNB-journal.unmatched."
answer "Attention!" OK
wait dialog 256
expect count dialog 256 control 1000 4
click dialog 256 control 1006
expect exit 0
expect file "A.QNB-journal" missing
expect file "A.QNB" size 164168
)");
}

// With a file-size limit below the list file's size, a write past it fails
// and is reported like any failed write; the program is not killed, and
// nothing switches, nothing is half written.
TEST(HostileRuns, FileSizeLimitMakesWritesFailNotTheProgram) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.fixture("B.QNB", "B.QNB");
  run.moduleList({"A.QNB", "B.QNB"});
  std::string list = readAll(run.file("QUILLET.DAT"));
  run.limitFileSize(12749);
  EXPECT_PLAYS(run, R"(
expect messagebox "Error ..." "The module list could NOT be written to QUILLET.DAT!"
answer "Error ..." OK
wait dialog 256
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
# ">" cannot write the list: nothing switches.
click dialog 256 control 1008
expect messagebox "Error ..." "The module list could NOT be written to QUILLET.DAT!"
answer "Error ..." OK
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
# A Delete cannot write its journal: the module stays whole.
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect messagebox "Error ..." "data file could NOT be written!"
answer "Error ..." OK
expect count dialog 256 control 1000 4
expect file "A.QNB" size 164168
# Set Modules OK cannot write the list: the dialog stays.
menu frame 256 item 229
wait dialog 230
double-click dialog 230 control 235 item 1
click dialog 230 control 231
expect messagebox "Error ..." "The module list could NOT be written to QUILLET.DAT!"
answer "Error ..." OK
expect visible dialog 230
click dialog 230 control 232
wait gone dialog 230
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
)");
  EXPECT_EQ(readAll(run.file("QUILLET.DAT")), list);
  for (const auto& entry : fs::directory_iterator(run.run()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

  // The next start, without the limit, finds everything in order.
  run.limitFileSize(RLIM_INFINITY);
  EXPECT_PLAYS(run, R"(
wait dialog 256
expect no messagebox
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1008
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
click dialog 256 control 1006
expect exit 0
)");
}

// Settings that cannot be written at Quit are reported; the user may keep
// the session and quit again.
TEST(HostileRuns, SettingsThatCannotBeSavedAreReportedAtQuit) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  run.limitFileSize(3000);  // the settings take more
  EXPECT_PLAYS(run, R"(
answer "Error ..." OK
wait dialog 256
click dialog 256 control 1006
expect messagebox "Error ..." "The settings could NOT be saved! Quit without saving them?"
answer "Error ..." No
expect visible dialog 256
click dialog 256 control 1006
answer "Error ..." Yes
expect exit 0
)");
}

// A current folder too deep for a 254-character path is refused; the
// program never falls back on the root's QUILLET.INI.
TEST(HostileRuns, CurrentFolderLongerThanAPathIsRefused) {
  ProgramRun run;
  fs::path deep = run.run();
  while (deep.string().size() <= 300) deep /= "a-folder-with-a-long-name";
  fs::create_directories(deep);
  run.startIn(deep);
  bool rootIniBefore = fs::exists("/QUILLET.INI");
  EXPECT_PLAYS(run, R"(
expect messagebox "Error ..." "The current folder could not be found, or its path is longer than 254 characters."
answer "Error ..." OK
expect exit 1
)");
  EXPECT_EQ(fs::exists("/QUILLET.INI"), rootIniBefore);
  EXPECT_TRUE(fs::is_empty(deep));
}

// A list file and a settings file that are symbolic links are written
// through, in their targets' folder; the links stay.
TEST(HostileRuns, LinkedListAndSettingsAreWrittenThrough) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.fixture("B.QNB", "B.QNB");
  fs::create_directories(run.run() / "kept");
  run.writeList(run.file("kept/modules.dat"), {"A.QNB", "B.QNB"});
  fs::create_symlink("kept/modules.dat", run.file("QUILLET.DAT"));
  fs::create_symlink(run.file("kept/settings.ini"), run.file("QUILLET.INI"));  // not there yet
  EXPECT_PLAYS(run, R"(
wait dialog 256
click dialog 256 control 1008
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
click dialog 256 control 1006
expect exit 0
expect file "kept/modules.dat" records 255 50 "$RUN/B.QNB" "$RUN/A.QNB"
expect profile "kept/settings.ini" "QLT21" "WINPOS" size 240
)");
  EXPECT_TRUE(fs::is_symlink(run.file("QUILLET.DAT")));
  EXPECT_TRUE(fs::is_symlink(run.file("QUILLET.INI")));
}

// A module named on the command line in a folder that does not exist, or
// under a name that is no folder: the box says why, the terminal too, and
// the run ends with status -1 before it writes anything.
TEST(HostileRuns, CommandLineModuleInAMissingFolderIsRefused) {
  struct Case {
    const char* module;
    const char* why;
  } cases[] = {
      {"nosuchdir/X.QNB", "its folder nosuchdir does not exist"},
      {"A.QNB/X.QNB", "A.QNB is no folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    ProgramRun run;
    run.fixture("A.QNB", "A.QNB");
    run.moduleList({"A.QNB"});
    std::string before = readAll(run.file("QUILLET.DAT"));
    std::string text =
        std::string("The data file ") + c.module + " could NOT be opened or created: " + c.why + ".";
    EXPECT_PLAYS(run,
                 "timeout 10\nexpect messagebox \"Error ...\" \"" + text +
                     "\"\nanswer \"Error ...\" OK\nexpect exit -1\n",
                 {c.module});
    EXPECT_NE(run.output().find("quillet: " + text + "\n"), std::string::npos) << run.output();
    EXPECT_EQ(readAll(run.file("QUILLET.DAT")), before);
    EXPECT_FALSE(fs::exists(run.file("QUILLET.DAT.user")));
    EXPECT_FALSE(fs::exists(run.file("QUILLET.INI")));
  }
  // A link that leads nowhere: its folder is there, but the module cannot
  // be made under the link's name; the run says so and the user's list is
  // back as it was.
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  std::string before = readAll(run.file("QUILLET.DAT"));
  fs::create_symlink("gone/X.QNB", run.file("Link.QNB"));
  EXPECT_PLAYS(run, R"(timeout 10
expect messagebox "Error ..." "data file could NOT be created!"
answer "Error ..." OK
expect exit -1
)",
               {"Link.QNB"});
  EXPECT_EQ(readAll(run.file("QUILLET.DAT")), before);
  EXPECT_FALSE(fs::exists(run.file("QUILLET.DAT.user")));
}

// An export never replaces what is no regular file: Save ALL into a link
// to a FIFO and a record's export into a FIFO are refused as any file
// that cannot be written, and the FIFOs and the link stay as they were.
TEST(HostileRuns, ExportsNeverReplaceASpecialFile) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  fs::create_directories(run.run() / "pipes");
  ASSERT_EQ(mkfifo(run.file("pipes/all.fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(run.file("record.fifo").c_str(), 0644), 0);
  fs::create_symlink("pipes/all.fifo", run.file("ALL.DOC"));
  EXPECT_PLAYS(run, R"(timeout 10
wait dialog 256
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
type dialog 370 control 371 "$RUN/ALL.DOC"
click dialog 370 control 1
expect messagebox "Error!" "File was NOT saved."
answer "Error!" OK
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1001
wait dialog 3
context-menu dialog 3 control 502
popup item 511
wait dialog 350
type dialog 350 control 351 "record.fifo"
click dialog 350 control 352
expect messagebox "Error ..." "File was NOT saved."
answer "Error ..." OK
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
)");
  EXPECT_TRUE(fs::is_symlink(run.file("ALL.DOC")));
  EXPECT_TRUE(fs::is_fifo(run.file("pipes/all.fifo")));
  EXPECT_TRUE(fs::is_fifo(run.file("record.fifo")));
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(run.run()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.QNB", "ALL.DOC", "QUILLET.DAT", "QUILLET.INI", "all.fifo",
                                             "pipes", "record.fifo"}));
}

// Cases that need a user without every right; as root they are skipped.
bool canBeRefused(const fs::path& path) { return access(path.c_str(), R_OK | W_OK) != 0; }

TEST(HostileRuns, UnreadableModuleIsNotSwitchedTo) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.fixture("B.QNB", "B.QNB");
  run.moduleList({"A.QNB", "B.QNB"});
  fs::permissions(run.file("B.QNB"), fs::perms::none);
  if (!canBeRefused(run.file("B.QNB"))) GTEST_SKIP() << "running with rights to read anyway";
  EXPECT_PLAYS(run, R"(
wait dialog 256
click dialog 256 control 1008
expect messagebox "Error ..." "data file could NOT be opened!"
answer "Error ..." OK
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
)");
}

TEST(HostileRuns, NewModuleInAFolderWithoutRightsIsRefused) {
  ProgramRun run;
  run.fixture("A.QNB", "A.QNB");
  run.moduleList({"A.QNB"});
  fs::create_directories(run.run() / "locked");
  fs::permissions(run.run() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  if (!canBeRefused(run.run() / "locked")) GTEST_SKIP() << "running with rights to write anyway";
  EXPECT_PLAYS(run, R"(
wait dialog 256
menu frame 256 item 229
wait dialog 230
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "$RUN/locked/NEW"
click dialog 11 control 1
expect messagebox "Error ..." "data file could NOT be created!"
answer "Error ..." OK
click dialog 230 control 232
click dialog 256 control 1006
expect exit 0
)");
}

}  // namespace
