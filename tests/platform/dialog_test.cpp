// Dialogs: templates, WM_INITDLG, modal loops on any thread, nesting, the
// default dialog procedure's keyboard, and message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"

using namespace testing_pm;

namespace {

// The button ids double as results: a dialog ended by a button returns that button's id from its
// modal loop.
constexpr ULONG kDialog = 9001;
constexpr ULONG kField = 101;  // a push button standing in for a first tab stop
constexpr ULONG kOther = 102;
constexpr ULONG kCheck = 103;

// The order of the items matters. The check box comes first and so gets the initial focus, and the
// label stands directly before ~First, which is where its mnemonic leads. Each mnemonic letter
// occurs once, so a typed letter has a single target. Positions are in dialog units counted from
// the bottom left, which puts OK and Cancel at the bottom.
void registerTestDialog() {
  pm::registerDialog(pm::DialogTemplate{
      kDialog,
      "Test dialog",
      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
      FS_DLGBORDER,
      20,
      20,
      160,
      80,
      {
          {WC_BUTTON, "C~heck it", kCheck, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 5, 40, 60,
           10},
          {WC_STATIC, "~Name :", 100, WS_VISIBLE | SS_TEXT, 5, 60, 40, 8},
          {WC_BUTTON, "~First", kField, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 50, 60, 40, 12},
          {WC_BUTTON, "~Second", kOther, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 95, 60, 40, 12},
          {WC_BUTTON, "~OK", DID_OK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 20, 5,
           40, 14},
          {WC_BUTTON, "~Cancel", DID_CANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 70, 5, 40, 14},
      }});
}

// Filled in by plainDlgProc during WM_INITDLG, and reached through the creation parameter of
// WinLoadDlg.
struct DialogResult {
  HWND dlg = 0;
  PVOID createParams = nullptr;
};

MRESULT plainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // mp2 carries the creation parameter, which is null in the tests that have nothing to collect.
    // Any other value must point to a DialogResult, because the cast cannot check it.
    auto* r = static_cast<DialogResult*>(mp2);
    if (r) {
      r->dlg = hwnd;
      r->createParams = mp2;
    }
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The queue is a member, so it is constructed before SetUp runs and lives until the test body is
// done with its windows.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { registerTestDialog(); }
  QueueScope queue_;
};

// A window procedure takes no extra argument, so the recorder reaches it through this global. It
// must be set before the dialog is loaded and stay set until the dialog is destroyed, since
// tracingDlgProc uses it without a null check.
Recorder* traceRecorder = nullptr;

MRESULT tracingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Naming comes before recording, so that WM_INITDLG itself already appears under "dlg".
  if (msg == WM_INITDLG) traceRecorder->name(hwnd, "dlg");
  traceRecorder->record(hwnd, msg, mp1, mp2);
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(Dialogs, CreationAndAButtonPressFollowTheExpectedTrace) {
  Recorder r;
  traceRecorder = &r;
  // WM_CONTROL is let through although the expected trace has none: a push button is to report its
  // press as WM_COMMAND.
  r.only({WM_INITDLG, WM_COMMAND, WM_CONTROL, WM_SHOW, WM_ACTIVATE});
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, tracingDlgProc, 0, kDialog, nullptr);
  ASSERT_TRUE(dlg);
  HWND ok = WinWindowFromID(dlg, DID_OK);
  // The person acts alongside this thread, which is inside the modal loop by the time the click
  // has to be handled.
  Person person([ok] { EXPECT_TRUE(pm::inputClick(ok)); });
  EXPECT_EQ(WinProcessDlg(dlg), DID_OK);
  // In mp2 of WM_COMMAND the low half is the source and the high half tells that the pointer was
  // used, hence TRUE for a click. The closing WM_SHOW with FALSE shows that ending the loop only
  // hides the dialog, so the test destroys it itself.
  EXPECT_TRACE(r, {{"dlg", WM_INITDLG, Expect::kAny, 0, 0},
                   {"dlg", WM_SHOW, TRUE, 0, 0},
                   {"dlg", WM_ACTIVATE, TRUE, Expect::kAny, 0},
                   {"dlg", WM_COMMAND, DID_OK, MAKEULONG(CMDSRC_PUSHBUTTON, TRUE), 1},
                   {"dlg", WM_SHOW, FALSE, 0, 0}});
  WinDestroyWindow(dlg);
  traceRecorder = nullptr;
}

TEST_F(Dialogs, InitDialogGetsTheCreationParameterAndTheFirstTabStop) {
  DialogResult r;
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, plainDlgProc, 0, kDialog, &r);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(r.dlg, dlg);
  EXPECT_EQ(r.createParams, &r);
  pm::WindowView view;
  ASSERT_TRUE(pm::queryWindowView(dlg, &view));
  EXPECT_EQ(view.dialogId, kDialog);
  EXPECT_EQ(view.text, "Test dialog");
  // The client is 160 × 80 dialog units, 280 × 160 px with the headless font
  // (7 × 16); the frame adds its dialog border (3) and title bar (22).
  EXPECT_EQ(view.cx, 286);
  // Height is 160 + 2 × 3 + 22 = 188; the width has no title bar to add, so it is 280 + 2 × 3 =
  // 286.
  EXPECT_EQ(view.cy, 188);
  pm::WindowView ok;
  ASSERT_TRUE(pm::queryWindowView(WinWindowFromID(dlg, DID_OK), &ok));
  // A horizontal unit is a quarter of the character width and a vertical one an eighth of its
  // height, giving x = 3 + 35 = 38 and y = 3 + 10 = 13. The title bar is not part of y because y
  // counts from the bottom edge.
  EXPECT_EQ(ok.x, 3 + 20 * 7 / 4);
  EXPECT_EQ(ok.y, 3 + 5 * 16 / 8);
  WinDestroyWindow(dlg);
}

TEST_F(Dialogs, KeyboardEnterEscapeTabAndMnemonics) {
  struct Case {
    const char* what;
    std::vector<std::pair<USHORT, USHORT>> keys;  // (char, virtual key)
    USHORT fs;
    ULONG result;
  };
  // Focus starts on the check box, so a single Tab lands on ~First, and Enter then presses that
  // button instead of the default OK. The label's "n" moves the focus without pressing anything,
  // which is why that row needs Enter as well.
  const std::vector<Case> cases = {
      {"Enter presses the default button", {{13, VK_NEWLINE}}, 0, DID_OK},
      {"Escape cancels", {{27, VK_ESC}}, 0, DID_CANCEL},
      {"Tab then Enter presses the focused push button", {{9, VK_TAB}, {13, VK_NEWLINE}}, 0, kField},
      {"a label's mnemonic focuses the control after it", {{'n', 0}, {13, VK_NEWLINE}}, 0, kField},
      {"a mnemonic presses its button", {{'s', 0}}, 0, kOther},
      {"Alt and a mnemonic too", {{'c', 0}}, KC_ALT, DID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new dialog for each row, so that the focus moved by one row cannot affect the next.
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, plainDlgProc, 0, kDialog, nullptr);
    ASSERT_TRUE(dlg);
    // The first tab stop has the focus when the dialog shows.
    Person person([&] {
      // Checked before any key is sent, because the Tab row counts on this starting point.
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, kCheck));
      for (auto [ch, vk] : c.keys)
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(ch), pm::virtualKey(vk), pm::keyFlags(c.fs)));
    });
    EXPECT_EQ(WinProcessDlg(dlg), c.result);
    WinDestroyWindow(dlg);
  }
}

// Where the latest WM_COMMAND came from. The command that ends the dialog is the last one, so this
// still holds its source after the loop.
USHORT commandSource = 0;

MRESULT sourceDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) commandSource = SHORT1FROMMP(mp2);
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// An accelerator table's keys become the commands of their buttons, and
// only while the button can be pressed; Ctrl and a letter is never a
// mnemonic, so a shortcut that is not in the table does nothing.
TEST_F(Dialogs, AcceleratorsTurnKeysIntoCommandsWhileTheirButtonsCanBePressed) {
  constexpr ULONG kTable = 9002;
  // The letters stand in lower case, yet the Ctrl+Shift+G row types a capital: Shift is matched by
  // its flag and not by the letter's case.
  pm::registerAccelTable({kTable,
                          {{AF_CHAR | AF_CONTROL, 's', static_cast<USHORT>(kOther)},
                           {AF_CHAR | AF_CONTROL | AF_SHIFT, 'g', static_cast<USHORT>(kField)},
                           {AF_VIRTUALKEY, VK_F9, static_cast<USHORT>(kField)}}});
  struct Key {
    USHORT ch, vk, fs;
  };
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool otherDisabled;
    ULONG result;
    USHORT source;
  };
  // Added to the rows whose shortcut must do nothing, since otherwise no command would end the
  // modal loop. A shortcut that fired after all would show up as a different result.
  const Key escape{27, VK_ESC, 0};
  // Ctrl+S may arrive as the letter with KC_CTRL or as control character 19, which is 's' (115)
  // minus 96. Ctrl+Shift+S matches no entry, because the one for 's' lacks AF_SHIFT. Without Ctrl
  // the letter works as a mnemonic, and the source is then the push button, not the accelerator.
  const std::vector<Case> cases = {
      {"Ctrl+S is its button's command", {{'s', 0, KC_CTRL}}, false, kOther, CMDSRC_ACCELERATOR},
      {"also as a control character", {{19, 0, KC_CTRL}}, false, kOther, CMDSRC_ACCELERATOR},
      {"Ctrl+Shift+G in capitals", {{'G', 0, KC_CTRL | KC_SHIFT}}, false, kField, CMDSRC_ACCELERATOR},
      {"a virtual key", {{0, VK_F9, 0}}, false, kField, CMDSRC_ACCELERATOR},
      {"not while its button is disabled", {{'s', 0, KC_CTRL}, escape}, true, DID_CANCEL, CMDSRC_OTHER},
      {"Shift held that the table does not hold",
       {{'S', 0, KC_CTRL | KC_SHIFT}, escape},
       false,
       DID_CANCEL,
       CMDSRC_OTHER},
      {"Ctrl+F is no mnemonic of ~First", {{'f', 0, KC_CTRL}, escape}, false, DID_CANCEL, CMDSRC_OTHER},
      {"the plain letter still is one", {{'s', 0, 0}}, false, kOther, CMDSRC_PUSHBUTTON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, sourceDlgProc, 0, kDialog, nullptr);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(WinSetAccelTable(0, WinLoadAccelTable(0, 0, kTable), dlg));
    WinEnableControl(dlg, kOther, c.otherDisabled ? FALSE : TRUE);
    // Reset so that the source left by the previous row cannot satisfy this one.
    commandSource = 0;
    Person person([&] {
      for (const Key& k : c.keys)
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(k.ch), pm::virtualKey(k.vk), pm::keyFlags(k.fs)));
    });
    EXPECT_EQ(WinProcessDlg(dlg), c.result);
    EXPECT_EQ(commandSource, c.source);
    // The handle is fetched while the dialog still exists. Destroying the window leaves the table
    // alive, so the test must destroy it separately.
    HACCEL table = WinQueryAccelTable(0, dlg);
    WinDestroyWindow(dlg);
    EXPECT_TRUE(WinDestroyAccelTable(table));
  }
}

TEST_F(Dialogs, AModalDialogOnAWorkerThreadDisablesItsOwnerOnTheMainThread) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 0, 0};
  HWND owner = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Main", WS_VISIBLE, 0, 0, 300, 200, 0, HWND_TOP, 1,
                               &fcd, nullptr);
  std::atomic<bool> ownerDisabledDuring{false};
  std::atomic<ULONG> result{0};
  // A lambda used as a window procedure cannot capture, so the owner and the flag are passed to it
  // through statics.
  static HWND theOwner;
  static std::atomic<bool>* disabledDuring;
  theOwner = owner;
  disabledDuring = &ownerDisabledDuring;
  auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    // Posted, not handled on the spot: WM_INITDLG arrives while the dialog is being created,
    // whereas a posted message waits for the modal loop, by which time the owner must be disabled.
    if (msg == WM_INITDLG) WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
    if (msg == WM_USER) {
      *disabledDuring = !WinIsWindowEnabled(theOwner);
      WinDismissDlg(hwnd, 77);
      return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  std::thread worker([&] {
    // The worker creates a window and runs a modal loop, so it needs a message queue of its own.
    QueueScope workerQueue;
    result = WinDlgBox(HWND_DESKTOP, owner, proc, 0, kDialog, nullptr);
    // Ends the main thread's loop below, as WinGetMsg returns FALSE for WM_QUIT. The result is
    // stored before this is posted.
    WinPostMsg(owner, WM_QUIT, nullptr, nullptr);
  });
  QMSG qmsg;
  while (WinGetMsg(0, &qmsg, 0, 0, 0)) WinDispatchMsg(0, &qmsg);
  // Joined only after the loop, so the main thread keeps serving the owner's messages for as long
  // as the dialog is up.
  worker.join();
  EXPECT_EQ(result.load(), 77u);
  EXPECT_TRUE(ownerDisabledDuring.load());
  EXPECT_TRUE(WinIsWindowEnabled(owner));
  WinDestroyWindow(owner);
}

TEST_F(Dialogs, ModalLoopsNestAndEachDisablesItsOwner) {
  static std::vector<std::string> events;
  // The vector is static and would keep its entries if the test ran again in the same process.
  events.clear();
  static HWND outer = 0;
  auto innerProc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_INITDLG) WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
    if (msg == WM_USER) {
      events.push_back(WinIsWindowEnabled(outer) ? "outer enabled" : "outer disabled");
      WinDismissDlg(hwnd, 2);
      return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  // Lets outerProc, which cannot capture, reach the inner procedure.
  static PFNWP innerPtr;
  innerPtr = innerProc;
  auto outerProc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_INITDLG) {
      outer = hwnd;
      WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
    }
    if (msg == WM_USER) {
      // Runs a second modal loop inside the outer dialog's message handler. The call returns only
      // when the inner dialog has ended, so its events come in before the two pushed below.
      ULONG inner = WinDlgBox(HWND_DESKTOP, hwnd, innerPtr, 0, kDialog, nullptr);
      events.push_back("inner ended " + std::to_string(inner));
      events.push_back(WinIsWindowEnabled(hwnd) ? "outer enabled" : "outer disabled");
      WinDismissDlg(hwnd, 1);
      return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, outerProc, 0, kDialog, nullptr), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"outer disabled", "inner ended 2", "outer enabled"}));
}

// A box the owner's own thread opens while another thread's dialog holds
// that owner: the dialog that ends first neither gives the owner back nor
// takes the keyboard from the box; the owner is usable again once the
// last of the two has ended.
TEST_F(Dialogs, AnOwnerHeldByTwoModalWindowsIsGivenBackByTheLastToEnd) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 0, 0};
  HWND owner = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Main", WS_VISIBLE, 0, 0, 300, 200, 0, HWND_TOP, 1,
                               &fcd, nullptr);
  constexpr ULONG kOpenBox = WM_USER + 1, kHeld = WM_USER + 2, kEnd = WM_USER + 3;
  static HWND theOwner;
  // Written by the worker's dialog procedure and read by the person, hence atomic.
  static std::atomic<HWND> dialog;
  theOwner = owner;
  dialog = 0;
  // Once its modal loop holds the owner, the dialog has the owner's thread
  // open a box; it ends when told.
  auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    // Posting delays the request for the box until the modal loop is running and therefore already
    // holds the owner.
    if (msg == WM_INITDLG) WinPostMsg(hwnd, kHeld, nullptr, nullptr);
    if (msg == kHeld) {
      dialog = hwnd;
      WinPostMsg(theOwner, kOpenBox, nullptr, nullptr);
      return nullptr;
    }
    if (msg == kEnd) {
      WinDismissDlg(hwnd, 1);
      return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  std::thread worker([&] {
    QueueScope workerQueue;
    WinDlgBox(HWND_DESKTOP, owner, proc, 0, kDialog, nullptr);
  });
  // The focus may be on a button inside the box, so this climbs the parents to the window directly
  // on the desktop, which can be compared with the box itself.
  auto topOf = [](HWND hwnd) {
    for (pm::WindowView v; pm::queryWindowView(hwnd, &v) && v.parent != HWND_DESKTOP;) hwnd = v.parent;
    return hwnd;
  };
  bool ownerEnabledWithTheBox = true, ownerEnabledAtTheEnd = false;
  HWND box = 0, keyboardWithTheBox = 0;
  // The log keeps the boxes of earlier tests too, so a new box is recognised by the count having
  // grown.
  const size_t boxesBefore = pm::messageBoxLog().size();
  {
    Person person([&] {
      while (pm::messageBoxLog().size() == boxesBefore)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Person::waitForInput();
      box = pm::messageBoxLog().back().hwnd;
      WinPostMsg(dialog, kEnd, nullptr, nullptr);
      // Waiting for the worker guarantees that the dialog and its modal loop are completely gone
      // before the owner and the focus are sampled. The main thread cannot do this, as it is
      // inside WinMessageBox.
      worker.join();
      Person::waitForInput();
      ownerEnabledWithTheBox = WinIsWindowEnabled(owner);
      keyboardWithTheBox = topOf(pm::queryFocusWindow());
      // The box is answered only after both samples are taken; its end is what gives the owner
      // back.
      WinPostMsg(box, WM_COMMAND, MPFROMSHORT(MBID_OK), nullptr);
    });
    QMSG qmsg;
    while (WinGetMsg(0, &qmsg, 0, 0, 0)) {
      // Picked out of the loop before dispatch, because the owner is a plain WC_FRAME with no
      // procedure of the test's that could open the box.
      if (qmsg.msg == kOpenBox) {
        WinMessageBox(HWND_DESKTOP, owner, "Held twice", "Box", 0, MB_OK);
        // Read as soon as the box returns, when neither modal window is left to hold the owner.
        ownerEnabledAtTheEnd = WinIsWindowEnabled(owner);
        break;
      }
      WinDispatchMsg(0, &qmsg);
    }
  }
  EXPECT_FALSE(ownerEnabledWithTheBox);
  EXPECT_EQ(keyboardWithTheBox, box);
  EXPECT_TRUE(ownerEnabledAtTheEnd);
  WinDestroyWindow(owner);
}

TEST_F(Dialogs, MessageBoxesAnswerWithTheButtonPressedAndAreLogged) {
  struct Case {
    ULONG style;
    std::pair<USHORT, USHORT> key;
    ULONG answer;
  };
  // Enter takes the default button, the first one unless MB_DEFBUTTON2 moves it. Escape means
  // Cancel where there is such a button and falls to No in a plain Yes/No box.
  const std::vector<Case> cases = {
      {MB_OK | MB_ICONEXCLAMATION, {13, VK_NEWLINE}, MBID_OK},
      {MB_YESNO | MB_ICONQUESTION, {13, VK_NEWLINE}, MBID_YES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {13, VK_NEWLINE}, MBID_NO},
      {MB_YESNOCANCEL, {27, VK_ESC}, MBID_CANCEL},
      {MB_YESNO, {27, VK_ESC}, MBID_NO},
      {MB_OKCANCEL, {'c', 0}, MBID_CANCEL},
  };
  size_t before = pm::messageBoxLog().size();
  // A person at the keyboard answers each box once it shows.
  Person person([&] {
    for (size_t i = 0; i < cases.size(); ++i) {
      // From the second box on, the person waits for the next one to be ready, so that no key is
      // sent while the previous box is still closing.
      if (i) Person::waitForInput();
      EXPECT_TRUE(pm::inputKey(0, pm::keyChar(cases[i].key.first), pm::virtualKey(cases[i].key.second)));
    }
  });
  for (const Case& c : cases)
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Are you sure?", "Question", 0, c.style), c.answer)
        << std::hex << c.style;
  auto log = pm::messageBoxLog();
  // Compared with the count taken before the first box, since the log is shared by the whole
  // process.
  ASSERT_EQ(log.size(), before + cases.size());
  EXPECT_EQ(log.back().title, "Question");
  EXPECT_EQ(log.back().text, "Are you sure?");
  EXPECT_EQ(log.back().answer, MBID_CANCEL);
}

// A frame "Owner" (id 50) with a sizing border, not yet shown.
HWND makeOwnerFrame() {
  // Created without WS_VISIBLE and with no size; each test gives it a place with WinSetWindowPos.
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 0, 0};
  return WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Owner", 0, 0, 0, 0, 0, 0, HWND_TOP, 50, &fcd, nullptr);
}

struct Rect {
  LONG x, y, cx, cy;
};

// The newest message box's place on the screen.
Rect newestBox() {
  // Needs at least one logged box, as back() on an empty log is undefined. Called while the box is
  // still open, since its window is asked for its rectangle.
  Rect r{};
  EXPECT_TRUE(pm::queryScreenRect(pm::messageBoxLog().back().hwnd, &r.x, &r.y, &r.cx, &r.cy));
  return r;
}

// Where a box opens: centred on its owner's window (the frame of an owner
// inside one); a box without an owner on the active window; on the
// screen when that does not show; and always wholly on the screen.
TEST_F(Dialogs, MessageBoxesOpenCentredOnTheirOwnersWindow) {
  const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  HWND frame = makeOwnerFrame();
  HWND client = WinCreateWindow(frame, WC_BUTTON, "inside", WS_VISIBLE, 10, 10, 50, 20, frame, HWND_TOP, 51,
                                nullptr, nullptr);
  struct Case {
    const char* what;
    LONG x, y;   // the frame's place (400 x 300)
    bool shown;  // the frame shows
    HWND owner;
    bool onOwner;  // centred on the frame, else on the screen
  };
  // The last frame has its centre at x = screenCx - 150 + 200, which is 50 beyond the right edge,
  // so its box must be pushed back to the left.
  const std::vector<Case> cases = {
      {"owned by the frame", 300, 200, true, frame, true},
      {"owned by a window inside the frame", 120, 80, true, client, true},
      {"without an owner, the frame active", 500, 300, true, HWND_DESKTOP, true},
      {"without an owner, the active frame hidden", 500, 300, false, HWND_DESKTOP, false},
      {"owned by a hidden frame", 500, 300, false, frame, false},
      {"owned by a frame half off the screen", screenCx - 150, -100, true, frame, true},
  };
  std::vector<Rect> boxes;
  {
    Person person([&] {
      for (size_t i = 0; i < cases.size(); ++i) {
        Person::waitForInput();
        // The place is taken before Enter is sent, because the key closes the box.
        boxes.push_back(newestBox());
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
      }
    });
    for (const Case& c : cases) {
      // The frame is moved, shown or hidden before each box opens, as the box picks its place from
      // the state at that moment.
      WinSetWindowPos(frame, HWND_TOP, c.x, c.y, 400, 300,
                      SWP_MOVE | SWP_SIZE | (c.shown ? SWP_SHOW | SWP_ACTIVATE : SWP_HIDE));
      WinMessageBox(HWND_DESKTOP, c.owner, "Where am I?", "Place", 0, MB_OK);
    }
  }
  // Must hold before the loop below uses one index for both lists.
  ASSERT_EQ(boxes.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Rect& b = boxes[i];
    SCOPED_TRACE(c.what);
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.cx, screenCx);
    EXPECT_LE(b.y + b.cy, screenCy);
    // 200 and 150 are half of the frame's 400 × 300.
    LONG cx = c.onOwner ? c.x + 200 : screenCx / 2;
    LONG cy = c.onOwner ? c.y + 150 : screenCy / 2;
    // Centred, but for what the screen's edges take.
    cx = std::clamp(cx, b.cx / 2, screenCx - b.cx / 2);
    // For a box 100 high whose owner is centred at y = 20, the centre becomes 50, the lowest at
    // which the box is still wholly on the screen.
    cy = std::clamp(cy, b.cy / 2, screenCy - b.cy / 2);
    // One pixel of tolerance covers the halving of odd sizes in integers.
    EXPECT_NEAR(b.x + b.cx / 2, cx, 1);
    EXPECT_NEAR(b.y + b.cy / 2, cy, 1);
  }
  WinDestroyWindow(frame);
}

// The window manager moves and sizes a frame that a modal dialog holds:
// the layer takes the new place, so a box owned by the frame opens over
// it, not where it was. A box taller than the screen keeps its title on it.
TEST_F(Dialogs, AFrameMovedWhileAModalLoopHoldsItIsWhereItsBoxesOpen) {
  const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  HWND frame = makeOwnerFrame();
  WinSetWindowPos(frame, HWND_TOP, 40, 30, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  {
    Person person([frame] {
      // Confirms that the modal loop holds the frame, without which the move would prove nothing.
      EXPECT_FALSE(WinIsWindowEnabled(frame));
      std::string why;
      EXPECT_TRUE(pm::inputMoveSize(frame, 500, 350, 420, 320, &why)) << why;
      Person::waitForInput();
      EXPECT_TRUE(pm::inputKey(0, pm::keyChar(27), pm::virtualKey(VK_ESC)));
    });
    // The default procedure serves directly as the dialog's own, and Escape ends it with
    // DID_CANCEL.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, WinDefDlgProc, 0, kDialog, nullptr), DID_CANCEL);
  }
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.x, 500);
  EXPECT_EQ(swp.y, 350);
  EXPECT_EQ(swp.cx, 420);
  EXPECT_EQ(swp.cy, 320);

  std::string tall;
  // 200 lines make the second box taller than the screen, which the ASSERT_GT below confirms
  // before its top edge is checked.
  for (int i = 0; i < 200; ++i) tall += "line\n";
  std::vector<Rect> boxes;
  {
    Person person([&] {
      for (int i = 0; i < 2; ++i) {
        if (i) Person::waitForInput();
        boxes.push_back(newestBox());
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
      }
    });
    WinMessageBox(HWND_DESKTOP, frame, "Where am I?", "Place", 0, MB_OK);
    WinMessageBox(HWND_DESKTOP, frame, tall.c_str(), "Tall", 0, MB_OK);
  }
  ASSERT_EQ(boxes.size(), 2u);
  // The centre of the new place is 500 + 420 / 2 = 710 across and 350 + 320 / 2 = 510 up. The old
  // place would have given 240 and 180.
  EXPECT_NEAR(boxes[0].x + boxes[0].cx / 2, 500 + 210, 1);
  EXPECT_NEAR(boxes[0].y + boxes[0].cy / 2, 350 + 160, 1);
  ASSERT_GT(boxes[1].cy, screenCy);
  // With y counted from the bottom, y + cy is the top edge. The title therefore stays on the
  // screen, and the excess height hangs below it.
  EXPECT_EQ(boxes[1].y + boxes[1].cy, screenCy);
  EXPECT_GE(boxes[1].x, 0);
  EXPECT_LE(boxes[1].x + boxes[1].cx, screenCx);
  WinDestroyWindow(frame);
}

// A box's text: as wide as its characters, however many bytes each takes
// in UTF-8; its icon beside the first line, however many lines follow.
TEST_F(Dialogs, MessageBoxTextIsMeasuredInCharactersWithTheIconAtItsTop) {
  struct Placed {
    Rect box, icon, text;
  };
  auto place = [](HWND box, ULONG id) {
    Rect r{};
    SWP swp{};
    // Gives the control's place relative to the box, so the icon and the text can be compared
    // directly.
    WinQueryWindowPos(WinWindowFromID(box, id), &swp);
    r = {swp.x, swp.y, swp.cx, swp.cy};
    return r;
  };
  std::string ascii(60, 'e');
  std::string accented;
  // Two bytes for each character: 120 bytes against the 60 of the plain string, for the same 60
  // characters. Measuring bytes would make this box wider.
  for (int i = 0; i < 60; ++i) accented += "\xC3\xA9";  // é
  std::string lines = "First line\nsecond\nthird\nfourth\nfifth";
  std::vector<Placed> shown;
  {
    Person person([&] {
      for (int i = 0; i < 3; ++i) {
        if (i) Person::waitForInput();
        HWND box = pm::messageBoxLog().back().hwnd;
        // 0xFFF0 is the icon and 0xFFF1 the text, in the order of the fields of Placed.
        shown.push_back({newestBox(), place(box, 0xFFF0), place(box, 0xFFF1)});
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
      }
    });
    // The order fixes the indices used below: 0 plain, 1 accented, 2 the five lines.
    for (const std::string* text : {&ascii, &accented, &lines})
      WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text->c_str(), "Measured", 0, MB_OK | MB_ICONEXCLAMATION);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].box.cx, shown[0].box.cx);
  EXPECT_EQ(shown[1].text.cx, shown[0].text.cx);
  // The text has to be taller than the icon, or the alignment check that follows could not tell
  // the top from the middle or the bottom.
  EXPECT_GT(shown[2].text.cy, shown[2].icon.cy);
  // Both sides are top edges, since y runs upwards.
  EXPECT_EQ(shown[2].icon.y + shown[2].icon.cy, shown[2].text.y + shown[2].text.cy);
}

}  // namespace
