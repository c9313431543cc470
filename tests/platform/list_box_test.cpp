// List boxes: sorted insertion, the item messages, selection and its
// notifications, the keyboard, the pointer and the top index.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "control_test_support.h"

using namespace testing_ctl;

namespace {

constexpr USHORT kId = 1000;
const Note kSelect{kId, LN_SELECT};
const Note kEnter{kId, LN_ENTER};

class ListBoxes : public ::testing::Test {
 protected:
  // Five rows of 16 pixels inside a one-pixel border.
  HWND list(ULONG style = 0) { return host_.create(WC_LISTBOX, "", style | WS_TABSTOP, kId, 200, 82); }

  static SHORT insert(HWND h, SHORT where, const char* text) {
    return sendShort(h, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text));
  }
  static void fill(HWND h, int n) {
    for (int i = 0; i < n; ++i) insert(h, LIT_END, ("item " + std::to_string(i)).c_str());
  }
  static std::vector<std::string> items(HWND h) { return view(h).items; }
  static std::vector<int> selected(HWND h) { return view(h).selected; }
  static void select(HWND h, int i, bool on = true) {
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(on ? TRUE : FALSE));
  }
  static SHORT selection(HWND h, SHORT after = LIT_FIRST) {
    return sendShort(h, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(after)));
  }

  testing_pm::QueueScope queue_;
  ControlHost host_;
};

TEST_F(ListBoxes, SortedInsertionIgnoresCaseAndPutsEqualItemsAfterTheirEquals) {
  struct Step {
    const char* text;
    SHORT position;
  };
  const Step ascending[] = {{"beta", 0},  {"Alpha", 0}, {"alpha", 1}, {"Gamma", 3},
                            {"ALPHA", 2}, {"b", 3},     {"", 0},      {"_x", 1}};
  HWND up = list();
  for (const Step& s : ascending) EXPECT_EQ(insert(up, LIT_SORTASCENDING, s.text), s.position) << s.text;
  EXPECT_EQ(items(up), (std::vector<std::string>{"", "_x", "Alpha", "alpha", "ALPHA", "b", "beta", "Gamma"}));

  const Step descending[] = {{"b", 0}, {"C", 0}, {"a", 2}, {"c", 1}, {"B", 3}};
  HWND down = list();
  for (const Step& s : descending) EXPECT_EQ(insert(down, LIT_SORTDESCENDING, s.text), s.position) << s.text;
  EXPECT_EQ(items(down), (std::vector<std::string>{"C", "c", "b", "B", "a"}));
}

// LM_INSERTMULTITEMS puts sorted and appended items where as many
// LM_INSERTITEMs would, a block at a position in its own order; it keeps
// the selection on its item and answers how many it took.
TEST_F(ListBoxes, MultipleItemsLandWhereSingleInsertionsWould) {
  struct Case {
    SHORT where;
    std::vector<const char*> before, added;
  };
  const Case cases[] = {
      {LIT_SORTASCENDING, {"Beta", "delta", "alpha"}, {"gamma", "ALPHA", "Delta", "", "alpha"}},
      {LIT_SORTASCENDING, {}, {"b", "B", "a", "c", "A"}},
      // Bytes beside the letters and above 127, prefixes: as compared one by one.
      {LIT_SORTASCENDING,
       {},
       {"\xc3\xa9t\xc3\xa9", "Zebra", "zebra", "ab", "a", "A\xff", "[x", "_y", "Ab", "a\x80"}},
      {LIT_SORTDESCENDING, {"b", "C"}, {"a", "c", "B", "d"}},
      {LIT_END, {"one", "two"}, {"three", "four"}},
  };
  for (const Case& c : cases) {
    HWND one = list(), many = list();
    for (const char* t : c.before) {
      insert(one, c.where, t);
      insert(many, c.where, t);
    }
    select(one, 1);
    select(many, 1);
    for (const char* t : c.added) insert(one, c.where, t);
    LBOXINFO info{c.where, static_cast<ULONG>(c.added.size()), 0, 0};
    EXPECT_EQ(LONGFROMMR(WinSendMsg(many, LM_INSERTMULTITEMS, MPFROMP(&info),
                                    MPFROMP(const_cast<const char**>(c.added.data())))),
              static_cast<LONG>(c.added.size()));
    EXPECT_EQ(items(many), items(one)) << c.where;
    EXPECT_EQ(selected(many), selected(one)) << c.where;
  }
  HWND block = list();
  for (const char* t : {"one", "four"}) insert(block, LIT_END, t);
  select(block, 1);
  const char* middle[] = {"two", "three"};
  LBOXINFO at1{1, 2, 0, 0};
  WinSendMsg(block, LM_INSERTMULTITEMS, MPFROMP(&at1), MPFROMP(middle));
  EXPECT_EQ(items(block), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(selected(block), std::vector<int>{3});

  HWND h = list();
  const char* none[] = {nullptr};
  LBOXINFO bad{LIT_END, 1, 0, 0};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_INSERTMULTITEMS, MPFROMP(&bad), MPFROMP(none))), 0);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_INSERTMULTITEMS, nullptr, nullptr)), 0);
  EXPECT_TRUE(items(h).empty());
}

// A list holds 32767 items (positions are SHORTs): a batch beyond that is
// cut and says how many it put in.
TEST_F(ListBoxes, MultipleItemsStopAtTheLastPosition) {
  HWND h = list();
  std::vector<std::string> texts(32760, "x");
  std::vector<const char*> ptrs;
  for (const std::string& t : texts) ptrs.push_back(t.c_str());
  LBOXINFO info{LIT_END, static_cast<ULONG>(ptrs.size()), 0, 0};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(ptrs.data()))), 32760);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(h, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(ptrs.data()))), 7);
  EXPECT_EQ(sendShort(h, LM_QUERYITEMCOUNT), 32767);
}

TEST_F(ListBoxes, ItemMessagesAnswerAsDocumented) {
  HWND h = list();
  EXPECT_EQ(insert(h, LIT_END, "one"), 0);
  EXPECT_EQ(insert(h, LIT_END, "three"), 1);
  EXPECT_EQ(insert(h, 1, "two"), 1);
  EXPECT_EQ(insert(h, 99, "four"), 3);  // past the end: appended
  EXPECT_EQ(insert(h, -5, "bad"), LIT_ERROR);
  EXPECT_EQ(insert(h, LIT_END, nullptr), LIT_ERROR);
  EXPECT_EQ(sendShort(h, LM_QUERYITEMCOUNT), 4);
  EXPECT_EQ(items(h), (std::vector<std::string>{"one", "two", "three", "four"}));

  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(sendShort(h, LM_QUERYITEMTEXT, MPFROM2SHORT(2, 4), buffer), 3);  // size - 1 copied
  EXPECT_STREQ(buffer, "thr");
  EXPECT_EQ(sendShort(h, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof buffer), buffer), 3);
  EXPECT_STREQ(buffer, "one");
  EXPECT_EQ(sendShort(h, LM_QUERYITEMTEXT, MPFROM2SHORT(9, sizeof buffer), buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(sendShort(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), 5);
  EXPECT_EQ(sendShort(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4)), LIT_ERROR);

  EXPECT_EQ(sendLong(h, LM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP("FOUR")), TRUE);
  EXPECT_EQ(sendLong(h, LM_SETITEMTEXT, MPFROMSHORT(4), MPFROMP("x")), FALSE);
  EXPECT_EQ(sendLong(h, LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMLONG(0xBEEF)), TRUE);
  EXPECT_EQ(sendLong(h, LM_QUERYITEMHANDLE, MPFROMSHORT(1)), 0xBEEFu);
  EXPECT_EQ(sendLong(h, LM_QUERYITEMHANDLE, MPFROMSHORT(0)), 0u);

  EXPECT_EQ(sendShort(h, LM_DELETEITEM, MPFROMSHORT(0)), 3);  // items left
  EXPECT_EQ(sendShort(h, LM_DELETEITEM, MPFROMSHORT(7)), LIT_ERROR);
  EXPECT_EQ(sendLong(h, LM_QUERYITEMHANDLE, MPFROMSHORT(0)), 0xBEEFu);  // the handle moved up with it
  EXPECT_EQ(items(h), (std::vector<std::string>{"two", "three", "FOUR"}));
  EXPECT_EQ(sendLong(h, LM_DELETEALL), TRUE);
  EXPECT_EQ(sendShort(h, LM_QUERYITEMCOUNT), 0);
  EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), LIT_NONE);
  EXPECT_TRUE(host_.notes.empty());  // none of these touched a selection
}

TEST_F(ListBoxes, SearchString) {
  HWND h = list();
  for (const char* t : {"Apple pie", "banana", "apple", "Cherry", "pineapple"}) insert(h, LIT_END, t);
  struct Case {
    USHORT cmd;
    SHORT start;
    const char* text;
    SHORT found;
  };
  const Case cases[] = {
      {0, LIT_FIRST, "APPLE", 2},  // whole text, any case
      {LSS_CASESENSITIVE, LIT_FIRST, "APPLE", LIT_NONE},
      {LSS_PREFIX, LIT_FIRST, "apple", 0},
      {LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "apple", 2},
      {LSS_PREFIX, 0, "apple", 2},  // starts after the item given
      {LSS_PREFIX, 2, "apple", 0},  // and wraps around
      {LSS_SUBSTRING, 2, "APPLE", 4},
      {LSS_SUBSTRING, LIT_FIRST, "err", 3},
      {LSS_SUBSTRING, LIT_FIRST, "kiwi", LIT_NONE},
      {0, 9, "banana", LIT_ERROR},  // no such start item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    EXPECT_EQ(
        sendShort(h, LM_SEARCHSTRING, MPFROM2SHORT(c.cmd, static_cast<USHORT>(c.start)), MPFROMP(c.text)),
        c.found);
  }
}

TEST_F(ListBoxes, SingleSelectionNotifiesEveryChangeAfterItIsMade) {
  HWND h = list();
  fill(h, 4);
  std::vector<SHORT> seenInNotification;
  host_.onNote = [&](HWND control, USHORT code) {
    if (code == LN_SELECT) seenInNotification.push_back(selection(control));
  };
  select(h, 2);
  select(h, 3);
  select(h, 3);  // made again: the owner hears of it again
  EXPECT_EQ(selected(h), std::vector<int>{3});
  select(h, 2, false);  // not selected: nothing happens
  select(h, 3, false);
  select(h, LIT_NONE);  // nothing left to deselect
  EXPECT_EQ(sendLong(h, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE)), FALSE);
  EXPECT_EQ(host_.notes, (std::vector<Note>{kSelect, kSelect, kSelect, kSelect}));
  EXPECT_EQ(seenInNotification, (std::vector<SHORT>{2, 3, 3, LIT_NONE}));

  // Insertion before the selected item moves the selection with it;
  // deleting the selected item drops it without a notification.
  select(h, 1);
  insert(h, 0, "new first");
  EXPECT_EQ(selection(h), 2);
  host_.clear();
  WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(2), nullptr);
  EXPECT_EQ(selection(h), LIT_NONE);
  EXPECT_TRUE(host_.notes.empty());
}

TEST_F(ListBoxes, MultipleSelectionAddsAndIsWalkedWithQuerySelection) {
  HWND h = list(LS_MULTIPLESEL);
  fill(h, 5);
  select(h, 3);
  select(h, 1);
  EXPECT_EQ(selected(h), (std::vector<int>{1, 3}));
  EXPECT_EQ(selection(h), 1);
  EXPECT_EQ(selection(h, 1), 3);
  EXPECT_EQ(selection(h, 3), LIT_NONE);
  select(h, 1, false);
  EXPECT_EQ(selected(h), std::vector<int>{3});
  select(h, LIT_NONE, false);
  EXPECT_TRUE(selected(h).empty());
  EXPECT_EQ(host_.notes.size(), 4u);

  // Keys move the cursor; the space bar and clicks toggle.
  host_.clear();
  key(h, 0, VK_HOME);
  key(h, 0, VK_DOWN);
  key(h, ' ', VK_SPACE);
  EXPECT_EQ(selected(h), std::vector<int>{1});
  ASSERT_TRUE(pm::inputSelectItem(h, 4));
  testing_pm::pump();
  ASSERT_TRUE(pm::inputSelectItem(h, 1));
  testing_pm::pump();
  EXPECT_EQ(selected(h), std::vector<int>{4});
  EXPECT_EQ(std::count(host_.notes.begin(), host_.notes.end(), kSelect), 3);
}

TEST_F(ListBoxes, ExtendedSelectionGrowsWithShiftFromItsAnchor) {
  HWND h = list(LS_EXTENDEDSEL);
  fill(h, 6);
  key(h, 0, VK_DOWN);
  key(h, 0, VK_DOWN);
  EXPECT_EQ(selected(h), std::vector<int>{1});
  key(h, 0, VK_DOWN, KC_SHIFT);
  key(h, 0, VK_DOWN, KC_SHIFT);
  EXPECT_EQ(selected(h), (std::vector<int>{1, 2, 3}));
  key(h, 0, VK_HOME, KC_SHIFT);
  EXPECT_EQ(selected(h), (std::vector<int>{0, 1}));
  key(h, 0, VK_END, KC_CTRL);  // the cursor alone
  EXPECT_EQ(selected(h), (std::vector<int>{0, 1}));
  key(h, 0, VK_UP);
  EXPECT_EQ(selected(h), std::vector<int>{4});
  ASSERT_TRUE(pm::inputSelectItem(h, 2));
  testing_pm::pump();
  EXPECT_EQ(selected(h), std::vector<int>{2});
}

TEST_F(ListBoxes, KeysMoveTheSelectionAndKeepItInView) {
  HWND h = list();
  fill(h, 20);
  struct Step {
    USHORT vk;
    int selected;
    int top;
  };
  // Five rows show; a page is four items.
  const Step steps[] = {
      {VK_DOWN, 0, 0},  {VK_DOWN, 1, 0},   {VK_PAGEDOWN, 5, 1}, {VK_PAGEDOWN, 9, 5},
      {VK_END, 19, 15}, {VK_DOWN, 19, 15}, {VK_UP, 18, 15},     {VK_PAGEUP, 14, 14},
      {VK_HOME, 0, 0},  {VK_UP, 0, 0},     {VK_PAGEUP, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.vk);
    key(h, 0, s.vk);
    EXPECT_EQ(selected(h), std::vector<int>{s.selected});
    EXPECT_EQ(view(h).topIndex, s.top);
    EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), s.top);
  }
  // Only the moves that changed the selection told the owner.
  EXPECT_EQ(host_.notes.size(), 8u);
  EXPECT_TRUE(host_.keys.empty());
}

TEST_F(ListBoxes, EnterFirstLettersAndOtherKeys) {
  HWND h = list();
  for (const char* t : {"apple", "banana", "Blueberry", "cherry"}) insert(h, LIT_END, t);
  const std::pair<char, int> letters[] = {{'b', 1}, {'B', 2}, {'b', 1}, {'c', 3}, {'a', 0}, {'z', 0}};
  for (auto [letter, expected] : letters) {
    key(h, static_cast<USHORT>(letter), 0);
    EXPECT_EQ(selection(h), expected) << letter;
  }
  host_.clear();
  key(h, 13, VK_NEWLINE);
  key(h, 0, VK_ENTER);
  EXPECT_EQ(host_.notes, (std::vector<Note>{kEnter, kEnter}));
  key(h, 9, VK_TAB);
  key(h, 27, VK_ESC);
  key(h, 0, VK_LEFT);  // without a horizontal scroll bar it is the dialog's
  ASSERT_EQ(host_.keys.size(), 3u);
  EXPECT_EQ(host_.keys[2].vk, VK_LEFT);

  HWND wide = list(LS_HORZSCROLL);
  host_.clear();
  key(wide, 0, VK_LEFT);
  EXPECT_TRUE(host_.keys.empty());
}

TEST_F(ListBoxes, PointerClicksFocusSelectAndEnter) {
  HWND h = list();
  fill(h, 3);
  ASSERT_TRUE(pm::inputSelectItem(h, 2));
  testing_pm::pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), h);
  EXPECT_EQ(host_.notes, (std::vector<Note>{{kId, LN_SETFOCUS}, kSelect}));
  host_.clear();
  ASSERT_TRUE(pm::inputEnterItem(h, 1));
  testing_pm::pump();
  EXPECT_EQ(host_.notes, (std::vector<Note>{kSelect, kEnter}));
  EXPECT_EQ(selection(h), 1);
  host_.clear();
  ASSERT_TRUE(pm::inputSelectItem(h, 7));  // no such item: nothing happens
  testing_pm::pump();
  EXPECT_TRUE(host_.notes.empty());
}

TEST_F(ListBoxes, TopIndexAndSelectionScrolling) {
  HWND h = list();
  fill(h, 12);
  EXPECT_EQ(sendLong(h, LM_SETTOPINDEX, MPFROMSHORT(6)), TRUE);
  EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), 6);
  EXPECT_EQ(sendLong(h, LM_SETTOPINDEX, MPFROMSHORT(12)), FALSE);
  select(h, 2);  // above the view: scrolls up to it
  EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), 2);
  select(h, 11);  // below: scrolls until it is the last row
  EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), 7);
  WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(11), nullptr);
  WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(10), nullptr);
  EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), 7);

  // A taller window shows more rows.
  WinSetWindowPos(h, 0, 0, 0, 200, 162, SWP_SIZE);
  select(h, 0);
  select(h, 9);
  EXPECT_EQ(sendShort(h, LM_QUERYTOPINDEX), 0);
}

TEST_F(ListBoxes, FillingWithUpdateSwitchedOffWorksAsUsual) {
  HWND h = list();
  WinEnableWindowUpdate(h, FALSE);
  WinSendMsg(h, LM_DELETEALL, nullptr, nullptr);
  for (const char* t : {"Notes", "agenda", "Budget"}) insert(h, LIT_SORTASCENDING, t);
  select(h, 0);
  EXPECT_FALSE(view(h).updateEnabled);
  WinEnableWindowUpdate(h, TRUE);
  pm::WindowView v = view(h);
  EXPECT_EQ(v.kind, pm::WindowKind::ListBox);
  EXPECT_EQ(v.items, (std::vector<std::string>{"agenda", "Budget", "Notes"}));
  EXPECT_EQ(v.selected, std::vector<int>{0});
  EXPECT_EQ(host_.notes, std::vector<Note>{kSelect});
}

// A worker thread fills the list with sent messages while the owner thread
// runs its loop and a driver-like thread reads views: every view is whole.
TEST_F(ListBoxes, ItemsSentFromAWorkerWhileAnotherThreadReadsViews) {
  HWND h = list();
  constexpr int kItems = 200;
  std::atomic<bool> done{false};
  std::atomic<int> badViews{0};
  std::thread reader([&] {
    while (!done) {
      pm::WindowView v;
      if (!pm::queryWindowView(h, &v)) continue;
      for (size_t i = 1; i < v.items.size(); ++i)
        if (v.items[i - 1] > v.items[i]) ++badViews;
      for (int s : v.selected)
        if (s < 0 || s >= static_cast<int>(v.items.size())) ++badViews;
    }
  });
  std::thread worker([&] {
    testing_pm::QueueScope queue;
    for (int i = kItems - 1; i >= 0; --i) {
      char name[16];
      std::snprintf(name, sizeof name, "name %03d", i);
      WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP(name));
      WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    }
    WinPostMsg(host_.owner(), WM_USER, nullptr, nullptr);
  });
  QMSG qmsg;
  while (WinGetMsg(0, &qmsg, 0, 0, 0) && qmsg.msg != WM_USER) WinDispatchMsg(0, &qmsg);
  worker.join();
  done = true;
  reader.join();
  EXPECT_EQ(badViews, 0);
  EXPECT_EQ(sendShort(h, LM_QUERYITEMCOUNT), kItems);
  EXPECT_EQ(items(h).front(), "name 000");
  EXPECT_EQ(host_.notes.size(), static_cast<size_t>(kItems));
}

// In a dialog with a default button, Enter on the list is the list's own:
// the dialog hears LN_ENTER and no button is pressed; Up and Down stay in
// the list rather than moving the focus.
TEST_F(ListBoxes, EnterInADialogIsTheListsOwn) {
  constexpr ULONG kDialog = 9664;
  pm::registerDialog(pm::DialogTemplate{
      kDialog,
      "List dialog",
      FCF_TITLEBAR | FCF_DLGBORDER,
      FS_DLGBORDER,
      10,
      10,
      150,
      90,
      {
          {WC_LISTBOX, "", 664, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL, 5, 25, 140, 60},
          {WC_BUTTON, "~OK", DID_OK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 5, 5,
           40, 14},
          {WC_BUTTON, "Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 50, 5, 40, 14},
      }});
  static std::vector<std::pair<ULONG, USHORT>> seen;  // WM_COMMAND id, or WM_CONTROL code
  seen.clear();
  auto proc = [](HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_COMMAND) seen.push_back({WM_COMMAND, SHORT1FROMMP(mp1)});
    if (msg == WM_CONTROL) seen.push_back({WM_CONTROL, SHORT2FROMMP(mp1)});
    if (msg == WM_COMMAND || msg == WM_CONTROL) return nullptr;
    return WinDefDlgProc(dlg, msg, mp1, mp2);
  };
  HWND dlg = WinLoadDlg(HWND_DESKTOP, host_.owner(), proc, 0, kDialog, nullptr);
  ASSERT_NE(dlg, 0u);
  WinShowWindow(dlg, TRUE);
  HWND lb = WinWindowFromID(dlg, 664);
  fill(lb, 3);
  WinSetFocus(HWND_DESKTOP, lb);
  seen.clear();
  ASSERT_TRUE(pm::inputKey(lb, pm::KeyChar::None, pm::virtualKey(VK_DOWN)));
  ASSERT_TRUE(pm::inputKey(lb, pm::KeyChar::None, pm::virtualKey(VK_DOWN)));
  ASSERT_TRUE(pm::inputKey(lb, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  testing_pm::pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), lb);
  EXPECT_EQ(selection(lb), 1);
  EXPECT_EQ(seen, (std::vector<std::pair<ULONG, USHORT>>{
                      {WM_CONTROL, LN_SELECT}, {WM_CONTROL, LN_SELECT}, {WM_CONTROL, LN_ENTER}}));
  WinDestroyWindow(dlg);
}

}  // namespace
