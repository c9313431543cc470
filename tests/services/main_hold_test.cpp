// The hold on the main window, taken and given back by a worker thread as
// the search and the resize do: the controls keep their behaviour behind
// it, show the wait pointer while BUSY is set, the buttons, frame
// controls and module menus are disabled while it lasts, and afterwards
// every control has its own procedure back.
#include "services/main_hold.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "layer_test_support.h"
#include "platform/display/view.h"
#include "resources/resources.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"

using namespace testing_pm;

namespace {

constexpr USHORT kControls[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1009, 1007, 1008};
constexpr USHORT kButtons[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};

MRESULT plainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool menuDisabled(USHORT item) {
  return SHORT1FROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE),
                                 MPFROMSHORT(MIA_DISABLED))) != 0;
}

class MainHold : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON, 0, 256};
    hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 460, 640, 0, HWND_TOP, 256,
                                &fcd, nullptr);
    dlg_ = WinLoadDlg(hwndFrame, hwndFrame, plainDlgProc, 0, 256, nullptr);
    ASSERT_NE(dlg_, 0u);
    hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);
    for (int i = 0; i < 10; ++i)
      own_[i] = reinterpret_cast<PFNWP>(WinQueryWindowPtr(control(kControls[i]), QWP_PFNWP));
  }
  void TearDown() override {
    BUSY = 0;
    WinDestroyWindow(hwndFrame);
  }

  HWND control(USHORT id) const { return WinWindowFromID(dlg_, id); }

  // Runs `work` on a worker thread with a queue, as the workers do, while
  // this thread answers what the worker sends it.
  void onWorker(std::function<void()> work) {
    HEV done = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &done, 0, FALSE), 0u);
    std::thread worker([&] {
      QueueScope queue;
      work();
      DosPostEventSem(done);
    });
    EXPECT_EQ(DosWaitEventSem(done, 10000), 0u);
    worker.join();
    DosCloseEventSem(done);
  }

  QueueScope queue_;
  HWND dlg_ = 0;
  PFNWP own_[10] = {};
};

TEST_F(MainHold, HeldControlsKeepTheirBehaviourAndAreGivenBackWhole) {
  onWorker([&] {
    subClassWin(dlg_);
    subClassWin(dlg_);  // a second hold keeps the controls' own procedures
    disableButtons(dlg_);
  });
  EXPECT_TRUE(mainWindowHeld());
  for (int i = 0; i < 10; ++i)
    EXPECT_NE(reinterpret_cast<PFNWP>(WinQueryWindowPtr(control(kControls[i]), QWP_PFNWP)), own_[i])
        << kControls[i];
  for (USHORT id : kButtons) EXPECT_FALSE(WinIsWindowEnabled(control(id))) << id;
  EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(hwndFrame, FID_SYSMENU)));
  EXPECT_TRUE(menuDisabled(100));
  EXPECT_TRUE(menuDisabled(229));
  EXPECT_FALSE(menuDisabled(120));

  // The list still is a list box behind the hold.
  HWND list = control(1000);
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("Alpha"));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 1);
  WinSetDlgItemText(dlg_, 1009, "A.QNB    1    30k Records");
  EXPECT_STREQ(
      [&] {
        static char text[64];
        WinQueryDlgItemText(dlg_, 1009, sizeof text, text);
        return text;
      }(),
      "A.QNB    1    30k Records");

  // The wait pointer over any held control while a worker scans; the
  // arrow comes back to the control's own procedure when it does not.
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  BUSY = 1;
  EXPECT_TRUE(WinSendMsg(control(1003), WM_MOUSEMOVE, nullptr, nullptr));
  EXPECT_EQ(pm::pointerShape(WinQueryPointer(HWND_DESKTOP)), "wait");
  BUSY = 0;

  EXPECT_TRUE(refusedWhileHeld(1001));
  EXPECT_TRUE(refusedWhileHeld(229));
  EXPECT_FALSE(refusedWhileHeld(98));

  onWorker([&] {
    enableButtons(dlg_);
    unSubClassWin(dlg_);
  });
  EXPECT_FALSE(mainWindowHeld());
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(control(kControls[i]), QWP_PFNWP)), own_[i])
        << kControls[i];
  for (USHORT id : kButtons) EXPECT_TRUE(WinIsWindowEnabled(control(id))) << id;
  EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(hwndFrame, FID_SYSMENU)));
  EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(hwndFrame, FID_MINMAX)));
  EXPECT_FALSE(menuDisabled(100));
  EXPECT_FALSE(menuDisabled(229));
}

}  // namespace
