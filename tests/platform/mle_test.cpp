#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/headless/headless_driver.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/pm.h"

namespace {

constexpr ULONG kMleId = 402;
constexpr LONG kRows = 10;  // lines the editor shows: 160 pixels of 16-pixel lines

// What reached the owner: WM_CONTROL codes of the editor, and keys.
struct OwnerLog {
  std::vector<USHORT> codes;
  std::vector<std::pair<USHORT, USHORT>> keys;  // (fs, character or virtual key) of key downs
  int keyUps = 0;
};
OwnerLog* ownerLog = nullptr;

MRESULT ownerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (ownerLog && msg == WM_CONTROL && SHORT1FROMMP(mp1) == kMleId) {
    ownerLog->codes.push_back(SHORT2FROMMP(mp1));
    return nullptr;
  }
  if (ownerLog && msg == WM_CHAR) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP)
      ++ownerLog->keyUps;
    else
      ownerLog->keys.push_back({fs, SHORT1FROMMP(mp2) ? SHORT1FROMMP(mp2) : SHORT2FROMMP(mp2)});
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class MleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_TRUE(WinRegisterClass(hab_, "MleTestOwner", ownerProc, 0, 0));
    owner_ = WinCreateWindow(HWND_DESKTOP, "MleTestOwner", "", WS_VISIBLE, 0, 0, 400, 300, 0, HWND_TOP, 1,
                             nullptr, nullptr);
    ASSERT_NE(owner_, 0u);
    pm::headlessDriver().clearRecords();
    pm::clearBeepLog();
    ownerLog = &log_;
    create(WS_VISIBLE | MLS_BORDER, "");
  }

  void TearDown() override {
    ownerLog = nullptr;
    WinDestroyWindow(owner_);
    pump();
    pm::headlessDriver().clearRecords();
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

  // Replaces the editor with one of this style and creation text.
  void create(ULONG style, const char* text) {
    if (mle_) WinDestroyWindow(mle_);
    mle_ = WinCreateWindow(owner_, WC_MLE, text, style, 10, 10, 300, 16 * kRows, owner_, HWND_TOP, kMleId,
                           nullptr, nullptr);
    ASSERT_NE(mle_, 0u);
    WinSetFocus(HWND_DESKTOP, mle_);
    pump();
    log_ = {};
  }

  static void pump() {
    QMSG qmsg;
    while (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(0, &qmsg);
  }

  MRESULT send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
    return WinSendMsg(mle_, msg, mp1, mp2);
  }
  LONG sendLong(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
    return static_cast<LONG>(LONGFROMMR(send(msg, mp1, mp2)));
  }
  static MPARAM pos(LONG p) { return MPFROMLONG(static_cast<ULONG>(p)); }

  pm::WindowView view() const {
    pm::WindowView v;
    EXPECT_TRUE(pm::queryWindowView(mle_, &v));
    return v;
  }
  std::string text() const { return view().editText; }
  std::pair<LONG, LONG> sel() const {
    pm::WindowView v = view();
    return {v.anchor, v.cursor};
  }

  // Loads text as the program does, then forgets what that sent.
  void load(const char* cfText) {
    ASSERT_TRUE(WinSetWindowText(mle_, cfText));
    send(MLM_RESETUNDO);
    send(MLM_SETCHANGED, MPFROMLONG(FALSE));
    log_ = {};
  }

  void type(const std::string& chars) {
    ASSERT_TRUE(pm::inputText(mle_, chars));
    pump();
  }
  void key(USHORT ch, USHORT vk, USHORT fs = 0) {
    ASSERT_TRUE(pm::inputKey(mle_, pm::keyChar(ch), pm::virtualKey(vk), pm::keyFlags(fs)));
    pump();
  }

  static std::string clipboard() {
    std::string seen;
    return pm::headlessDriver().clipboardText(&seen) ? seen : std::string();
  }
  static void setClipboard(const char* s) { pm::headlessDriver().setClipboardText(s); }

  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND owner_ = 0;
  HWND mle_ = 0;
  OwnerLog log_;
};

// ------------------------------------------------------------ text, lines

TEST_F(MleTest, WindowTextIsCrLfOutsideAndOneBreakInside) {
  create(WS_VISIBLE, "first\r\nsecond\nthird\rlast");
  EXPECT_EQ(text(), "first\nsecond\nthird\nlast");
  EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), 23);
  EXPECT_EQ(sendLong(MLM_QUERYFORMATTEXTLENGTH, pos(0), pos(-1)), 26);
  EXPECT_EQ(WinQueryWindowTextLength(mle_), 26);
  char buffer[64];
  EXPECT_EQ(WinQueryWindowText(mle_, sizeof buffer, buffer), 26);
  EXPECT_STREQ(buffer, "first\r\nsecond\r\nthird\r\nlast");
  EXPECT_EQ(sendLong(MLM_QUERYCHANGED), FALSE);  // creation text is no change
  EXPECT_EQ(view().text, buffer);

  ASSERT_TRUE(WinSetWindowText(mle_, "a\r\nb"));
  EXPECT_EQ(text(), "a\nb");
  EXPECT_EQ(sel(), std::make_pair(0, 0));
  EXPECT_EQ(log_.codes, std::vector<USHORT>{MLN_CHANGE});
  EXPECT_EQ(sendLong(MLM_QUERYCHANGED), TRUE);
  EXPECT_EQ(sendLong(MLM_SETCHANGED, MPFROMLONG(FALSE)), TRUE);  // answers the old state
  EXPECT_EQ(sendLong(MLM_QUERYCHANGED), FALSE);
}

TEST_F(MleTest, LinesAreHardLinesWithOrWithoutWrap) {
  load("ab\r\ncd\r\n\r\nef");  // chars: ab\ncd\n\nef
  for (BOOL wrap : {FALSE, TRUE}) {
    send(MLM_SETWRAP, MPFROMLONG(wrap));
    EXPECT_EQ(sendLong(MLM_QUERYWRAP), static_cast<LONG>(wrap));
    EXPECT_EQ(view().wordWrap, wrap == TRUE);
    EXPECT_EQ(sendLong(MLM_QUERYLINECOUNT), 4);
    struct Case {
      LONG pos, line, start, length;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0, 2},
                                           {2, 0, 0, 2},
                                           {3, 1, 3, 2},
                                           {6, 2, 6, 0},
                                           {7, 3, 7, 2},
                                           {9, 3, 7, 2},
                                           {50, 3, 7, 2}}) {
      EXPECT_EQ(sendLong(MLM_LINEFROMCHAR, pos(c.pos)), c.line) << c.pos;
      EXPECT_EQ(sendLong(MLM_CHARFROMLINE, pos(c.line)), c.start) << c.pos;
      EXPECT_EQ(sendLong(MLM_QUERYLINELENGTH, pos(c.pos)), c.length) << c.pos;
    }
  }
  EXPECT_EQ(sendLong(MLM_CHARFROMLINE, pos(4)), -1);
  send(MLM_SETSEL, pos(4), pos(4));
  EXPECT_EQ(sendLong(MLM_LINEFROMCHAR, pos(-1)), 1);  // -1: the cursor
  EXPECT_EQ(sendLong(MLM_CHARFROMLINE, pos(-1)), 3);
  // From a position to the end of its line, break included, in the format.
  EXPECT_EQ(sendLong(MLM_QUERYFORMATLINELENGTH, pos(4)), 3);
  send(MLM_FORMAT, MPFROMLONG(MLFIE_WINFMT));
  EXPECT_EQ(sendLong(MLM_QUERYFORMATLINELENGTH, pos(4)), 3);
  EXPECT_EQ(sendLong(MLM_QUERYFORMATTEXTLENGTH, pos(0), pos(-1)), 12);
  send(MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS));
  EXPECT_EQ(sendLong(MLM_QUERYFORMATLINELENGTH, pos(4)), 2);
  EXPECT_EQ(sendLong(MLM_QUERYFORMATTEXTLENGTH, pos(0), pos(-1)), 9);
  EXPECT_EQ(sendLong(MLM_FORMAT, MPFROMLONG(77)), FALSE);
}

// ------------------------------------------------------ import and export

// The insert loop of the editor text transfer: chunks through the buffer.
ULONG insertChunked(HWND mle, IPT at, const std::string& bytes, size_t chunk) {
  std::vector<char> buffer(chunk);
  WinSendMsg(mle, MLM_SETIMPORTEXPORT, buffer.data(), MPFROMLONG(static_cast<ULONG>(chunk)));
  size_t done = 0;
  do {
    size_t n = std::min(bytes.size() - done, chunk);
    bytes.copy(buffer.data(), n, done);
    WinSendMsg(mle, MLM_IMPORT, &at, MPFROMLONG(static_cast<ULONG>(n)));
    done += n;
  } while (done < bytes.size());
  return static_cast<ULONG>(done);
}

// The get loop: the length in the format first, then exports until done.
std::string getChunked(HWND mle, IPT from, LONG count, size_t chunk) {
  ULONG n = LONGFROMMR(WinSendMsg(mle, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(static_cast<ULONG>(from)),
                                  MPFROMLONG(static_cast<ULONG>(count))));
  std::string result(n, '\0');
  std::vector<char> buffer(chunk);
  WinSendMsg(mle, MLM_SETIMPORTEXPORT, buffer.data(), MPFROMLONG(static_cast<ULONG>(chunk)));
  ULONG done = 0;
  while (done < n) {
    ULONG ask = std::min<ULONG>(n - done, static_cast<ULONG>(chunk));
    ULONG got = LONGFROMMR(WinSendMsg(mle, MLM_EXPORT, &from, &ask));
    if (got == 0) break;
    std::copy(buffer.begin(), buffer.begin() + got, result.begin() + done);
    done += got;
  }
  result.resize(done);
  return result;
}

TEST_F(MleTest, ARecordMovesThroughTheTransferBufferWhole) {
  // A full record, a line break after every 39 letters: 29960 CF_TEXT
  // bytes in 29230 characters.
  std::string record;
  LONG chars = 0;
  for (int i = 0; i < 28500; ++i, ++chars) {
    record += static_cast<char>('a' + i % 26);
    if (i % 39 == 38) {
      record += "\r\n";
      ++chars;
    }
  }
  ASSERT_EQ(record.size(), 29960u);
  send(MLM_SETTEXTLIMIT, MPFROMLONG(30000));
  EXPECT_EQ(insertChunked(mle_, 0, record, 65535), record.size());
  EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), chars);
  EXPECT_EQ(sendLong(MLM_QUERYFORMATTEXTLENGTH, pos(0), pos(-1)), static_cast<LONG>(record.size()));
  EXPECT_EQ(getChunked(mle_, 0, -1, 65535), record);
  EXPECT_EQ(log_.codes, std::vector<USHORT>{MLN_CHANGE});

  // Small chunks: every boundary that would split CR LF stops before it.
  EXPECT_EQ(getChunked(mle_, 0, -1, 40), record);
  EXPECT_EQ(getChunked(mle_, 0, -1, 39), record);
}

TEST_F(MleTest, ExportStopsBeforeACrLfAndReportsWhatItConsumed) {
  load("ab\r\ncd");
  char buffer[16] = {};
  send(MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(sizeof buffer));
  IPT at = 0;
  ULONG count = 3;  // room for "ab" and the CR only
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 2);
  EXPECT_EQ(std::string(buffer, 2), "ab");
  EXPECT_EQ(at, 2);
  EXPECT_EQ(count, 1u);  // what was not used
  count = 2;
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 2);
  EXPECT_EQ(std::string(buffer, 2), "\r\n");
  EXPECT_EQ(at, 3);  // the line break is one position
  count = 100;       // more than the buffer holds
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 2);
  EXPECT_EQ(at, 5);
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 0);  // at the end

  send(MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS));
  at = 0;
  count = 3;
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 3);
  EXPECT_EQ(std::string(buffer, 3), "ab\n");
  send(MLM_FORMAT, MPFROMLONG(MLFIE_WINFMT));
  at = 0;
  count = 4;
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 4);
  EXPECT_EQ(std::string(buffer, 4), "ab\r\n");
  send(MLM_SETIMPORTEXPORT, nullptr, MPFROMLONG(0));
  EXPECT_EQ(sendLong(MLM_EXPORT, &at, &count), 0);
}

TEST_F(MleTest, ImportHandlesFormatsSplitPairsAndTheCursor) {
  // A CR LF pair split between two imports is one line break.
  insertChunked(mle_, 0, "one\r\ntwo", 4);  // "one\r" | "\ntwo"
  EXPECT_EQ(text(), "one\ntwo");
  EXPECT_EQ(log_.codes, (std::vector<USHORT>{MLN_CHANGE, MLN_CHANGE}));

  // At the cursor (-1), the insertion leaves the cursor where it was, so
  // a second insertion lands in front of the first.
  load("xxyy");
  send(MLM_SETSEL, pos(2), pos(2));
  insertChunked(mle_, -1, "date ", 65535);
  insertChunked(mle_, -1, "time ", 65535);
  EXPECT_EQ(text(), "xxtime date yy");
  EXPECT_EQ(sel(), std::make_pair(2, 2));

  // The position advances past the text; the selection after it follows.
  load("ab");
  send(MLM_SETSEL, pos(1), pos(2));
  char buffer[8] = "Z\r\nZ";
  send(MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(sizeof buffer));
  IPT at = 1;
  EXPECT_EQ(sendLong(MLM_IMPORT, &at, MPFROMLONG(4)), 3);
  EXPECT_EQ(at, 4);
  EXPECT_EQ(text(), "aZ\nZb");
  EXPECT_EQ(sel(), std::make_pair(1, 5));

  // NOTRANS keeps the bytes; an empty import changes nothing.
  send(MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS));
  at = 0;
  EXPECT_EQ(sendLong(MLM_IMPORT, &at, MPFROMLONG(3)), 3);
  EXPECT_EQ(text(), "Z\r\naZ\nZb");
  log_ = {};
  EXPECT_EQ(sendLong(MLM_IMPORT, &at, MPFROMLONG(0)), 0);
  EXPECT_TRUE(log_.codes.empty());
}

// ------------------------------------------------------------- the limit

TEST_F(MleTest, TheLimitCountsCfTextBytes) {
  struct Case {
    const char* text;  // CF_TEXT
    LONG anchor, cursor;
    std::string typed;
    const char* after;  // characters held afterwards
    bool refused;
  };
  // Limit 10.
  const std::vector<Case> cases = {
      {"abcdefghi", 9, 9, "j", "abcdefghij", false},  // limit - 1: one byte left
      {"abcdefghi", 9, 9, "\n", "abcdefghi", true},   // a break needs two
      {"abcdefgh", 8, 8, "\n", "abcdefgh\n", false},
      {"abcd\r\nefgh", 10, 10, "x", "abcd\nefgh", true},  // the break counts two
      {"abcdefghij", 2, 4, "X", "abXefghij", false},      // a replacement that fits
      {"abcdefghij", 0, 1, "\n", "abcdefghij", true},     // 10 - 1 + 2
      {"abcdefghij", 10, 10, "\b", "abcdefghi", false},   // Backspace is never refused
  };
  for (const Case& c : cases) {
    load(c.text);
    send(MLM_SETTEXTLIMIT, MPFROMLONG(10));
    send(MLM_SETSEL, pos(c.anchor), pos(c.cursor));
    pm::clearBeepLog();
    log_ = {};
    if (c.typed == "\b")
      key(8, VK_BACKSPACE);
    else
      type(c.typed);
    EXPECT_EQ(text(), c.after) << c.text << " + " << c.typed;
    EXPECT_EQ(log_.codes, std::vector<USHORT>{c.refused ? MLN_OVERFLOW : MLN_CHANGE}) << c.text;
    EXPECT_EQ(pm::beepLog().size(), c.refused ? 1u : 0u) << c.text;
  }
  EXPECT_EQ(sendLong(MLM_QUERYTEXTLIMIT), 10);

  // The program's own changes are refused without a beep.
  load("abcdefghi");
  pm::clearBeepLog();
  EXPECT_EQ(sendLong(MLM_INSERT, MPFROMP("xy")), 0);
  EXPECT_EQ(text(), "abcdefghi");
  EXPECT_EQ(log_.codes, std::vector<USHORT>{MLN_OVERFLOW});
  EXPECT_TRUE(pm::beepLog().empty());

  // Under a lowered limit the text stays and can still be cut down.
  send(MLM_SETTEXTLIMIT, MPFROMLONG(4));
  EXPECT_EQ(text(), "abcdefghi");
  send(MLM_SETSEL, pos(9), pos(9));
  key(8, VK_BACKSPACE);
  EXPECT_EQ(text(), "abcdefgh");
  type("x");
  EXPECT_EQ(text(), "abcdefgh");
  EXPECT_EQ(view().textLimit, 4);

  // A whole text loaded past the limit is kept whole (a record of
  // limit - 1 bytes with lone line feeds), and cannot grow.
  send(MLM_SETTEXTLIMIT, MPFROMLONG(10));
  log_ = {};
  EXPECT_TRUE(WinSetWindowText(mle_, "a\nb\nc\nd\nd"));
  EXPECT_EQ(text(), "a\nb\nc\nd\nd");
  EXPECT_EQ(WinQueryWindowTextLength(mle_), 13);
  EXPECT_EQ(log_.codes, std::vector<USHORT>{MLN_CHANGE});
  send(MLM_SETSEL, pos(9), pos(9));
  type("x");
  EXPECT_EQ(text(), "a\nb\nc\nd\nd");
}

// -------------------------------------------------------------------- undo

TEST_F(MleTest, UndoTakesBackTheLastChangeAndRedoMakesItAgain) {
  EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
  type("abc");  // one run of typing, one change to undo
  EXPECT_EQ(send(MLM_QUERYUNDO), MRFROM2SHORT(TRUE, WM_CHAR));
  log_ = {};
  EXPECT_EQ(sendLong(MLM_UNDO), TRUE);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(log_.codes, std::vector<USHORT>{MLN_CHANGE});
  EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
  EXPECT_EQ(send(MLM_QUERYREDO), MRFROM2SHORT(TRUE, WM_CHAR));
  EXPECT_EQ(sendLong(MLM_REDO), TRUE);
  EXPECT_EQ(text(), "abc");
  EXPECT_EQ(sel(), std::make_pair(3, 3));
  EXPECT_EQ(sendLong(MLM_REDO), FALSE);

  // Moving the cursor ends the run: only the later typing goes.
  key(0, VK_LEFT);
  type("X");
  key(8, VK_BACKSPACE);
  key(8, VK_BACKSPACE);  // Backspace over the run and past its start joins it
  EXPECT_EQ(text(), "ac");
  send(MLM_UNDO);
  EXPECT_EQ(text(), "abc");
  EXPECT_EQ(sel(), std::make_pair(2, 2));

  // A cut comes back with its selection.
  send(MLM_SETSEL, pos(0), pos(2));
  send(MLM_CUT);
  EXPECT_EQ(text(), "c");
  EXPECT_EQ(send(MLM_QUERYUNDO), MRFROM2SHORT(TRUE, MLM_CUT));
  send(MLM_UNDO);
  EXPECT_EQ(text(), "abc");
  EXPECT_EQ(sel(), std::make_pair(0, 2));

  // A new change forgets what was undone.
  send(MLM_SETSEL, pos(3), pos(3));
  type("d");
  EXPECT_EQ(sendLong(MLM_QUERYREDO), 0);

  EXPECT_EQ(sendLong(MLM_RESETUNDO), TRUE);
  EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
  EXPECT_EQ(sendLong(MLM_UNDO), FALSE);
  EXPECT_EQ(text(), "abcd");

  create(WS_VISIBLE | MLS_DISABLEUNDO, "");
  type("abc");
  EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
}

// Many steps of every kind, taken back one by one to the byte and made
// again: typing (a step per word), a paste, a cut, a clear, an import in
// pieces, an insertion, typing over a selection, Backspace and Delete.
TEST_F(MleTest, UndoAndRedoWalkManyStepsToTheByte) {
  load("café – 5 € 東京 😀\r\nline two");
  std::vector<std::string> seen{text()};
  auto step = [&](const std::function<void()>& change) {
    change();
    ASSERT_NE(text(), seen.back());
    seen.push_back(text());
  };
  send(MLM_SETSEL, pos(0), pos(0));
  for (const char* word : {"Über ", "naïve ", "日本 ", "🎉 "}) step([&] { type(word); });
  setClipboard("pasted € text\r\n");
  step([&] { send(MLM_PASTE); });
  step([&] {
    send(MLM_SETSEL, pos(2), pos(9));
    send(MLM_CUT);
  });
  step([&] {
    send(MLM_SETSEL, pos(0), pos(3));
    send(MLM_CLEAR);
  });
  step([&] {
    // An import in two pieces, at the cursor, is one step.
    char buffer[32];
    send(MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(sizeof buffer));
    IPT ipt = -1;
    std::memcpy(buffer, "05.03.2024 ", 11);
    send(MLM_IMPORT, &ipt, MPFROMLONG(11));
    ipt = -1;
    std::memcpy(buffer, "14:30 ", 6);
    send(MLM_IMPORT, &ipt, MPFROMLONG(6));
    send(MLM_SETIMPORTEXPORT, nullptr, MPFROMLONG(0));
    send(MLM_SETSEL, pos(17), pos(17));
  });
  step([&] { send(MLM_INSERT, MPFROMP("inserted ")); });
  step([&] {
    send(MLM_SETSEL, pos(5), pos(12));
    type("ç");
  });
  step([&] {
    send(MLM_SETSEL, pos(40), pos(40));
    key(8, VK_BACKSPACE);
    key(8, VK_BACKSPACE);
  });
  step([&] {
    send(MLM_SETSEL, pos(20), pos(20));
    key(0, VK_DELETE);
    key(0, VK_DELETE);
  });
  for (int i = 0; i < 8; ++i)
    step([&] {
      send(MLM_SETSEL, pos(30 + i), pos(30 + i));
      type(i % 2 ? "x€" : "東");
    });
  ASSERT_GE(seen.size(), 21u);

  for (size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_EQ(sendLong(MLM_UNDO), TRUE) << "step " << i;
    ASSERT_EQ(text(), seen[i - 1]) << "after undoing step " << i;
  }
  EXPECT_EQ(sendLong(MLM_UNDO), FALSE);
  for (size_t i = 1; i < seen.size(); ++i) {
    ASSERT_EQ(sendLong(MLM_REDO), TRUE) << "step " << i;
    ASSERT_EQ(text(), seen[i]) << "after redoing step " << i;
  }
  EXPECT_EQ(sendLong(MLM_REDO), FALSE);
}

TEST_F(MleTest, UndoAndRedoKeys) {
  struct Case {
    const char* name;
    USHORT ch, vk, fs;
    const char* after;  // the text after the key, from "one two" with "two" undone
  };
  const Case cases[] = {
      {"Ctrl+Z", 'z', 0, KC_CTRL, ""},
      {"Alt+Backspace", 8, VK_BACKSPACE, KC_ALT, ""},
      {"Ctrl+Shift+Z", 'Z', 0, KC_CTRL | KC_SHIFT, "one two"},
      {"Ctrl+Y", 'y', 0, KC_CTRL, "one two"},
      {"Alt+Shift+Backspace", 8, VK_BACKSPACE, KC_ALT | KC_SHIFT, "one two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load("");
    type("one two");  // two words, two steps
    send(MLM_UNDO);
    EXPECT_EQ(text(), "one ");
    key(c.ch, c.vk, c.fs);
    EXPECT_EQ(text(), c.after);
    EXPECT_TRUE(log_.keys.empty());  // the editor used the key
  }
  // Ctrl+A selects the whole text.
  key('a', 0, KC_CTRL);
  EXPECT_EQ(sel(), std::make_pair(0, 7));
  log_ = {};
  // A read-only editor has nothing to undo and passes the keys on.
  create(WS_VISIBLE | MLS_READONLY, "text");
  key('z', 0, KC_CTRL);
  EXPECT_EQ(log_.keys.size(), 1u);
}

// ----------------------------------------------------------- read-only

TEST_F(MleTest, ReadOnlyRefusesEditsButSelectsAndCopies) {
  create(WS_VISIBLE | MLS_READONLY, "line one\r\nline two");
  EXPECT_EQ(sendLong(MLM_QUERYREADONLY), TRUE);
  EXPECT_TRUE(view().readOnly);
  setClipboard("pasted");
  type("x\n");
  key(8, VK_BACKSPACE);
  key(0, VK_DELETE);
  key('v', 0, KC_CTRL);
  key(0, VK_INSERT, KC_SHIFT);
  EXPECT_EQ(text(), "line one\nline two");
  EXPECT_TRUE(log_.codes.empty());
  EXPECT_EQ(log_.keys.size(), 6u);  // unused: they went up to the owner

  // Navigation and copying work.
  key(0, VK_END, KC_SHIFT);
  EXPECT_EQ(sel(), std::make_pair(0, 8));
  key('c', 0, KC_CTRL);
  EXPECT_EQ(clipboard(), "line one");
  send(MLM_SETSEL, pos(0), pos(10));
  EXPECT_EQ(sendLong(MLM_COPY), TRUE);
  EXPECT_EQ(clipboard(), "line one\r\nl");
  EXPECT_EQ(sendLong(MLM_CUT), FALSE);
  EXPECT_EQ(sendLong(MLM_CLEAR), FALSE);
  EXPECT_EQ(sendLong(MLM_PASTE), FALSE);
  EXPECT_EQ(text(), "line one\nline two");

  // The program still loads text into a read-only editor.
  EXPECT_TRUE(WinSetWindowText(mle_, "loaded"));
  EXPECT_EQ(text(), "loaded");

  EXPECT_EQ(sendLong(MLM_SETREADONLY, MPFROMLONG(FALSE)), TRUE);  // the old state
  EXPECT_EQ(WinQueryWindowULong(mle_, QWL_STYLE) & MLS_READONLY, 0u);
  send(MLM_SETSEL, pos(6), pos(6));
  type("!");
  EXPECT_EQ(text(), "loaded!");
}

// ------------------------------------------------ selection and clipboard

TEST_F(MleTest, TypingAndInsertReplaceTheSelection) {
  load("hello world");
  send(MLM_SETSEL, pos(5), pos(0));  // anchor after the word, cursor before
  EXPECT_EQ(send(MLM_QUERYSEL, MPFROMLONG(MLFQS_MINMAXSEL)), MRFROM2SHORT(0, 5));
  EXPECT_EQ(sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL)), 0);
  EXPECT_EQ(sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL)), 5);
  EXPECT_EQ(sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL)), 5);
  EXPECT_EQ(sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL)), 0);
  type("J");
  EXPECT_EQ(text(), "J world");
  EXPECT_EQ(sel(), std::make_pair(1, 1));

  send(MLM_SETSEL, pos(2), pos(7));
  EXPECT_EQ(sendLong(MLM_INSERT, MPFROMP("there\r\nnow")), 9);
  EXPECT_EQ(text(), "J there\nnow");
  EXPECT_EQ(sel(), std::make_pair(11, 11));

  send(MLM_SETSEL, pos(0), pos(2));
  key(8, VK_BACKSPACE);  // the selection only
  EXPECT_EQ(text(), "there\nnow");

  // Positions past the end are taken as the end.
  send(MLM_SETSEL, pos(500), pos(-3));
  EXPECT_EQ(sel(), std::make_pair(9, 0));

  // MLM_DELETE keeps the selection's place in the text.
  send(MLM_SETSEL, pos(7), pos(9));
  EXPECT_EQ(sendLong(MLM_DELETE, pos(0), pos(2)), 2);
  EXPECT_EQ(text(), "ere\nnow");
  EXPECT_EQ(sel(), std::make_pair(5, 7));
}

TEST_F(MleTest, ClipboardCarriesCrLf) {
  load("ab\r\ncd");
  send(MLM_SETSEL, pos(1), pos(4));
  EXPECT_EQ(sendLong(MLM_CUT), TRUE);
  EXPECT_EQ(clipboard(), "b\r\nc");
  EXPECT_EQ(text(), "ad");
  send(MLM_SETSEL, pos(2), pos(2));
  EXPECT_EQ(sendLong(MLM_PASTE), TRUE);
  EXPECT_EQ(text(), "adb\nc");
  EXPECT_EQ(sel(), std::make_pair(5, 5));
  EXPECT_EQ(log_.codes, (std::vector<USHORT>{MLN_CHANGE, MLN_CHANGE}));

  // The keys do the same; a paste that passes the limit is refused whole.
  send(MLM_SETSEL, pos(0), pos(2));
  key(0, VK_INSERT, KC_CTRL);
  EXPECT_EQ(clipboard(), "ad");
  key(0, VK_DELETE, KC_SHIFT);
  EXPECT_EQ(text(), "b\nc");
  send(MLM_SETTEXTLIMIT, MPFROMLONG(5));
  key('v', 0, KC_CTRL);
  EXPECT_EQ(text(), "b\nc");
  EXPECT_EQ(log_.codes.back(), MLN_OVERFLOW);
  send(MLM_SETTEXTLIMIT, MPFROMLONG(6));
  key(0, VK_INSERT, KC_SHIFT);
  EXPECT_EQ(text(), "adb\nc");

  // Nothing selected: nothing copied, nothing cleared.
  send(MLM_SETSEL, pos(1), pos(1));
  EXPECT_EQ(sendLong(MLM_COPY), FALSE);
  EXPECT_EQ(sendLong(MLM_CLEAR), FALSE);
  EXPECT_EQ(clipboard(), "ad");
  send(MLM_SETSEL, pos(0), pos(2));
  EXPECT_EQ(sendLong(MLM_CLEAR), TRUE);
  EXPECT_EQ(text(), "b\nc");
  pm::headlessDriver().clearRecords();
  EXPECT_EQ(sendLong(MLM_PASTE), FALSE);  // an empty clipboard
}

// ------------------------------------------------------------------ keys

TEST_F(MleTest, CursorKeysMoveAndShiftExtends) {
  load("first line\r\nab\r\nthird line");  // lines start at 0, 11, 14
  struct Case {
    LONG start;
    USHORT vk;
    USHORT fs;
    LONG anchor, cursor;
  };
  const std::vector<Case> cases = {
      {5, VK_DOWN, 0, 13, 13},  // the column is kept as far as the line reaches
      {13, VK_DOWN, 0, 16, 16},      {16, VK_UP, 0, 13, 13},       {2, VK_UP, 0, 2, 2},  // no line above
      {5, VK_HOME, 0, 0, 0},         {5, VK_END, 0, 10, 10},       {20, VK_HOME, KC_CTRL, 0, 0},
      {2, VK_END, KC_CTRL, 24, 24},  {6, VK_LEFT, KC_CTRL, 0, 0},  {0, VK_RIGHT, KC_CTRL, 6, 6},
      {5, VK_RIGHT, KC_SHIFT, 5, 6}, {5, VK_END, KC_SHIFT, 5, 10}, {5, VK_DOWN, KC_SHIFT, 5, 13},
      {0, VK_PAGEDOWN, 0, 14, 14},  // ten lines down, as far as there are
  };
  for (const Case& c : cases) {
    send(MLM_SETSEL, pos(c.start), pos(c.start));
    key(0, c.vk, c.fs);
    EXPECT_EQ(sel(), std::make_pair(c.anchor, c.cursor)) << "vk " << c.vk << " from " << c.start;
  }
  // Without Shift, Left and Right end a selection at its near side.
  send(MLM_SETSEL, pos(2), pos(7));
  key(0, VK_LEFT);
  EXPECT_EQ(sel(), std::make_pair(2, 2));
  send(MLM_SETSEL, pos(7), pos(2));
  key(0, VK_RIGHT);
  EXPECT_EQ(sel(), std::make_pair(7, 7));
  EXPECT_TRUE(log_.codes.empty());
  EXPECT_TRUE(log_.keys.empty());
}

TEST_F(MleTest, KeysItDoesNotUseGoUpTheOwnerChain) {
  type("a\tb\nc");
  EXPECT_EQ(text(), "a\tb\nc");
  key(0, VK_F2);
  key(0, VK_ESC);
  key('x', 0, KC_ALT);
  key('q', 0, KC_CTRL);
  key(0, VK_TAB, KC_SHIFT);
  using Key = std::pair<USHORT, USHORT>;
  EXPECT_EQ(log_.keys, (std::vector<Key>{{KC_VIRTUALKEY, VK_F2},
                                         {KC_VIRTUALKEY, VK_ESC},
                                         {KC_CHAR | KC_ALT, 'x'},
                                         {KC_CHAR | KC_CTRL, 'q'},
                                         {KC_VIRTUALKEY | KC_SHIFT, VK_TAB}}));
  EXPECT_EQ(log_.keyUps, 10);  // every key up, used or not
  EXPECT_EQ(text(), "a\tb\nc");

  // With MLS_IGNORETAB, Tab is for the dialog.
  create(WS_VISIBLE | MLS_IGNORETAB, "");
  type("a\tb");
  EXPECT_EQ(text(), "ab");
  ASSERT_EQ(log_.keys.size(), 1u);
  EXPECT_EQ(log_.keys[0].second, 9);
}

MRESULT refusingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_CHAR) && SHORT1FROMMP(mp2) == 'q')
    return MRFROMLONG(TRUE);  // swallowed before it lands
  return previous(hwnd, msg, mp1, mp2);
}

TEST_F(MleTest, ASubclassCanRefuseAKeyBeforeItLands) {
  PFNWP previous = WinSubclassWindow(mle_, refusingProc);
  ASSERT_NE(previous, nullptr);
  WinSetWindowPtr(mle_, QWL_USER, reinterpret_cast<PVOID>(previous));
  type("aqb");
  EXPECT_EQ(text(), "ab");
  EXPECT_EQ(log_.codes, (std::vector<USHORT>{MLN_CHANGE, MLN_CHANGE}));
  EXPECT_TRUE(log_.keys.empty());  // the refused key went nowhere
  EXPECT_EQ(send(MLM_QUERYUNDO), MRFROM2SHORT(TRUE, WM_CHAR));
  send(MLM_UNDO);
  EXPECT_EQ(text(), "");
}

int pastesSeen = 0;

MRESULT pasteCountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (msg == MLM_PASTE && ++pastesSeen == 1) return MRFROMLONG(TRUE);  // the first is refused
  return previous(hwnd, msg, mp1, mp2);
}

TEST_F(MleTest, APasteFromTheKeyboardPassesThroughASubclass) {
  PFNWP previous = WinSubclassWindow(mle_, pasteCountingProc);
  WinSetWindowPtr(mle_, QWL_USER, reinterpret_cast<PVOID>(previous));
  pastesSeen = 0;
  setClipboard("xy");
  key('v', 0, KC_CTRL);
  EXPECT_EQ(text(), "");
  key(0, VK_INSERT, KC_SHIFT);
  EXPECT_EQ(text(), "xy");
  EXPECT_EQ(pastesSeen, 2);
}

// --------------------------------------------------------- notifications

TEST_F(MleTest, EveryChangeSendsMlnChangeAndNothingElseDoes) {
  load("abc");
  char buffer[4] = "xy";
  send(MLM_SETIMPORTEXPORT, buffer, MPFROMLONG(2));
  IPT at = 0;
  struct Step {
    const char* what;
    std::function<void()> run;
    std::vector<USHORT> codes;
  };
  const std::vector<Step> steps = {
      {"set text", [&] { WinSetWindowText(mle_, "abc"); }, {MLN_CHANGE}},
      {"insert", [&] { send(MLM_INSERT, MPFROMP("1")); }, {MLN_CHANGE}},
      {"delete", [&] { send(MLM_DELETE, pos(0), pos(1)); }, {MLN_CHANGE}},
      {"delete nothing", [&] { send(MLM_DELETE, pos(0), pos(0)); }, {}},
      {"import", [&] { send(MLM_IMPORT, &at, MPFROMLONG(2)); }, {MLN_CHANGE}},
      {"undo", [&] { send(MLM_UNDO); }, {MLN_CHANGE}},
      {"typing", [&] { type("de"); }, {MLN_CHANGE, MLN_CHANGE}},
      {"selection", [&] { send(MLM_SETSEL, pos(0), pos(2)); }, {}},
      {"cursor keys", [&] { key(0, VK_RIGHT); }, {}},
      {"export",
       [&] {
         ULONG n = 2;
         at = 0;
         send(MLM_EXPORT, &at, &n);
       },
       {}},
      {"limit", [&] { send(MLM_SETTEXTLIMIT, MPFROMLONG(100)); }, {}},
      {"backspace at the start",
       [&] {
         send(MLM_SETSEL, pos(0), pos(0));
         key(8, VK_BACKSPACE);
       },
       {}},
  };
  for (const Step& s : steps) {
    log_ = {};
    s.run();
    EXPECT_EQ(log_.codes, s.codes) << s.what;
  }
}

MRESULT singleSelectProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (msg == WM_SINGLESELECT && ownerLog) {
    // What the program's subclass sees: the selection is already set.
    ownerLog->codes.push_back(
        static_cast<USHORT>(LONGFROMMR(previous(hwnd, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr))));
  }
  return previous(hwnd, msg, mp1, mp2);
}

TEST_F(MleTest, APointerSelectionFocusesSelectsAndTellsTheSubclass) {
  load("some text");
  HWND other = WinCreateWindow(owner_, WC_BUTTON, "b", WS_VISIBLE, 0, 0, 10, 10, owner_, HWND_TOP, 7, nullptr,
                               nullptr);
  WinSetFocus(HWND_DESKTOP, other);
  pump();
  log_ = {};
  PFNWP previous = WinSubclassWindow(mle_, singleSelectProc);
  WinSetWindowPtr(mle_, QWL_USER, reinterpret_cast<PVOID>(previous));
  ASSERT_TRUE(pm::inputEditSelection(mle_, 2, 6));
  pump();
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle_);
  EXPECT_EQ(sel(), std::make_pair(2, 6));
  // MLN_SETFOCUS from the focus, then the subclass saw cursor 6.
  EXPECT_EQ(log_.codes, (std::vector<USHORT>{MLN_SETFOCUS, 6}));
}

// -------------------------------------------------------------- the view

TEST_F(MleTest, TheCursorIsScrolledIntoView) {
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "line " + std::to_string(i) + "\r\n";
  load(lines.c_str());
  auto lineStart = [&](LONG line) { return sendLong(MLM_CHARFROMLINE, pos(line)); };
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), 0);
  send(MLM_SETSEL, pos(lineStart(30)), pos(lineStart(30) + 2));
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(30 - kRows + 1));
  EXPECT_EQ(view().firstChar, lineStart(30 - kRows + 1));
  key(0, VK_UP);  // still in view: no scrolling
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(21));
  send(MLM_SETSEL, pos(lineStart(5)), pos(lineStart(5)));
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(5));
  key(0, VK_END, KC_CTRL);
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(50 - kRows + 1));
  // The program may scroll itself; the top is a line start.
  EXPECT_EQ(sendLong(MLM_SETFIRSTCHAR, pos(lineStart(12) + 3)), TRUE);
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(12));
  // A new height keeps the cursor (on the last line) in view.
  WinSetWindowPos(mle_, 0, 0, 0, 300, 16 * 20, SWP_SIZE);
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(50 - 20 + 1));
  send(MLM_SETSEL, pos(0), pos(0));
  send(MLM_SETSEL, pos(lineStart(45)), pos(lineStart(45)));
  EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), lineStart(45 - 20 + 1));
}

// The driver reads the editor from its own thread while the owner types.
TEST_F(MleTest, ViewsFromAnotherThreadSeeWholeStates) {
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      pm::WindowView v;
      if (!pm::queryWindowView(mle_, &v)) break;
      EXPECT_LE(v.cursor, static_cast<LONG>(v.editText.size()));
      EXPECT_EQ(v.editText.find_first_not_of("xy\n"), std::string::npos);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 50; ++i) type("xy\n");
  done = true;
  reader.join();
  EXPECT_EQ(text().size(), 150u);
}

}  // namespace
