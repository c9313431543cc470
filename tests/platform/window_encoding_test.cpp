// Texts in their encodings: characters typed as code points, moved over,
// selected and deleted whole in UTF-8 editors and fields, code-page
// controls that refuse what they cannot store and tell their owner, the
// clipboard in UTF-8, limits that never cut a character, list items that
// keep the encoding they came in with, and texts dropped from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_test_support.h"
#include "platform/display/headless/headless_driver.h"

using namespace testing_ctl;

namespace {

constexpr USHORT kId = 402;
const pm::Beep kAlarm{880, 100};

class WindowEncodings : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::clearBeepLog();
    pm::headlessDriver().clearRecords();
  }
  void TearDown() override { pm::headlessDriver().clearRecords(); }

  HWND mle(const char* text = "") { return host_.create(WC_MLE, text, WS_TABSTOP | MLS_BORDER, kId); }
  HWND field(const char* text = "") {
    HWND f = host_.create(WC_ENTRYFIELD, text, WS_TABSTOP, kId);
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(100), nullptr);
    return f;
  }

  static void type(HWND hwnd, const std::string& utf8) {
    ASSERT_TRUE(pm::inputText(hwnd, utf8));
    testing_pm::pump();
  }
  static void press(HWND hwnd, USHORT vk, USHORT fs = 0) {
    ASSERT_TRUE(pm::inputKey(hwnd, pm::KeyChar::None, pm::virtualKey(vk), pm::keyFlags(fs)));
    testing_pm::pump();
  }
  // The cursor to a byte position, as the program puts it there.
  static void place(HWND hwnd, LONG at) {
    if (view(hwnd).kind == pm::WindowKind::Mle)
      WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(static_cast<ULONG>(at)), MPFROMLONG(static_cast<ULONG>(at)));
    else
      WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(static_cast<USHORT>(at), static_cast<USHORT>(at)), nullptr);
  }
  static void selectAll(HWND hwnd) {
    if (view(hwnd).kind == pm::WindowKind::Mle)
      WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(100000));
    else
      WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
  }
  static std::string bytes(HWND hwnd) { return view(hwnd).editText; }
  static std::string shown(HWND hwnd) { return pm::readableView(view(hwnd)).editText; }

  testing_pm::QueueScope queue_;
  ControlHost host_;
};

TEST(KeyCharacters, EveryCodePointSurvivesWmCharAndNoneReadsAsAnother) {
  for (char32_t ch : {char32_t{'A'}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x6771}, char32_t{0x1F600},
                      char32_t{0x1000D}, char32_t{0x10FFFF}}) {
    MPARAM mp2 = pm::mpFromKey(ch, 0);
    EXPECT_EQ(static_cast<uint32_t>(pm::keyCharacter(mp2)), static_cast<uint32_t>(ch));
    // A character beyond U+FFFF never shows a low word of another one
    // (U+1000D must not read as Enter).
    if (ch > 0xFFFF) EXPECT_GE(SHORT1FROMMP(mp2), 0xD800) << static_cast<uint32_t>(ch);
  }
  EXPECT_EQ(SHORT2FROMMP(pm::mpFromKey(13, VK_NEWLINE)), VK_NEWLINE);
}

TEST_F(WindowEncodings, TypedTextIsStoredAsItsUtf8Bytes) {
  const std::string text = "café naïve – 5 € ü ß Łódź 東京 😀";
  for (HWND hwnd : {mle(), field()}) {
    type(hwnd, text);
    EXPECT_EQ(bytes(hwnd), text);
    EXPECT_EQ(view(hwnd).cursor, static_cast<LONG>(text.size()));
    WinDestroyWindow(hwnd);
  }
  // Text a person types is UTF-8; anything else is refused, not guessed.
  std::string why;
  EXPECT_FALSE(pm::inputText(host_.owner(), "caf\xE9", &why));
  EXPECT_EQ(why, "the text is not UTF-8");
}

// The keys over "aé東😀b" (bytes 0 1 3 6 10 11) and a word or two, in the
// editor and the entry field alike.
TEST_F(WindowEncodings, KeysMoveSelectAndDeleteWholeCharacters) {
  struct Case {
    const char* name;
    std::string start;
    LONG at;
    USHORT vk, fs;
    std::string text;
    LONG anchor, cursor;
  };
  const std::string s = "aé東😀b";
  const Case cases[] = {
      {"right over two bytes", s, 1, VK_RIGHT, 0, s, 3, 3},
      {"right over three", s, 3, VK_RIGHT, 0, s, 6, 6},
      {"right over four", s, 6, VK_RIGHT, 0, s, 10, 10},
      {"left over four", s, 10, VK_LEFT, 0, s, 6, 6},
      {"left over two", s, 3, VK_LEFT, 0, s, 1, 1},
      {"shift+left selects one", s, 10, VK_LEFT, KC_SHIFT, s, 10, 6},
      {"backspace takes the emoji", s, 10, VK_BACKSPACE, 0, "aé東b", 6, 6},
      {"backspace takes é", s, 3, VK_BACKSPACE, 0, "a東😀b", 1, 1},
      {"delete takes é", s, 1, VK_DELETE, 0, "a東😀b", 1, 1},
      {"delete takes 東", s, 3, VK_DELETE, 0, "aé😀b", 3, 3},
      {"ctrl+backspace takes a word", "mot café", 9, VK_BACKSPACE, KC_CTRL, "mot ", 4, 4},
      {"ctrl+delete takes a word", "café mot", 0, VK_DELETE, KC_CTRL, "mot", 0, 0},
  };
  for (bool editor : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(editor ? "editor: " : "field: ") + c.name);
      HWND hwnd = editor ? mle(c.start.c_str()) : field(c.start.c_str());
      WinSetFocus(HWND_DESKTOP, hwnd);
      place(hwnd, c.at);
      press(hwnd, c.vk, c.fs);
      pm::WindowView v = view(hwnd);
      EXPECT_EQ(v.editText, c.text);
      EXPECT_EQ(v.anchor, c.anchor);
      EXPECT_EQ(v.cursor, c.cursor);
      WinDestroyWindow(hwnd);
    }
  }
}

TEST_F(WindowEncodings, BackspaceOverATypedCharacterOfSeveralBytesJoinsItsUndo) {
  HWND e = mle("x");
  place(e, 1);
  type(e, "ab€");
  press(e, VK_BACKSPACE);
  EXPECT_EQ(bytes(e), "xab");
  WinSendMsg(e, MLM_UNDO, nullptr, nullptr);
  EXPECT_EQ(bytes(e), "x");
}

TEST_F(WindowEncodings, APositionInsideACharacterMovesToItsStart) {
  HWND e = mle("aé東");
  WinSendMsg(e, MLM_SETSEL, MPFROMLONG(5), MPFROMLONG(2));
  EXPECT_EQ(view(e).anchor, 3);
  EXPECT_EQ(view(e).cursor, 1);
  HWND f = field("aé東");
  WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(2, 5), nullptr);
  EXPECT_EQ(view(f).anchor, 1);
  EXPECT_EQ(view(f).cursor, 3);
}

TEST_F(WindowEncodings, UpAndDownKeepTheColumnInCharacters) {
  HWND e = mle("ééé\r\nabc");
  place(e, 4);  // after the second é
  press(e, VK_DOWN);
  EXPECT_EQ(view(e).cursor, 9);  // after "ab"
  press(e, VK_UP);
  EXPECT_EQ(view(e).cursor, 4);
}

TEST_F(WindowEncodings, ACodePageControlStoresWhatItCanAndRefusesTheRest) {
  for (bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "editor" : "field");
    HWND hwnd = editor ? mle() : field();
    ASSERT_TRUE(pm::setWindowEncoding(hwnd, pm::TextEncoding::Cp850));
    EXPECT_EQ(pm::queryWindowEncoding(hwnd), pm::TextEncoding::Cp850);
    type(hwnd, "é");
    EXPECT_EQ(bytes(hwnd), "\x82");
    EXPECT_EQ(shown(hwnd), "é");
    // Nobody tells the user: the alarm.
    host_.clear();
    pm::clearBeepLog();
    type(hwnd, "€");
    EXPECT_EQ(bytes(hwnd), "\x82");
    USHORT code = editor ? MLN_UNSTORABLE : EN_UNSTORABLE;
    ASSERT_EQ(host_.notes, (std::vector<Note>{{kId, code}}));
    EXPECT_EQ(host_.noteValues.front(), 0x20ACu);
    ASSERT_EQ(pm::beepLog().size(), 1u);
    EXPECT_EQ(pm::beepLog()[0].frequency, kAlarm.frequency);
    // An owner that told the user: no alarm of the control's own.
    host_.answer = true;
    pm::clearBeepLog();
    type(hwnd, "東");
    EXPECT_EQ(bytes(hwnd), "\x82");
    EXPECT_TRUE(pm::beepLog().empty());
    host_.answer = false;
    WinDestroyWindow(hwnd);
  }
}

TEST_F(WindowEncodings, TheClipboardIsUtf8AndAPasteGoesInWholeOrNotAtAll) {
  HWND cp = mle();
  pm::setWindowEncoding(cp, pm::TextEncoding::Cp850);
  WinSetWindowText(cp, "caf\x82\r\nna\x8Bve");
  selectAll(cp);
  WinSendMsg(cp, MLM_COPY, nullptr, nullptr);
  EXPECT_EQ(clipboard(), "café\r\nnaïve");

  HWND utf8 = mle();
  WinSendMsg(utf8, MLM_PASTE, nullptr, nullptr);
  EXPECT_EQ(bytes(utf8), "café\nnaïve");

  // Line feeds alone become line breaks; the code page takes "ü".
  setClipboard("ü\nü");
  place(cp, 0);
  WinSendMsg(cp, MLM_PASTE, nullptr, nullptr);
  EXPECT_EQ(bytes(cp),
            "\x81\n\x81"
            "caf\x82\nna\x8Bve");
  // One character it cannot store refuses the whole paste.
  std::string before = bytes(cp);
  host_.clear();
  setClipboard("5 € each");
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(cp, MLM_PASTE, nullptr, nullptr)));
  EXPECT_EQ(bytes(cp), before);
  EXPECT_EQ(host_.noteValues, (std::vector<ULONG>{0x20AC}));

  HWND f = field();
  pm::setWindowEncoding(f, pm::TextEncoding::Cp850);
  host_.clear();
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(f, EM_PASTE, nullptr, nullptr)));
  EXPECT_EQ(bytes(f), "");
  EXPECT_EQ(host_.notes, (std::vector<Note>{{kId, EN_UNSTORABLE}}));
  setClipboard("Köln\r\nmore");
  WinSendMsg(f, EM_PASTE, nullptr, nullptr);
  EXPECT_EQ(bytes(f), "K\x94ln");
  selectAll(f);
  WinSendMsg(f, EM_COPY, nullptr, nullptr);
  EXPECT_EQ(clipboard(), "Köln");
}

TEST_F(WindowEncodings, LimitsAndShortBuffersNeverCutACharacter) {
  // The editor refuses a character that passes its limit whole.
  HWND e = mle("abc");
  WinSendMsg(e, MLM_SETTEXTLIMIT, MPFROMLONG(4), nullptr);
  place(e, 3);
  type(e, "é");
  EXPECT_EQ(bytes(e), "abc");
  type(e, "d");
  EXPECT_EQ(bytes(e), "abcd");
  // A short export buffer stops before a character that does not fit.
  HWND whole = mle("aé");
  selectAll(whole);
  char buffer[3] = "xx";
  EXPECT_EQ(LONGFROMMR(WinSendMsg(whole, MLM_QUERYSELTEXT, buffer, MPFROMLONG(3))), 1u);
  EXPECT_STREQ(buffer, "a");

  // The field: typing, pasting and the program's text stop before the
  // character that would pass the limit.
  HWND f = field();
  WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
  type(f, "abc");
  pm::clearBeepLog();
  type(f, "é");
  EXPECT_EQ(bytes(f), "abc");
  EXPECT_EQ(pm::beepLog().size(), 1u);
  WinSetWindowText(f, "xyzé");
  EXPECT_EQ(bytes(f), "xyz");
  WinSetWindowText(f, "");
  setClipboard("aé");
  WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
  WinSendMsg(f, EM_PASTE, nullptr, nullptr);
  EXPECT_EQ(bytes(f), "a");
  // A window text copied into a short buffer ends at a whole character.
  WinSetWindowText(f, "é");
  char two[2] = "x";
  EXPECT_EQ(WinQueryWindowText(f, sizeof two, two), 0);
  EXPECT_STREQ(two, "");
}

TEST_F(WindowEncodings, ListItemsKeepTheEncodingTheyCameInWith) {
  HWND list = host_.create(WC_LISTBOX, "", 0, kId);
  pm::setWindowEncoding(list, pm::TextEncoding::Cp850);
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("Caf\x82"));
  pm::setWindowEncoding(list, pm::TextEncoding::Utf8);
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("Thé"));
  // The first item's new text is the same record's: still code page 850.
  WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("\x90t\x82"));
  EXPECT_EQ(pm::readableView(view(list)).items, (std::vector<std::string>{"Été", "Thé"}));
  EXPECT_EQ(view(list).items, (std::vector<std::string>{"\x90t\x82", "Thé"}));
  // Its bytes as stored; a short buffer holds whole characters.
  char buffer[3] = {};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, 3), buffer)), 2u);
  EXPECT_STREQ(buffer, "Th");
  // A typed first letter finds the item it starts with, in any encoding.
  WinSetFocus(HWND_DESKTOP, list);
  type(list, "É");
  EXPECT_EQ(view(list).selected, (std::vector<int>{0}));
}

MRESULT recordPaste(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP mleProc = nullptr;
std::vector<std::string> pastes;

MRESULT recordPaste(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == MLM_PASTE || msg == EM_PASTE)
    pastes.push_back(mp1 ? static_cast<const char*>(mp1) : "(clipboard)");
  return mleProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowEncodings, ADroppedTextIsPastedWhereTheCursorIs) {
  for (bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "editor" : "field");
    HWND hwnd = editor ? mle("ab") : field("ab");
    pastes.clear();
    mleProc = WinSubclassWindow(hwnd, recordPaste);
    place(hwnd, 1);
    ASSERT_TRUE(pm::inputDropText(hwnd, "ü\n"));
    testing_pm::pump();
    EXPECT_EQ(pastes, (std::vector<std::string>{"ü\n"}));
    EXPECT_EQ(bytes(hwnd), editor ? "aü\nb" : "aüb");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
    WinDestroyWindow(hwnd);
  }
  std::string why;
  EXPECT_FALSE(pm::inputDropText(host_.create(WC_BUTTON, "OK", 0, 7), "x", &why));
  EXPECT_EQ(why, "the window takes no text");
}

}  // namespace
