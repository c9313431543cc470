// Combination boxes: the field following the list's selection, the
// notifications, the drop-down list's keys and pointer, and the editable
// kinds.
#include <gtest/gtest.h>

#include "control_test_support.h"

using namespace testing_ctl;

namespace {

constexpr USHORT kId = 640;
const Note kLbSelect{kId, CBN_LBSELECT};
const Note kEfChange{kId, CBN_EFCHANGE};
const Note kShowList{kId, CBN_SHOWLIST};
const Note kEnter{kId, CBN_ENTER};

class ComboBoxes : public ::testing::Test {
 protected:
  HWND combo(ULONG kind, PCSZ text = "") {
    return host_.create(WC_COMBOBOX, text, kind | WS_TABSTOP, kId, 200, 120);
  }
  static void insert(HWND h, SHORT where, const char* text) {
    WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text));
  }
  static HWND withModules(HWND h) {
    insert(h, 0, "No default ...");
    for (const char* m :
         {"C:\\QUILLET\\NOTES.QNB", "C:\\QUILLET\\A VERY LONG DIRECTORY NAME\\WORK.QNB", "D:\\ARCHIVE.QNB"})
      insert(h, LIT_END, m);
    return h;
  }
  static void select(HWND h, int i, bool on = true) {
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(on ? TRUE : FALSE));
  }
  static SHORT selection(HWND h) {
    return sendShort(h, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)));
  }

  testing_pm::QueueScope queue_;
  ControlHost host_;
};

TEST_F(ComboBoxes, DropDownListFieldShowsTheSelectedItem) {
  HWND h = withModules(combo(CBS_DROPDOWNLIST));
  EXPECT_EQ(sendShort(h, LM_QUERYITEMCOUNT), 4);
  EXPECT_EQ(windowText(h), "");
  EXPECT_TRUE(host_.notes.empty());

  std::string textWhenNotified;
  host_.onNote = [&](HWND control, USHORT code) {
    if (code == CBN_LBSELECT) textWhenNotified = windowText(control);
  };
  select(h, 2);
  // The whole path, even past the field's default limit of 32.
  EXPECT_EQ(windowText(h), "C:\\QUILLET\\A VERY LONG DIRECTORY NAME\\WORK.QNB");
  EXPECT_EQ(textWhenNotified, windowText(h));
  select(h, 2);  // again: the same text, no field change
  select(h, LIT_NONE);
  EXPECT_EQ(windowText(h), "");
  EXPECT_EQ(host_.notes, (std::vector<Note>{kLbSelect, kEfChange, kLbSelect, kLbSelect, kEfChange}));

  pm::WindowView v = view(h);
  EXPECT_EQ(v.kind, pm::WindowKind::ComboBox);
  EXPECT_EQ(v.items.size(), 4u);
  EXPECT_TRUE(v.selected.empty());
  EXPECT_FALSE(v.listShowing);
}

TEST_F(ComboBoxes, DropDownListFollowsChangesOfTheSelectedItem) {
  HWND h = withModules(combo(CBS_DROPDOWNLIST));
  select(h, 1);
  host_.clear();
  WinSendMsg(h, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("E:\\NEW.QNB"));
  EXPECT_EQ(windowText(h), "E:\\NEW.QNB");
  WinSendMsg(h, LM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP("F:\\OTHER.QNB"));  // not the selected one
  insert(h, 0, "first");  // the selection moves down with its item
  EXPECT_EQ(selection(h), 2);
  EXPECT_EQ(windowText(h), "E:\\NEW.QNB");
  WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(2), nullptr);
  EXPECT_EQ(windowText(h), "");
  EXPECT_EQ(host_.notes, (std::vector<Note>{kEfChange, kEfChange}));
}

TEST_F(ComboBoxes, ProgramTextSelectsTheItemThatCarriesIt) {
  HWND h = withModules(combo(CBS_DROPDOWNLIST));
  EXPECT_TRUE(WinSetWindowText(h, "d:\\archive.qnb"));  // another case still finds it
  EXPECT_EQ(selection(h), 3);
  EXPECT_EQ(windowText(h), "D:\\ARCHIVE.QNB");
  EXPECT_FALSE(WinSetWindowText(h, "Z:\\MISSING.QNB"));
  EXPECT_EQ(selection(h), 3);
  EXPECT_EQ(windowText(h), "D:\\ARCHIVE.QNB");
  EXPECT_EQ(host_.notes, (std::vector<Note>{kLbSelect, kEfChange}));
}

TEST_F(ComboBoxes, DropDownListKeys) {
  HWND h = withModules(combo(CBS_DROPDOWNLIST));
  struct Step {
    USHORT ch, vk, fs;
    SHORT selected;
  };
  const Step steps[] = {
      {0, VK_DOWN, 0, 0}, {0, VK_DOWN, 0, 1}, {0, VK_END, 0, 3},       {0, VK_DOWN, 0, 3},
      {0, VK_HOME, 0, 0}, {0, VK_UP, 0, 0},   {'d', 0, 0, 3},          {'c', 0, 0, 1},
      {'c', 0, 0, 2},     {'x', 0, 0, 2},     {8, VK_BACKSPACE, 0, 2},
  };
  for (const Step& s : steps) {
    key(h, s.ch, s.vk, s.fs);
    EXPECT_EQ(selection(h), s.selected) << s.ch << "/" << s.vk;
  }
  EXPECT_EQ(windowText(h), "C:\\QUILLET\\A VERY LONG DIRECTORY NAME\\WORK.QNB");
  // Seven of the steps changed the selection and with it the field.
  EXPECT_EQ(std::count(host_.notes.begin(), host_.notes.end(), kLbSelect), 7);
  EXPECT_EQ(std::count(host_.notes.begin(), host_.notes.end(), kEfChange), 7);

  // Alt+Down drops the list; Enter closes it and stays in the box; with
  // the list closed, Enter goes on to the dialog.
  host_.clear();
  key(h, 0, VK_DOWN, KC_ALT);
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), TRUE);
  EXPECT_TRUE(view(h).listShowing);
  key(h, 13, VK_NEWLINE);
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), FALSE);
  EXPECT_TRUE(host_.keys.empty());
  key(h, 13, VK_NEWLINE);
  EXPECT_EQ(host_.notes, (std::vector<Note>{kShowList, kEnter}));
  ASSERT_EQ(host_.keys.size(), 1u);
  EXPECT_EQ(host_.keys[0].vk, VK_NEWLINE);
}

TEST_F(ComboBoxes, PointerChoosesFromTheDroppedList) {
  HWND h = withModules(combo(CBS_DROPDOWNLIST));
  ASSERT_TRUE(pm::inputClick(h));
  testing_pm::pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), h);
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), TRUE);
  ASSERT_TRUE(pm::inputComboSelect(h, 3));
  testing_pm::pump();
  EXPECT_EQ(selection(h), 3);
  EXPECT_EQ(windowText(h), "D:\\ARCHIVE.QNB");
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), FALSE);
  EXPECT_EQ(host_.notes, (std::vector<Note>{kShowList, kLbSelect, kEfChange}));

  host_.clear();
  ASSERT_TRUE(pm::inputComboSelect(h, 9));  // no such item
  testing_pm::pump();
  EXPECT_TRUE(host_.notes.empty());

  // The list closes when the focus leaves.
  WinSendMsg(h, CBM_SHOWLIST, MPFROMSHORT(TRUE), nullptr);
  HWND other = host_.create(WC_ENTRYFIELD, "", WS_TABSTOP, 2);
  WinSetFocus(HWND_DESKTOP, other);
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), FALSE);
}

TEST_F(ComboBoxes, DropDownTakesTypingAndItemsAlike) {
  HWND h = combo(CBS_DROPDOWN, "start");
  for (const char* t : {"red", "green", "blue"}) insert(h, LIT_END, t);
  EXPECT_EQ(windowText(h), "start");
  WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(0, 5), nullptr);
  type(h, "teal");
  EXPECT_EQ(windowText(h), "teal");
  EXPECT_EQ(host_.notes, std::vector<Note>(4, kEfChange));

  host_.clear();
  key(h, 0, VK_DOWN);  // the first item
  EXPECT_EQ(windowText(h), "red");
  key(h, 0, VK_END);  // in an editable field End moves the cursor
  EXPECT_EQ(selection(h), 0);
  EXPECT_EQ(view(h).cursor, 3);
  key(h, 's', 0);
  EXPECT_EQ(windowText(h), "reds");
  select(h, LIT_NONE);  // the typed text stays
  EXPECT_EQ(windowText(h), "reds");
  EXPECT_EQ(host_.notes, (std::vector<Note>{kLbSelect, kEfChange, kEfChange, kLbSelect}));

  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
  type(h, "x");
  EXPECT_EQ(windowText(h), "reds");
}

TEST_F(ComboBoxes, SimpleComboShowsItsListAlways) {
  HWND h = combo(CBS_SIMPLE);
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), TRUE);
  WinSendMsg(h, CBM_SHOWLIST, MPFROMSHORT(FALSE), nullptr);
  EXPECT_EQ(sendLong(h, CBM_ISLISTSHOWING), TRUE);
  EXPECT_TRUE(host_.notes.empty());
}

}  // namespace
