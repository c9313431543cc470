// Dialog 370: the name offered first, the question before an existing file
// is overwritten, and the name kept for the next use.
#include "services/save_all_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "resources/resources.h"
#include "store/fixed_string.h"

using namespace testing_pm;

namespace {

// Returns 0 when no visible top-level window has this dialog id, so callers check the handle
// before using it.
HWND shownDialog(ULONG id) {
  for (HWND top : pm::queryChildren(HWND_DESKTOP)) {
    pm::WindowView v;
    if (pm::queryWindowView(top, &v) && v.dialogId == id && v.visible) return top;
  }
  return 0;
}

pm::WindowView field(HWND dlg) {
  pm::WindowView v;
  pm::queryWindowView(WinWindowFromID(dlg, 371), &v);
  return v;
}

std::string fieldText(HWND dlg) { return field(dlg).editText; }

class SaveAllDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    dir_ = std::filesystem::temp_directory_path() / ("quillet-saveall-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
    owner_ = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 400, 0, HWND_TOP, 690, &fcd,
                             nullptr);
    list_ = WinCreateWindow(owner_, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, owner_, HWND_TOP, 691,
                            nullptr, nullptr);
    // The name lives in a global that outlasts a test; when it is empty the dialog offers its
    // default.
    cwdFound[0] = 0;
  }
  void TearDown() override {
    WinDestroyWindow(owner_);
    std::filesystem::remove_all(dir_);
  }

  QueueScope queue_;
  std::filesystem::path dir_;
  HWND owner_ = 0;
  HWND list_ = 0;
};

TEST_F(SaveAllDialog, OffersFoundDocInTheCurrentDirectorySelectedWhole) {
  std::string expected = std::filesystem::current_path().string() + "/FOUND.DOC";
  // saveAllF does not return until the dialog is closed, so the person who works it has to be
  // ready before the call.
  Person person([&] {
    HWND dlg = shownDialog(370);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(fieldText(dlg), expected);
    pm::WindowView v = field(dlg);
    EXPECT_EQ(v.textLimit, 255);
    // A selection may run in either direction, so the smaller end must be 0 and the larger the
    // length of the text.
    EXPECT_EQ(std::min(v.anchor, v.cursor), 0);
    EXPECT_EQ(std::max(v.anchor, v.cursor), static_cast<LONG>(expected.size()));
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_EQ(saveAllF(owner_), 1);
  EXPECT_EQ(std::string(cwdFound), expected);
  // The focus goes back to the results list.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list_);
}

TEST_F(SaveAllDialog, AnExistingFileIsOverwrittenOnlyAfterOkAndTheNameComesBack) {
  std::string existing = (dir_ / "old.txt").string();
  std::ofstream(existing) << "kept";
  copyString(cwdFound, existing);
  Person person([&] {
    HWND dlg = shownDialog(370);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(fieldText(dlg), existing);
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, DID_OK)));
    // The question has to be on screen before its log entry is read and before Esc is sent, or the
    // key could reach the dialog instead.
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().title, "ATTENTION!");
    EXPECT_EQ(log.back().text, "File already exists. Overwrite it?");
    EXPECT_EQ(log.back().style, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(27), pm::virtualKey(VK_ESC)));  // Cancel: the dialog stays
    Person::waitForInput();
    // The same handle shows that Cancel on the question returned to the open dialog and did not
    // start a new one.
    ASSERT_EQ(shownDialog(370), dlg);
    // No file of this name exists, so the OK that follows closes the dialog without a second
    // question.
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 371), (dir_ / "new.txt").string()));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, DID_OK)));
  });
  EXPECT_EQ(saveAllF(owner_), 1);
  EXPECT_EQ(std::string(cwdFound), (dir_ / "new.txt").string());

  Person again([&] {
    HWND dlg = shownDialog(370);
    ASSERT_TRUE(dlg);
    // The accepted name stayed in cwdFound and is offered instead of the default, although the
    // dialog was opened anew.
    EXPECT_EQ(fieldText(dlg), (dir_ / "new.txt").string());
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, DID_CANCEL)));
  });
  // Cancel in the dialog itself gives 0, so the caller can tell it from a confirmed name.
  EXPECT_EQ(saveAllF(owner_), 0);
}

TEST_F(SaveAllDialog, OkOnTheQuestionConfirmsTheExistingFile) {
  std::string existing = (dir_ / "old.txt").string();
  // The file must exist before OK is pressed, as its existence is what brings up the question.
  std::ofstream(existing) << "kept";
  copyString(cwdFound, existing);
  Person person([&] {
    HWND dlg = shownDialog(370);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    // Both keys are Enter: the first presses OK in the dialog, and this wait makes sure the second
    // goes to the question.
    Person::waitForInput();
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));  // OK, the default button
  });
  EXPECT_EQ(saveAllF(owner_), 1);
  EXPECT_EQ(std::string(cwdFound), existing);
}

}  // namespace
