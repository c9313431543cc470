// The resize worker on the simulated disk: the free-space test against the
// file system that holds the module, dialog 590's limits, and a resize
// that fails keeping the old length in the file and in the program.
#include "modules/module_resize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/main_hold.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

using namespace testing_pm;

namespace {

const std::string DIR = "/notes";
const std::string MODULE = DIR + "/A.QNB";
const std::vector<fixture::Rec> kRecords = {
    {"Longest", std::string(1500, 'l')}, {"Short", "short"}, {"Empty", ""}};

std::string lastBox() {
  auto log = pm::messageBoxLog();
  return log.empty() ? std::string() : log.back().title + ": " + log.back().text;
}

// The main window as the resize sees it: it loads the module again when
// the worker is done.
MRESULT mainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_RESIZED) return showResizedModule(hwnd, mp1);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ModuleResize : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    ASSERT_TRUE(WinRegisterClass(0, "ResizeMain", mainProc, 0, 0));
    hwndMainDlg = WinCreateWindow(HWND_DESKTOP, "ResizeMain", "", WS_VISIBLE, 0, 0, 450, 600, 0, HWND_TOP,
                                  256, nullptr, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 40, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    for (ULONG id = 1001; id <= 1008; ++id) {
      WinCreateWindow(hwndMainDlg, WC_BUTTON, "", WS_VISIBLE | BS_PUSHBUTTON, 210,
                      static_cast<LONG>(id - 1000) * 22, 60, 20, hwndMainDlg, HWND_TOP, id, nullptr, nullptr);
    }
    WinCreateWindow(hwndMainDlg, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 200, 20, hwndMainDlg, HWND_TOP,
                    1009, nullptr, nullptr);
    before_ = fixture::buildModule(4000, kRecords);
    sim_ = std::make_unique<SimIo>(DiskImage{{MODULE, before_}}, std::set<std::string>{DIR});
    setStoreIo(sim_.get());
    currentModule().datFile = MODULE;
    ASSERT_EQ(initLoad_index(list_, currentModule().datFile.c_str(), currentModule()), 1);
  }

  void TearDown() override {
    setStoreIo(nullptr);
    WinDestroyWindow(hwndMainDlg);
  }

  // Starts the resize and plays `steps` as the person at the screen; waits
  // for input until the worker has let the main window go.
  void resize(std::function<void()> steps) {
    Person person([steps] {
      steps();
      Person::waitForInput();
      EXPECT_FALSE(resizeRunning()) << "the resize waits for input: " << lastBox();
      WinPostMsg(hwndMainDlg, WM_NULL, nullptr, nullptr);
    });
    startResize(hwndMainDlg);
    QMSG qmsg;
    while (WinGetMsg(queue_.hab(), &qmsg, 0, 0, 0) && qmsg.msg != WM_NULL)
      WinDispatchMsg(queue_.hab(), &qmsg);
    EXPECT_FALSE(mainWindowHeld());
    EXPECT_TRUE(viewOf(WinWindowFromID(hwndMainDlg, 1001)).enabled);
  }

  std::string status() { return viewOf(WinWindowFromID(hwndMainDlg, 1009)).text; }

  QueueScope queue_;
  HWND list_ = 0;
  fixture::Bytes before_;
  std::unique_ptr<SimIo> sim_;
};

// The module's file is 44000 + 3 * 4042 = 56126 bytes: twice that and the index
// must be below the free bytes.
TEST_F(ModuleResize, TooLittleSpaceIsToldAndChangesNothing) {
  uint64_t need = before_.size() * 2 + 44000;
  sim_->setSpace(1u << 30, need);
  resize([] {
    EXPECT_FALSE(shownDialog(590));
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().title, "Not enough disk space to accomplish task!");
    EXPECT_EQ(log.back().text, "You need at least 156252 bytes free and possibly more to resize this file.");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_EQ(*sim_->file(MODULE), before_);
  EXPECT_EQ(currentModule().FIXEDLEN, 4000u);
}

TEST_F(ModuleResize, TheSmallestSizeOfferedHoldsTheLongestText) {
  sim_->setSpace(1u << 30, before_.size() * 2 + 44001);
  resize([] {
    HWND dlg = shownDialog(590);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(viewOf(WinWindowFromID(dlg, 547)).text, "4");
    pm::WindowView spin = viewOf(WinWindowFromID(dlg, 591));
    EXPECT_EQ(spin.lower, 2);
    EXPECT_EQ(spin.upper, 30);
    EXPECT_EQ(spin.value, 2);
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 1)));
  });
  EXPECT_EQ(*sim_->file(MODULE), fixture::buildModule(2000, kRecords));
  EXPECT_EQ(sModSize, 2000);
  EXPECT_EQ(currentModule().FIXEDLEN, 2000u);
  EXPECT_EQ(status(), "A.QNB    3    2k Records");
}

// The copy cannot be made: the user is told, and the module, the list and
// the program keep the old length.
TEST_F(ModuleResize, AFailedResizeKeepsTheOldLength) {
  sim_->setSpace(1u << 30, 1u << 29);
  sim_->failAt(sim_->points() + 1);
  resize([] {
    HWND dlg = shownDialog(590);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputSpinTo(WinWindowFromID(dlg, 591), 20));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 1)));
    Person::waitForInput();
    EXPECT_EQ(lastBox(), "Error ...: data file could NOT be written!");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_EQ(*sim_->file(MODULE), before_);
  EXPECT_FALSE(sim_->file(DIR + "/TMP$$$$$.QNB"));
  EXPECT_EQ(currentModule().FIXEDLEN, 4000u);
  EXPECT_EQ(status(), "A.QNB    3    4k Records");
}

}  // namespace
