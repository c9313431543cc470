// Entry fields: typing, the text limit, selection, read-only and
// unreadable fields, the clipboard, the window text and the notifications.
#include <gtest/gtest.h>

#include <functional>

#include "control_test_support.h"
#include "platform/display/headless/headless_driver.h"

using namespace testing_ctl;

namespace {

constexpr USHORT kId = 382;

class EntryFields : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::clearBeepLog();
    pm::headlessDriver().clearRecords();
  }
  void TearDown() override { pm::headlessDriver().clearRecords(); }

  HWND field(ULONG style = 0, PCSZ text = "") {
    return host_.create(WC_ENTRYFIELD, text, style | WS_TABSTOP, kId);
  }
  static void expectSelection(HWND hwnd, LONG anchor, LONG cursor) {
    pm::WindowView v = view(hwnd);
    EXPECT_EQ(v.anchor, anchor);
    EXPECT_EQ(v.cursor, cursor);
  }

  testing_pm::QueueScope queue_;
  ControlHost host_;
};

const Note kChange{kId, EN_CHANGE};
const Note kOverflow{kId, EN_OVERFLOW};

TEST_F(EntryFields, TypingReplacesTheSelectionAndStopsAtTheLimitWithABeep) {
  HWND h = field();
  EXPECT_EQ(view(h).textLimit, 32);  // the default limit
  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
  type(h, "abc");
  WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(1, 2), nullptr);
  type(h, "XY");
  EXPECT_EQ(windowText(h), "aXYc");
  type(h, "Z");
  EXPECT_EQ(windowText(h), "aXYZc");
  EXPECT_TRUE(pm::beepLog().empty());

  type(h, "W");  // one beyond the limit
  EXPECT_EQ(windowText(h), "aXYZc");
  ASSERT_EQ(pm::beepLog().size(), 1u);
  EXPECT_EQ(pm::beepLog()[0].frequency, 880u);  // WA_WARNING
  EXPECT_EQ(host_.notes,
            (std::vector<Note>{kChange, kChange, kChange, kChange, kChange, kChange, kOverflow}));

  // A full field still takes a character that replaces a selection.
  WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(0, 5), nullptr);
  type(h, "q");
  EXPECT_EQ(windowText(h), "q");
}

TEST_F(EntryFields, AnOwnerThatMakesRoomOnOverflowGetsTheCharacter) {
  HWND h = field();
  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
  type(h, "ab");
  host_.clear();
  host_.onNote = [](HWND control, USHORT code) {
    if (code == EN_OVERFLOW) WinSendMsg(control, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
  };
  host_.answer = true;
  type(h, "c");
  EXPECT_EQ(windowText(h), "abc");
  EXPECT_TRUE(pm::beepLog().empty());
  EXPECT_EQ(host_.notes, (std::vector<Note>{kOverflow, kChange}));
}

TEST_F(EntryFields, EditingKeys) {
  struct Key {
    USHORT ch, vk, fs;
  };
  const Key left{0, VK_LEFT, 0}, right{0, VK_RIGHT, 0}, home{0, VK_HOME, 0}, end{0, VK_END, 0};
  const Key shiftLeft{0, VK_LEFT, KC_SHIFT}, shiftHome{0, VK_HOME, KC_SHIFT};
  const Key ctrlLeft{0, VK_LEFT, KC_CTRL}, ctrlRight{0, VK_RIGHT, KC_CTRL};
  const Key backspace{8, VK_BACKSPACE, 0}, del{0, VK_DELETE, 0}, insert{0, VK_INSERT, 0};
  const Key x{'x', 0, 0}, ctrlA{'a', 0, KC_CTRL};
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* text;
    LONG anchor, cursor;
  };
  // Each case starts from "hello world" with the cursor at the end.
  const Case cases[] = {
      {"home and type", {home, x}, "xhello world", 1, 1},
      {"left twice, backspace", {left, left, backspace}, "hello wold", 8, 8},
      {"home, delete", {home, del}, "ello world", 0, 0},
      {"delete at the end does nothing", {del}, "hello world", 11, 11},
      {"backspace at the start does nothing", {home, backspace}, "hello world", 0, 0},
      {"shift+left selects, typing replaces", {shiftLeft, shiftLeft, x}, "hello worx", 10, 10},
      {"shift+home, backspace clears", {shiftHome, backspace}, "", 0, 0},
      {"left collapses a selection to its start", {shiftLeft, shiftLeft, left}, "hello world", 9, 9},
      {"right collapses it to its end", {home, {0, VK_RIGHT, KC_SHIFT}, right}, "hello world", 1, 1},
      {"ctrl+left goes a word back", {ctrlLeft}, "hello world", 6, 6},
      {"ctrl+right from the start", {home, ctrlRight}, "hello world", 6, 6},
      {"end after home", {home, end}, "hello world", 11, 11},
      {"ctrl+a selects everything", {ctrlA}, "hello world", 0, 11},
      {"insert toggles overwrite", {home, insert, x, x}, "xxllo world", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = field(0, "hello world");
    WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(11, 11), nullptr);
    for (const Key& k : c.keys) key(h, k.ch, k.vk, k.fs);
    EXPECT_EQ(windowText(h), c.text);
    expectSelection(h, c.anchor, c.cursor);
    WinDestroyWindow(h);
  }
}

TEST_F(EntryFields, KeysTheFieldDoesNotUseGoUpToTheOwner) {
  HWND h = field();
  struct Key {
    USHORT ch, vk, fs;
  };
  const Key passed[] = {
      {13, VK_NEWLINE, 0}, {0, VK_ENTER, 0}, {27, VK_ESC, 0}, {9, VK_TAB, 0},   {0, VK_BACKTAB, KC_SHIFT},
      {0, VK_F2, 0},       {0, VK_UP, 0},    {0, VK_DOWN, 0}, {'x', 0, KC_ALT},
  };
  for (const Key& k : passed) key(h, k.ch, k.vk, k.fs);
  type(h, "ok");
  ASSERT_EQ(host_.keys.size(), std::size(passed));
  for (size_t i = 0; i < std::size(passed); ++i) {
    EXPECT_EQ(host_.keys[i].vk, passed[i].vk) << i;
    EXPECT_EQ(host_.keys[i].ch, passed[i].ch) << i;
  }
  EXPECT_EQ(windowText(h), "ok");
}

TEST_F(EntryFields, ReadOnlyRefusesTypingButSelectsAndCopies) {
  HWND h = field(ES_READONLY, "fixed");
  EXPECT_TRUE(view(h).readOnly);
  EXPECT_EQ(sendLong(h, EM_QUERYREADONLY), TRUE);
  type(h, "abc");
  key(h, 8, VK_BACKSPACE);
  key(h, 0, VK_DELETE);
  EXPECT_EQ(windowText(h), "fixed");
  EXPECT_TRUE(host_.notes.empty());
  EXPECT_TRUE(host_.keys.empty());  // the field takes them, without effect
  EXPECT_TRUE(pm::beepLog().empty());

  key(h, 0, VK_END, KC_SHIFT);
  expectSelection(h, 0, 5);
  EXPECT_EQ(sendLong(h, EM_COPY), TRUE);
  EXPECT_EQ(clipboard(), "fixed");
  setClipboard("other");
  EXPECT_EQ(sendLong(h, EM_PASTE), FALSE);
  EXPECT_EQ(sendLong(h, EM_CUT), FALSE);
  EXPECT_EQ(sendLong(h, EM_CLEAR), FALSE);
  EXPECT_EQ(windowText(h), "fixed");

  // The program may still set the text, and lift the read-only state.
  WinSetWindowText(h, "new");
  EXPECT_EQ(windowText(h), "new");
  EXPECT_EQ(sendLong(h, EM_SETREADONLY, MPFROMSHORT(FALSE)), TRUE);  // the old state
  key(h, 0, VK_END);
  type(h, "!");
  EXPECT_EQ(windowText(h), "new!");
}

TEST_F(EntryFields, ClipboardCommands) {
  HWND h = field(0, "one two");
  WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(0, 4), nullptr);
  EXPECT_EQ(sendLong(h, EM_CUT), TRUE);
  EXPECT_EQ(clipboard(), "one ");
  EXPECT_EQ(windowText(h), "two");

  // Pasting takes the first line of the clipboard and replaces the selection.
  setClipboard("six\r\nseven");
  WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(0, 3), nullptr);
  EXPECT_EQ(sendLong(h, EM_PASTE), TRUE);
  EXPECT_EQ(windowText(h), "six");
  expectSelection(h, 3, 3);

  // What passes the limit is cut off, with a beep.
  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
  setClipboard("123456");
  EXPECT_EQ(sendLong(h, EM_PASTE), TRUE);
  EXPECT_EQ(windowText(h), "six12");
  EXPECT_EQ(pm::beepLog().size(), 1u);

  // Shift+Delete cuts, Shift+Insert pastes, Ctrl+Insert copies; nothing
  // selected, nothing copied.
  key(h, 0, VK_HOME, KC_SHIFT);
  key(h, 0, VK_DELETE, KC_SHIFT);
  EXPECT_EQ(clipboard(), "six12");
  EXPECT_EQ(windowText(h), "");
  key(h, 0, VK_INSERT, KC_SHIFT);
  EXPECT_EQ(windowText(h), "six12");
  EXPECT_EQ(sendLong(h, EM_COPY), FALSE);
  EXPECT_EQ(sendLong(h, EM_CLEAR), FALSE);

  pm::headlessDriver().clearRecords();
  EXPECT_EQ(sendLong(h, EM_PASTE), FALSE);  // an empty clipboard
  EXPECT_EQ(windowText(h), "six12");
}

// The name of a record typed a word at a time, pasted into, cut and
// cleared: each step undone to the byte and made again; a text the
// program puts in cannot be undone.
TEST_F(EntryFields, UndoAndRedoKeysWalkThePersonsChanges) {
  HWND h = field(0, "");
  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(60), nullptr);
  WinSetWindowText(h, "Café 東京");
  key(h, 'z', 0, KC_CTRL);
  EXPECT_EQ(windowText(h), "Café 東京");
  std::vector<std::string> seen{windowText(h)};
  auto step = [&](const std::function<void()>& change) {
    change();
    seen.push_back(windowText(h));
  };
  key(h, 0, VK_END);
  for (const char* word : {"–5 ", "€€ ", "😀 "})
    step([&] {
      ASSERT_TRUE(pm::inputText(h, word));
      testing_pm::pump();
    });
  setClipboard(" pasted");
  step([&] { WinSendMsg(h, EM_PASTE, nullptr, nullptr); });
  step([&] {
    WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(0, 3), nullptr);
    WinSendMsg(h, EM_CUT, nullptr, nullptr);
  });
  step([&] {
    WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(1, 4), nullptr);
    WinSendMsg(h, EM_CLEAR, nullptr, nullptr);
  });
  step([&] {
    key(h, 0, VK_END);
    key(h, 8, VK_BACKSPACE);
    key(h, 8, VK_BACKSPACE);
  });
  for (size_t i = seen.size() - 1; i > 0; --i) {
    if (i % 2)
      key(h, 'z', 0, KC_CTRL);
    else
      key(h, 8, VK_BACKSPACE, KC_ALT);
    ASSERT_EQ(windowText(h), seen[i - 1]) << "after undoing step " << i;
  }
  key(h, 'z', 0, KC_CTRL);
  EXPECT_EQ(windowText(h), seen[0]);
  for (size_t i = 1; i < seen.size(); ++i) {
    if (i % 2)
      key(h, 'y', 0, KC_CTRL);
    else
      key(h, 'Z', 0, KC_CTRL | KC_SHIFT);
    ASSERT_EQ(windowText(h), seen[i]) << "after redoing step " << i;
  }
  EXPECT_TRUE(host_.keys.empty());  // the field used every key
}

TEST_F(EntryFields, UnreadableFieldShowsStarsAndKeepsItsTextOffTheClipboard) {
  HWND h = field(ES_UNREADABLE);
  type(h, "secret");
  pm::WindowView v = view(h);
  EXPECT_EQ(v.editText, "******");
  EXPECT_EQ(v.text, "******");
  EXPECT_EQ(windowText(h), "secret");  // the program reads the real text
  key(h, 0, VK_HOME, KC_SHIFT);
  EXPECT_EQ(sendLong(h, EM_COPY), FALSE);
  EXPECT_EQ(sendLong(h, EM_CUT), FALSE);
  EXPECT_EQ(clipboard(), "");
  EXPECT_EQ(windowText(h), "secret");
}

TEST_F(EntryFields, WindowTextSelectionAndChangedFlag) {
  HWND h = field();
  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(40), nullptr);
  EXPECT_EQ(sendLong(h, EM_QUERYCHANGED), FALSE);
  WinSetWindowText(h, "TEMP.DOC");
  EXPECT_EQ(host_.notes, std::vector<Note>{kChange});
  WinSetWindowText(h, "TEMP.DOC");  // the same text again changes nothing
  EXPECT_EQ(host_.notes.size(), 1u);
  EXPECT_EQ(sendLong(h, EM_QUERYCHANGED), TRUE);
  EXPECT_EQ(sendLong(h, EM_QUERYCHANGED), FALSE);

  // The selection is clamped to the text; EM_QUERYSEL gives its ends in order.
  WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(40, 0), nullptr);
  expectSelection(h, 8, 0);
  ULONG sel = sendLong(h, EM_QUERYSEL);
  EXPECT_EQ(LOUSHORT(sel), 0);
  EXPECT_EQ(HIUSHORT(sel), 8);
  EXPECT_EQ(WinQueryWindowTextLength(h), 8);

  // A text beyond the limit is cut to it.
  WinSendMsg(h, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
  WinSetWindowText(h, "LONGER.TXT");
  EXPECT_EQ(windowText(h), "LONG");
  EXPECT_EQ(view(h).editText, "LONG");
}

TEST_F(EntryFields, FocusAndPointerSelection) {
  HWND a = field();
  HWND b = host_.create(WC_ENTRYFIELD, "pointer", WS_TABSTOP, kId + 1);
  WinSetFocus(HWND_DESKTOP, a);
  EXPECT_EQ(host_.notes, std::vector<Note>{(Note{kId, EN_SETFOCUS})});
  host_.clear();

  // A selection made with the pointer moves the focus first.
  ASSERT_TRUE(pm::inputEditSelection(b, 1, 4));
  testing_pm::pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
  EXPECT_EQ(host_.notes, (std::vector<Note>{{kId, EN_KILLFOCUS}, {kId + 1, EN_SETFOCUS}}));
  expectSelection(b, 1, 4);
  EXPECT_EQ(sendLong(b, WM_QUERYDLGCODE), DLGC_ENTRYFIELD);
}

// In a dialog, Enter pressed in the field reaches the dialog, which
// presses its default button; Tab moves on to the next tab stop.
TEST_F(EntryFields, EnterAndTabInADialogReachTheDialog) {
  constexpr ULONG kDialog = 9382;
  pm::registerDialog(pm::DialogTemplate{
      kDialog,
      "Field dialog",
      FCF_TITLEBAR | FCF_DLGBORDER,
      FS_DLGBORDER,
      10,
      10,
      150,
      60,
      {
          {WC_ENTRYFIELD, "", kId, WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 5, 35, 100, 10},
          {WC_BUTTON, "OK", DID_OK, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 5, 5, 40, 14},
          {WC_BUTTON, "Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 50, 5, 40, 14},
      }});
  static std::vector<ULONG> commands;
  commands.clear();
  auto proc = [](HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_COMMAND) {
      commands.push_back(SHORT1FROMMP(mp1));
      return nullptr;
    }
    return WinDefDlgProc(dlg, msg, mp1, mp2);
  };
  HWND dlg = WinLoadDlg(HWND_DESKTOP, host_.owner(), proc, 0, kDialog, nullptr);
  ASSERT_NE(dlg, 0u);
  WinShowWindow(dlg, TRUE);
  HWND edit = WinWindowFromID(dlg, kId);
  WinSetFocus(HWND_DESKTOP, edit);
  ASSERT_TRUE(pm::inputText(edit, "abc\n"));
  testing_pm::pump();
  EXPECT_EQ(windowText(edit), "abc");
  EXPECT_EQ(commands, std::vector<ULONG>{DID_OK});
  ASSERT_TRUE(pm::inputKey(edit, pm::keyChar(9), pm::virtualKey(VK_TAB)));
  testing_pm::pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, DID_OK));
  WinDestroyWindow(dlg);
}

}  // namespace
