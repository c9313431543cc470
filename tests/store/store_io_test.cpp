// The store's file operations on the real file system, where hostile files
// live: special files under a module's or list's name, links, leftovers of
// killed writers, a file-size limit.
#include "store/store_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "module_builder.h"
#include "store/journal.h"
#include "store/module_list.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "store/whole_file.h"

using namespace fixture;

namespace {

// A FIFO (or a directory) under a module's, a journal's or the list's name
// is refused at once: nothing waits for a writer on the other end.
TEST(StoreIo, SpecialFilesAreRefusedWithoutWaiting) {
  TempDir dir;
  std::string fifo = dir.file("Pipe.QNB");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Replace}) {
    EXPECT_EQ(storeIo().open(fifo, mode), -1);
  }
  EXPECT_EQ(storeIo().open(dir.path().string(), OpenMode::Read), -1);
  DAT index[MAXRECS];
  unsigned len = 0;
  EXPECT_EQ(readModuleIndex(fifo.c_str(), index, &len), IndexRead::Unreadable);
  DATAMOD list[MAXMODS];
  EXPECT_EQ(readQNBFile(fifo, list), 0);

  // A FIFO journal is no journal: it is set aside and the module opens.
  std::string module = dir.file("A.QNB");
  writeFile(module, buildModule(1000, numberedRecs(2)));
  ASSERT_EQ(mkfifo(journalPath(module).c_str(), 0644), 0);
  takeSetAsideJournals();
  EXPECT_EQ(readModuleIndex(module.c_str(), index, &len), IndexRead::Loaded);
  EXPECT_EQ(takeSetAsideJournals(), std::vector<std::string>{journalPath(module) + ".unmatched"});
  EXPECT_FALSE(std::filesystem::exists(journalPath(module)));
}

// A file replaced whole through a symbolic link is replaced where the link
// leads, in that folder, and the link stays (also one whose target is not
// there yet, and one of several links). A link that goes round fails.
TEST(StoreIo, ReplacingThroughALinkWritesItsTarget) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("elsewhere"));
  std::filesystem::create_directories(dir.file("second"));
  struct {
    const char* what;
    std::string target;   // what the link at LIST names
    std::string written;  // the file that must receive the bytes
  } cases[] = {
      {"relative", "elsewhere/list.dat", dir.file("elsewhere/list.dat")},
      {"absolute, not there yet", dir.file("second/new.dat"), dir.file("second/new.dat")},
      {"a link to a link", "hop", dir.file("elsewhere/final.dat")},
  };
  std::filesystem::create_symlink("elsewhere/final.dat", dir.file("hop"));
  writeFile(dir.file("elsewhere/list.dat"), {'o', 'l', 'd'});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string link = dir.file("QUILLET.DAT");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(c.target, link);
    ASSERT_EQ(replaceFile(link, "new", 3), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(c.written), (Bytes{'n', 'e', 'w'}));
  }
  std::filesystem::create_symlink("loop-b", dir.file("loop-a"));
  std::filesystem::create_symlink("loop-a", dir.file("loop-b"));
  EXPECT_EQ(replaceFile(dir.file("loop-a"), "new", 3), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("loop-a")));
}

// Leftovers of whole-file writes are removed only when they have the exact
// pattern of a file's temporaries and their writer is gone.
TEST(StoreIo, LeftoversOfGoneWritersAreRemoved) {
  TempDir dir;
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::string dead = std::to_string(gone);
  std::string self = std::to_string(getpid());
  std::string list = dir.file("QUILLET.DAT");
  struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"QUILLET.DAT.tmp-" + dead + "-0", true},
      {"QUILLET.DAT.tmp-" + dead + "-12-3fa9c1", true},  // the settings writer's pattern
      {"QUILLET.DAT.tmp-" + self + "-4", true},          // this process has written nothing yet
      {"QUILLET.DAT.tmp-1-0", false},                    // a live writer
      {"QUILLET.DAT.tmp-" + dead, false},
      {"QUILLET.DAT.tmp-" + dead + "-x", false},
      {"QUILLET.DAT.tmp-" + dead + "-0.bak", false},
      {"QUILLET.DATA.tmp-" + dead + "-0", false},
      {"OTHER.tmp-" + dead + "-0", false},
      {"QUILLET.DAT", false},
  };
  for (const auto& c : cases) writeFile(dir.file(c.name), {'x'});
  std::filesystem::create_directory(dir.file("QUILLET.DAT.tmp-" + dead + "-7"));  // not a file
  EXPECT_EQ(removeLeftovers(list), 3);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::exists(dir.file("QUILLET.DAT.tmp-" + dead + "-7")));
}

// Past the file-size limit a write fails and says so; the process lives on
// (and a module change past it leaves the module as it was).
TEST(StoreIo, FileSizeLimitFailsTheWriteNotTheProcess) {
  TempDir dir;
  std::string module = dir.file("A.QNB");
  Bytes before = buildModule(1000, numberedRecs(2));
  writeFile(module, before);
  pid_t pid = fork();
  if (pid == 0) {
    storeStartUp();
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char> list(QNBFILESIZE * 2, 'x');
    if (replaceFile(dir.file("QUILLET.DAT"), list.data(), list.size()) != 0) _exit(1);
    auto m = std::make_unique<Module>();
    if (readModuleIndex(module.c_str(), m.get()) != IndexRead::Loaded) _exit(2);
    if (removeRecord(*m, 2, 0, nullptr) != 0) _exit(3);  // its journal does not fit
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("QUILLET.DAT")));
  EXPECT_EQ(readFile(module), before);
  EXPECT_FALSE(hasJournal(module));
}

}  // namespace
