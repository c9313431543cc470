// Association mode (a run on one module named on the command line) puts a
// one-module list in the list file for the run. Whatever happens to the run
// (a stop at any of its writes, a crash that keeps or loses what was not
// yet synced, a kill), the user's own list is back in the list file at the
// end of the run or at the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "module_builder.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "tests/support/sim_io.h"

using namespace fixture;

namespace {

const std::string DIR = "/home/u/notes";
const std::string LIST = DIR + "/QUILLET.DAT";
const std::string KEPT = DIR + "/QUILLET.DAT.user";
const std::string MODULE = "/elsewhere/Today.QNB";

Bytes listOf(const std::vector<std::string>& paths) {
  Bytes b(QNBFILESIZE, 0);
  for (std::size_t i = 0; i < paths.size(); ++i)
    std::memcpy(b.data() + i * PATHLEN, paths[i].data(), paths[i].size());
  return b;
}

const Bytes USERLIST = listOf({DIR + "/A.QNB", DIR + "/B.QNB"});
const Bytes RUNLIST = listOf({MODULE});

// The current module's path, as start-up holds it.
std::string datFile;

void setUp(const std::string& base) {
  copyString(basePath, base);
  copyString(EXTENTION, ".QNB");
  copyString(stickyName, NODEFAULT);
  datFile = base + "/A.QNB";
}

// A run in association mode on the simulated disk: its start-up, then its
// clean end; the process may be stopped at any point in between.
void associationRun(SimIo& sim) {
  setStoreIo(&sim);
  setUp(DIR);
  recoverUserList();
  chkQNB(MODULE.c_str(), &datFile);
  restoreUserList();
  dropUserList();  // a stopped run's lock goes with its process
  setStoreIo(nullptr);
}

// The next start, as every start begins, and the list file it finds.
DiskImage nextStart(const DiskImage& disk) {
  SimIo sim(disk, {DIR});
  setStoreIo(&sim);
  setUp(DIR);
  EXPECT_EQ(recoverUserList(), 1);
  setStoreIo(nullptr);
  return sim.image();
}

TEST(Association, TheRunShowsOneModuleAndEndsWithTheUsersList) {
  SimIo sim({{LIST, USERLIST}}, {DIR});
  setStoreIo(&sim);
  setUp(DIR);
  ASSERT_EQ(chkQNB(MODULE.c_str(), &datFile), 1);
  EXPECT_EQ(ASSOCI, 1u);
  EXPECT_EQ(*sim.file(LIST), RUNLIST);
  EXPECT_EQ(*sim.file(KEPT), USERLIST);
  EXPECT_STREQ(qnb2[1].noteText, (DIR + "/B.QNB").c_str());
  ASSERT_EQ(restoreUserList(), 1);
  setStoreIo(nullptr);
  EXPECT_EQ(sim.image(), (DiskImage{{LIST, USERLIST}}));
}

TEST(Association, EveryStopAndCrashLeavesTheUsersListBack) {
  SimIo clean({{LIST, USERLIST}}, {DIR});
  associationRun(clean);
  ASSERT_EQ(clean.image(), (DiskImage{{LIST, USERLIST}}));
  int points = clean.points();
  ASSERT_GT(points, 8);

  const CrashMode modes[] = {CrashMode::KeepAll,      CrashMode::DropLast,  CrashMode::GarbleLast,
                             CrashMode::DropUnsynced, CrashMode::DropNames, CrashMode::KeepLastOnly,
                             CrashMode::OddWrites,    CrashMode::EvenWrites};
  for (int point = 1; point <= points; ++point) {
    for (CrashMode mode : modes) {
      SCOPED_TRACE("stopped after change " + std::to_string(point) + ", crash mode " +
                   std::to_string(static_cast<int>(mode)));
      SimIo sim({{LIST, USERLIST}}, {DIR});
      sim.stopAfter(point);
      associationRun(sim);
      ASSERT_TRUE(sim.stopped());
      DiskImage after = nextStart(sim.crashImage(mode));
      // The list file is the user's, and nothing of the run is left.
      EXPECT_EQ(after, (DiskImage{{LIST, USERLIST}}));
    }
  }
}

// Real processes on a real folder: two runs at once share the kept list,
// a start in between does not take it, and one that is killed leaves it
// for the next start.
class AssociationProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    setUp(dir.path().string());
    list = dir.file("QUILLET.DAT");
    kept = dir.file("QUILLET.DAT.user");
    module = dir.file("Today.QNB");
    user = listOf({dir.file("A.QNB"), dir.file("B.QNB")});
    writeFile(list, user);
  }
  void TearDown() override { dropUserList(); }

  // A run that keeps the list, says so on `started`, waits for a byte on
  // `finish` (or is killed meanwhile), and ends cleanly.
  pid_t startRun(int started, int finish) {
    pid_t pid = fork();
    if (pid == 0) {
      if (chkQNB(module.c_str(), &datFile) != 1) _exit(2);
      // What this run keeps as the user's list must be the user's list.
      if (std::string(qnb2[0].noteText) != dir.file("A.QNB")) _exit(3);
      if (write(started, "s", 1) != 1) _exit(4);
      char c;
      if (read(finish, &c, 1) != 1) _exit(5);
      _exit(restoreUserList() == 1 ? 0 : 1);
    }
    return pid;
  }
  static int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  TempDir dir;
  std::string list, kept, module;
  Bytes user;
};

TEST_F(AssociationProcesses, TwoRunsAtOnceGiveTheUsersListBack) {
  int started[2], finish1[2], finish2[2];
  ASSERT_EQ(pipe(started), 0);
  ASSERT_EQ(pipe(finish1), 0);
  ASSERT_EQ(pipe(finish2), 0);
  char c;
  pid_t first = startRun(started[1], finish1[0]);
  ASSERT_EQ(read(started[0], &c, 1), 1);
  pid_t second = startRun(started[1], finish2[0]);
  ASSERT_EQ(read(started[0], &c, 1), 1);
  EXPECT_EQ(readFile(list), listOf({module}));
  // A start meanwhile leaves the list the runs keep alone.
  EXPECT_EQ(recoverUserList(), 1);
  EXPECT_EQ(readFile(kept), user);

  ASSERT_EQ(write(finish1[1], "f", 1), 1);
  EXPECT_EQ(waitFor(first), 0);
  EXPECT_EQ(readFile(list), user);
  EXPECT_TRUE(std::filesystem::exists(kept));  // the second run still keeps it
  ASSERT_EQ(write(finish2[1], "f", 1), 1);
  EXPECT_EQ(waitFor(second), 0);
  EXPECT_EQ(readFile(list), user);
  EXPECT_FALSE(std::filesystem::exists(kept));
  for (int fd : {started[0], started[1], finish1[0], finish1[1], finish2[0], finish2[1]}) close(fd);
}

TEST_F(AssociationProcesses, AKilledRunsListComesBackAtTheNextStart) {
  int started[2], finish[2];
  ASSERT_EQ(pipe(started), 0);
  ASSERT_EQ(pipe(finish), 0);
  char c;
  pid_t run = startRun(started[1], finish[0]);
  ASSERT_EQ(read(started[0], &c, 1), 1);
  kill(run, SIGKILL);
  EXPECT_EQ(waitFor(run), 128 + SIGKILL);
  EXPECT_EQ(readFile(list), listOf({module}));

  EXPECT_EQ(recoverUserList(), 1);
  EXPECT_EQ(readFile(list), user);
  EXPECT_FALSE(std::filesystem::exists(kept));
  for (int fd : {started[0], started[1], finish[0], finish[1]}) close(fd);
}

}  // namespace
