// Record names: lookups between the main list, the index and a name, and
// the dialogs that ask for another name.
#include "modules/record_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

using namespace testing_pm;

namespace {

class RecordNames : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
    hwndMainDlg = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 400, 0, HWND_TOP, 256,
                                  &fcd, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    std::memset(currentModule().recIndex, 0, sizeof currentModule().recIndex);
    // Index order differs from the list's sorted order.
    const char* names[] = {"Shopping", "plan.txt 1", "Agenda", "recipes"};
    for (int i = 0; i < 4; ++i) {
      copyString(currentModule().recIndex[i].recName, names[i]);
      WinSendMsg(list_, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
                 MPFROMP(names[i]));
    }
  }
  void TearDown() override { WinDestroyWindow(hwndMainDlg); }

  QueueScope queue_;
  HWND list_ = 0;
};

TEST_F(RecordNames, LookupsIgnoreCaseAndTranslateBetweenListAndIndex) {
  // Sorted: Agenda, plan.txt 1, recipes, Shopping.
  EXPECT_EQ(chkName(0, "SHOPPING"), 3);
  EXPECT_EQ(chkName(0, "Nothing"), -1);
  EXPECT_EQ(matchName(hwndMainDlg, "agenda"), 0);
  EXPECT_EQ(matchListName(list_, "Recipes"), 2);
  EXPECT_EQ(compName(hwndMainDlg, 0), 2);  // Agenda is entry 2
  EXPECT_EQ(compName(hwndMainDlg, 3), 0);  // Shopping is entry 0
  EXPECT_EQ(compName2("RECIPES", 4), 3);
  EXPECT_EQ(compName2("recipes", 3), -1);  // beyond the count given
  EXPECT_EQ(compIndexName(0, "plan.TXT 1"), 1);
  // An item whose text is in no index entry.
  WinSendMsg(list_, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP("Zebra"));
  EXPECT_EQ(compName(hwndMainDlg, 4), -1);
}

TEST_F(RecordNames, AnIndexStopsAtItsFirstEmptyName) {
  currentModule().recIndex[1].recName[0] = 0;
  EXPECT_EQ(compIndexName(0, "Agenda"), -1);
}

TEST_F(RecordNames, ParseNameTakesTheFileNamePartAsItIs) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/docs/PLAN.TXT", "PLAN.TXT"},
      {"notes", "notes"},
      {"/a/b/", ""},
      {"/x/0123456789012345678901234567890123456789-long.txt", "012345678901234567890123456789012345678"},
  };
  for (auto [path, name] : cases) {
    parseName(path);
    EXPECT_STREQ(ntName, name) << path;
  }
}

TEST_F(RecordNames, ImportDuplicatesCountTheFirstPieceOfAnEarlierImport) {
  copyString(ntName, "");
  EXPECT_EQ(chkDupeName(hwndMainDlg), -1);
  copyString(ntName, "minutes");
  EXPECT_EQ(chkDupeName(hwndMainDlg), 2);
  // "PLAN.TXT 1" is there but not "PLAN.TXT": still taken. The person
  // cancels dialog 9.
  copyString(ntName, "PLAN.TXT");
  Person person([] { EXPECT_TRUE(pm::inputKey(0, pm::keyChar(27), pm::virtualKey(VK_ESC))); });
  EXPECT_EQ(chkDupeName(hwndMainDlg), 0);
}

TEST_F(RecordNames, DialogNineAsksAgainForAShortNameAndCancelEndsIt) {
  std::memset(dataRecs.noteName, 0, sizeof dataRecs.noteName);
  Person person([] {
    HWND dlg = 0;
    for (HWND top : pm::queryChildren(HWND_DESKTOP)) {
      pm::WindowView v;
      if (pm::queryWindowView(top, &v) && v.dialogId == 9 && v.visible) dlg = top;
    }
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 665), "ab"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 1)));
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text, "You must enter a Record Name at least 3 characters long to add a Record");
    EXPECT_EQ(log.back().title, "Error ...");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar('c')));  // Cancel in the message box
  });
  EXPECT_EQ(dupeName(hwndMainDlg), 0);
  EXPECT_STREQ(dataRecs.noteName, "ab");
}

TEST_F(RecordNames, DialogEightyRefusesATakenNameAndTakesAFreeOne) {
  copyString(ntName, "Agenda");
  Person person([] {
    HWND dlg = 0;
    for (HWND top : pm::queryChildren(HWND_DESKTOP)) {
      pm::WindowView v;
      if (pm::queryWindowView(top, &v) && v.dialogId == 80 && v.visible) dlg = top;
    }
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 82)));
    Person::waitForInput();
    EXPECT_EQ(pm::messageBoxLog().back().text, "Please use another record name!");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    Person::waitForInput();
    // The name was selected whole: typing replaces it.
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 81), "x"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 82)));
  });
  EXPECT_TRUE(osName(hwndMainDlg));
  EXPECT_STREQ(ntName, "x");
}

}  // namespace
