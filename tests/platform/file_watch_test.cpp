// File watches: what they post for each way a file changes and what they
// leave alone; the program does not look idle while a change waits to be
// posted, so every count below is exact about what came before idleness.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "layer_test_support.h"
#include "platform/display/view.h"

using namespace testing_pm;
namespace fs = std::filesystem;

namespace {

constexpr ULONG kChanged = WM_USER + 40;
constexpr ULONG kSettled = WM_USER + 41;

class FileWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(0, "WatchWindow", WinDefWindowProc, 0, 0);
    window_ =
        WinCreateWindow(HWND_OBJECT, "WatchWindow", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr);
    dir_ = fs::temp_directory_path() / ("quillet-watch-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    write("NOTES.QNB", "one");
  }
  void TearDown() override {
    if (watch_) pm::endWatch(watch_);
    WinDestroyWindow(window_);
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  // As a sync tool puts a file in place: a temporary file, renamed over.
  void replace(const std::string& name, const std::string& bytes) {
    write(".sync-tmp", bytes);
    fs::rename(path(".sync-tmp"), path(name));
  }
  void watch(const pm::WatchList& what) {
    watch_ = pm::watchFiles(window_, kChanged, what);
    ASSERT_NE(watch_, 0u);
  }

  // The watch's messages the window gets before the program waits for
  // input, when a person posts a mark. A change the watch has not posted
  // yet keeps the program busy, so the mark comes after its message.
  int changesPosted() {
    Person person([this] { WinPostMsg(window_, kSettled, nullptr, nullptr); });
    int changes = 0;
    QMSG qmsg;
    while (WinGetMsg(0, &qmsg, 0, 0, 0) && qmsg.msg != kSettled) {
      if (qmsg.msg == kChanged) {
        EXPECT_EQ(LONGFROMMP(qmsg.mp1), watch_);
        ++changes;
      }
    }
    return changes;
  }

  QueueScope queue_;
  HWND window_ = 0;
  pm::HWATCH watch_ = 0;
  fs::path dir_;
};

TEST_F(FileWatch, EachWayAFileChangesIsPosted) {
  watch({{path("NOTES.QNB")}, {}, ""});
  struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"replaced by a rename", [this] { replace("NOTES.QNB", "two"); }},
      {"written in place", [this] { std::ofstream(path("NOTES.QNB"), std::ios::app) << "more"; }},
      {"removed", [this] { fs::remove(path("NOTES.QNB")); }},
      {"created", [this] { write("NOTES.QNB", "again"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_GE(changesPosted(), 1);
  }
  // Another file of the folder, and a temporary file renamed to another
  // name, are none of the watch's business.
  write("OTHER.QNB", "x");
  replace("OTHER.QNB", "y");
  EXPECT_EQ(changesPosted(), 0);
}

TEST_F(FileWatch, NewNamesOfAFolderByTheirEnding) {
  watch({{}, {dir_.string()}, ".qnb"});
  write("NOTES.sync-conflict-20240305-143000-ABCDEF7.QNB", "copy");
  EXPECT_GE(changesPosted(), 1);
  replace("NOTES (conflicted copy 2024-03-05 143000).QNB", "copy");
  EXPECT_GE(changesPosted(), 1);
  write("NOTES.QNB-journal", "j");
  write("sub/INNER.QNB", "not this folder");
  EXPECT_EQ(changesPosted(), 0);
}

TEST_F(FileWatch, ChangedAndEndedWatchesLookNoFurther) {
  write("OTHER.QNB", "x");
  watch({{path("NOTES.QNB")}, {}, ""});
  ASSERT_TRUE(pm::changeWatch(watch_, {{path("OTHER.QNB")}, {}, ""}));
  replace("NOTES.QNB", "two");
  EXPECT_EQ(changesPosted(), 0);
  replace("OTHER.QNB", "y");
  EXPECT_GE(changesPosted(), 1);

  // A file reached through a link is seen changed where it lies.
  fs::create_symlink(path("sub/REAL.QNB"), path("LINK.QNB"));
  write("sub/REAL.QNB", "r");
  ASSERT_TRUE(pm::changeWatch(watch_, {{path("LINK.QNB")}, {}, ""}));
  replace("sub/REAL.QNB", "changed");
  EXPECT_GE(changesPosted(), 1);

  ASSERT_TRUE(pm::endWatch(watch_));
  EXPECT_FALSE(pm::endWatch(watch_));
  EXPECT_FALSE(pm::changeWatch(watch_, {}));
  watch_ = 0;
  replace("sub/REAL.QNB", "after");
  EXPECT_EQ(changesPosted(), 0);
}

}  // namespace
