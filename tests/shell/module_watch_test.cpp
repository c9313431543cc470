// The main window's watch on its modules: a change of the program's own
// is seen and changes nothing, another program's is shown once, and a
// look put off while a modal window holds the main window is taken after.
#include "shell/module_watch.h"

#include <gtest/gtest.h>

#include "../search/main_window_fixture.h"
#include "store/record_changes.h"

namespace {

constexpr ULONG kSettled = WM_USER + 90;

int reloads = 0;
PFNWP listProc = nullptr;
PFNWP dialogProc = nullptr;

// The main list counts the times it is filled afresh.
MRESULT countingListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == LM_DELETEALL) ++reloads;
  return listProc(hwnd, msg, mp1, mp2);
}

// The main dialog takes the watch's message as the program's does.
MRESULT watchingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_FILESCHANGED) {
    filesChanged(hwnd);
    return nullptr;
  }
  return dialogProc(hwnd, msg, mp1, mp2);
}

class ModuleWatchTest : public MainWindowTest {
 protected:
  void SetUp() override {
    setUpMainWindow("watch", {{{"Plan", "p"}}});
    listProc = WinSubclassWindow(hwndMLBox, countingListProc);
    dialogProc = WinSubclassWindow(hwndMainDlg, watchingDlgProc);
    copyString(basePath, dir_.string());
    startModuleWatch(hwndMainDlg);
    settle();
    reloads = 0;
  }
  void TearDown() override {
    endModuleWatch();
    MainWindowTest::TearDown();
  }

  // Dispatches what comes until the program waits for input.
  static void settle() {
    testing_pm::Person person([] { WinPostMsg(hwndMainDlg, kSettled, nullptr, nullptr); });
    QMSG qmsg;
    while (WinGetMsg(0, &qmsg, 0, 0, 0) && qmsg.msg != kSettled) WinDispatchMsg(0, &qmsg);
  }
  std::vector<std::string> items() const {
    std::vector<std::string> names;
    int n = SHORT1FROMMR(WinSendMsg(hwndMLBox, LM_QUERYITEMCOUNT, nullptr, nullptr));
    for (int i = 0; i < n; ++i) {
      char text[NAMELEN] = {};
      WinSendMsg(hwndMLBox, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), NAMELEN), MPFROMP(text));
      names.emplace_back(text);
    }
    return names;
  }
};

TEST_F(ModuleWatchTest, OwnWritesChangeNothingAndAnotherProgramsShowOnce) {
  // The program's own change of its module, through the module it holds.
  ASSERT_EQ(appendRecord(currentModule(), 1, 1, *fixture::recordOf("Mine", "m")), 1);
  settle();
  EXPECT_EQ(reloads, 0);

  // Another program's: a record added through a module of its own, then
  // the module renamed over as a sync tool does.
  auto other = fixture::readModule(module('A'));
  ASSERT_EQ(appendRecord(*other, 2, 2, *fixture::recordOf("Theirs", "t")), 1);
  settle();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(items(), (std::vector<std::string>{"Mine", "Plan", "Theirs"}));
  fixture::writeFile(module('A') + ".tmp", fixture::buildModule(1000, {{"Plan", "p"}, {"Synced", "s"}}));
  std::filesystem::rename(module('A') + ".tmp", module('A'));
  settle();
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(items(), (std::vector<std::string>{"Plan", "Synced"}));
}

TEST_F(ModuleWatchTest, ALookPutOffWhileAModalWindowHoldsTheMainWindowIsTakenAfter) {
  WinEnableWindow(hwndFrame, FALSE);
  fixture::writeFile(module('A'), fixture::buildModule(1000, {{"Plan", "p"}, {"Later", "l"}}));
  settle();
  EXPECT_EQ(reloads, 0);
  WinEnableWindow(hwndFrame, TRUE);
  afterMainCommand(hwndMainDlg);
  settle();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(items(), (std::vector<std::string>{"Later", "Plan"}));
}

}  // namespace
