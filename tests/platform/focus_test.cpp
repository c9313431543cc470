// Which window has the keyboard when the active one goes away: closed
// message boxes and dialogs, destroyed and hidden frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "layer_test_support.h"
#include "platform/display/input.h"

using namespace testing_pm;

namespace {

constexpr ULONG kDialog = 9002;
constexpr ULONG kFirst = 101;
constexpr ULONG kSecond = 102;
constexpr ULONG kBoxShown = WM_USER;  // the dialog shows what its case asks
constexpr ULONG kBoxAnswered = WM_USER + 1;

void registerTestDialog() {
  pm::registerDialog(pm::DialogTemplate{
      kDialog,
      "Dialog",
      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
      FS_DLGBORDER,
      20,
      20,
      120,
      60,
      {
          {WC_BUTTON, "~First", kFirst, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 10, 30, 40, 12},
          {WC_BUTTON, "~Second", kSecond, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 60, 30, 40, 12},
          {WC_BUTTON, "~OK", DID_OK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 10, 5,
           40, 14},
      }});
}

// A shown frame with one push button (id 10) in it.
HWND makeFrame(const char* title, HWND owner = 0) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, 0, 0};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title, WS_VISIBLE, 10, 10, 300, 200, owner, HWND_TOP,
                               1, &fcd, nullptr);
  WinCreateWindow(frame, WC_BUTTON, "~Go", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 60, 20, frame,
                  HWND_TOP, 10, nullptr, nullptr);
  return frame;
}

struct Frame {
  HWND frame;
  HWND button;
  explicit Frame(const char* title) : frame(makeFrame(title)), button(WinWindowFromID(frame, 10)) {}
  ~Frame() { WinDestroyWindow(frame); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
};

// Where the keyboard is.
struct Keyboard {
  HWND active;
  HWND focus;
};

Keyboard keyboard() { return {WinQueryActiveWindow(HWND_DESKTOP), WinQueryFocus(HWND_DESKTOP)}; }

// Answers every message box with Enter as it shows, `count` of them.
void answerBoxes(int count) {
  for (int i = 0; i < count; ++i) {
    if (i) Person::waitForInput();
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  }
}

class Activation : public ::testing::Test {
 protected:
  void SetUp() override { registerTestDialog(); }
  QueueScope queue_;
};

// A modal dialog over the main frame puts the keyboard on its second
// button, then something comes up over it and closes again; the
// dialog has the keyboard back where it was.
struct OverDialog {
  const char* what;
  std::function<void(HWND dlg, HWND main)> show;  // runs in the dialog; ends before it returns
  int boxes;                                      // message boxes the person answers
};

HWND theMain = 0;
const OverDialog* theCase = nullptr;
Keyboard seen{};
std::thread worker;

MRESULT overDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinPostMsg(hwnd, kBoxShown, nullptr, nullptr);
      break;
    case kBoxShown:
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kSecond));
      theCase->show(hwnd, theMain);
      return nullptr;
    case kBoxAnswered:
      seen = keyboard();
      WinDismissDlg(hwnd, DID_OK);
      return nullptr;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT innerDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) WinPostMsg(hwnd, kBoxShown, nullptr, nullptr);
  if (msg == kBoxShown) {
    WinDismissDlg(hwnd, DID_OK);
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(Activation, WhatOpensOverAModalDialogGivesItTheKeyboardBackWhenItCloses) {
  const std::vector<OverDialog> cases = {
      {"a box owned by the frame the dialog holds",
       [](HWND dlg, HWND main) {
         WinMessageBox(HWND_DESKTOP, main, "Told", "Box", 0, MB_OK);
         WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
       },
       1},
      {"a box owned by a control of that frame",
       [](HWND dlg, HWND main) {
         WinMessageBox(HWND_DESKTOP, WinWindowFromID(main, 10), "Told", "Box", 0, MB_OK);
         WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
       },
       1},
      {"a box without an owner",
       [](HWND dlg, HWND) {
         WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Told", "Box", 0, MB_OK);
         WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
       },
       1},
      {"a box a worker thread shows over the frame the dialog holds",
       [](HWND dlg, HWND main) {
         // The dialog waits until the worker has its queue, so that the
         // person waits for its box.
         HEV started = 0;
         DosCreateEventSem(nullptr, &started, 0, FALSE);
         worker = std::thread([dlg, main, started] {
           QueueScope workerQueue;
           DosPostEventSem(started);
           WinMessageBox(HWND_DESKTOP, main, "Told", "Box", 0, MB_OK);
           WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
         });
         DosWaitEventSem(started, SEM_INDEFINITE_WAIT);
         DosCloseEventSem(started);
       },
       1},
      {"a second modal dialog owned by the frame the dialog holds",
       [](HWND dlg, HWND main) {
         WinDlgBox(HWND_DESKTOP, main, innerDlgProc, 0, kDialog, nullptr);
         WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
       },
       0},
      {"two boxes, one after the other",
       [](HWND dlg, HWND main) {
         WinMessageBox(HWND_DESKTOP, main, "Told", "Box", 0, MB_OK);
         WinMessageBox(HWND_DESKTOP, main, "Told again", "Box", 0, MB_OK);
         WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
       },
       2},
  };
  Frame main("Main");
  theMain = main.frame;
  for (const OverDialog& c : cases) {
    SCOPED_TRACE(c.what);
    theCase = &c;
    seen = {};
    WinSetFocus(HWND_DESKTOP, main.button);
    HWND dlg = WinLoadDlg(HWND_DESKTOP, main.frame, overDlgProc, 0, kDialog, nullptr);
    ASSERT_TRUE(dlg);
    if (c.boxes) {
      Person person([&c] { answerBoxes(c.boxes); });
      EXPECT_EQ(WinProcessDlg(dlg), DID_OK);
    } else {
      EXPECT_EQ(WinProcessDlg(dlg), DID_OK);
    }
    if (worker.joinable()) worker.join();
    EXPECT_EQ(seen.active, dlg);
    EXPECT_EQ(seen.focus, WinWindowFromID(dlg, kSecond));
    WinDestroyWindow(dlg);
    // And the main frame when the dialog has gone.
    EXPECT_EQ(keyboard().active, main.frame);
    EXPECT_EQ(keyboard().focus, main.button);
  }
  theMain = 0;
  theCase = nullptr;
}

// A person's key after the box has closed reaches the control that had it.
TEST_F(Activation, AKeyTypedAfterABoxOverADialogClosesReachesTheDialog) {
  static HWND main;
  Frame frame("Main");
  main = frame.frame;
  auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_INITDLG) WinPostMsg(hwnd, kBoxShown, nullptr, nullptr);
    if (msg == kBoxShown) {
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kSecond));
      WinMessageBox(HWND_DESKTOP, main, "Told", "Box", 0, MB_OK);
      return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  HWND dlg = WinLoadDlg(HWND_DESKTOP, main, proc, 0, kDialog, nullptr);
  ASSERT_TRUE(dlg);
  Person person([] {
    answerBoxes(1);
    Person::waitForInput();
    // Enter presses the push button that has the focus.
    if (!pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE))) {
      ADD_FAILURE() << "no window has the keyboard";
      pm::inputShutdown();
    }
  });
  EXPECT_EQ(WinProcessDlg(dlg), kSecond);
  WinDestroyWindow(dlg);
}

// A modal dialog ends while a box another thread shows has the keyboard:
// the box keeps it, the dialog's owner does not take it.
TEST_F(Activation, ABoxOfAnotherThreadKeepsTheKeyboardWhenAModalDialogEnds) {
  static HMQ mainQueue = 0;
  mainQueue = queue_.hmq();
  Frame main("Main");
  auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_INITDLG) WinPostMsg(hwnd, kBoxShown, nullptr, nullptr);
    if (msg == kBoxShown) {
      // A thread the layer starts counts as busy until it waits for input.
      pm::beginThread(
          [](void*) {
            {
              QueueScope queue;
              WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "From the worker", "Box", 0, MB_OK);
            }
            // Only once this thread's queue is gone may the test end: the
            // layer's queue table goes with the process.
            WinPostQueueMsg(mainQueue, WM_QUIT, nullptr, nullptr);
          },
          16384, nullptr);
      return nullptr;
    }
    if (msg == kBoxAnswered) {
      WinDismissDlg(hwnd, DID_OK);
      return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  WinSetFocus(HWND_DESKTOP, main.button);
  HWND dlg = WinLoadDlg(HWND_DESKTOP, main.frame, proc, 0, kDialog, nullptr);
  ASSERT_TRUE(dlg);
  HWND box = 0;
  Keyboard afterDialog{};
  Person person([&] {
    std::vector<pm::MessageBoxRecord> log = pm::messageBoxLog();
    if (!log.empty() && log.back().answer == 0) box = log.back().hwnd;
    WinPostMsg(dlg, kBoxAnswered, nullptr, nullptr);
    Person::waitForInput();
    afterDialog = keyboard();
    // To the box itself, which ends the run whoever has the keyboard.
    EXPECT_TRUE(pm::inputKey(box, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_EQ(WinProcessDlg(dlg), DID_OK);
  QMSG qmsg;
  while (WinGetMsg(0, &qmsg, 0, 0, 0)) WinDispatchMsg(0, &qmsg);
  EXPECT_NE(box, 0u);
  EXPECT_EQ(afterDialog.active, box);
  WinDestroyWindow(dlg);
}

// A window the person works in goes away; the keyboard goes to its owner's
// frame, or to the frame used last when the owner cannot take it.
TEST_F(Activation, AFrameThatGoesAwayHandsTheKeyboardOn) {
  enum class Away { Destroyed, Hidden, HiddenBySetWindowPos, Dismissed };
  enum class Owner { Shown, Hidden, Disabled, None };
  struct Case {
    const char* what;
    Away away;
    Owner owner;
    bool toOwner;  // the owner's frame has the keyboard, else the other frame
  };
  const std::vector<Case> cases = {
      {"destroyed", Away::Destroyed, Owner::Shown, true},
      {"hidden", Away::Hidden, Owner::Shown, true},
      {"hidden by its position", Away::HiddenBySetWindowPos, Owner::Shown, true},
      {"a modeless dialog dismissed", Away::Dismissed, Owner::Shown, true},
      {"destroyed, its owner hidden", Away::Destroyed, Owner::Hidden, false},
      {"destroyed, its owner disabled", Away::Destroyed, Owner::Disabled, false},
      {"hidden, without an owner", Away::Hidden, Owner::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Other" was used after "Owner", though "Owner" lies above it: it is
    // the frame used last.
    Frame other("Other");
    Frame owner("Owner");
    WinSetFocus(HWND_DESKTOP, owner.button);
    WinSetFocus(HWND_DESKTOP, other.button);
    HWND ownerHwnd = c.owner == Owner::None ? 0 : owner.frame;
    HWND away = c.away == Away::Dismissed
                    ? WinLoadDlg(HWND_DESKTOP, ownerHwnd, WinDefDlgProc, 0, kDialog, nullptr)
                    : makeFrame("Away", ownerHwnd);
    ASSERT_TRUE(away);
    WinShowWindow(away, TRUE);
    HWND awayFocus = WinWindowFromID(away, c.away == Away::Dismissed ? kFirst : 10);
    WinSetFocus(HWND_DESKTOP, awayFocus);
    if (c.owner == Owner::Hidden) WinShowWindow(owner.frame, FALSE);
    if (c.owner == Owner::Disabled) WinEnableWindow(owner.frame, FALSE);
    switch (c.away) {
      case Away::Destroyed:
        WinDestroyWindow(away);
        break;
      case Away::Hidden:
        WinShowWindow(away, FALSE);
        break;
      case Away::HiddenBySetWindowPos:
        WinSetWindowPos(away, 0, 0, 0, 0, 0, SWP_HIDE);
        break;
      case Away::Dismissed:
        WinDismissDlg(away, DID_OK);
        break;
    }
    Keyboard k = keyboard();
    if (c.toOwner) {
      EXPECT_EQ(k.active, owner.frame);
      EXPECT_EQ(k.focus, owner.button);
    } else {
      EXPECT_EQ(k.active, other.frame);
      EXPECT_EQ(k.focus, other.button);
    }
    if (c.away != Away::Destroyed) WinDestroyWindow(away);
  }
}

// The window that goes away hears that it lost the keyboard, then its
// owner that it has it, the control that had it last with it.
TEST_F(Activation, AHiddenFrameLosesTheKeyboardToItsOwner) {
  Frame owner("Owner");
  HWND away = makeFrame("Away", owner.frame);
  HWND awayButton = WinWindowFromID(away, 10);
  WinSetFocus(HWND_DESKTOP, owner.button);
  WinSetFocus(HWND_DESKTOP, awayButton);
  Recorder r;
  r.watch(away, "away");
  r.watch(awayButton, "away's button");
  r.watch(owner.frame, "owner");
  r.watch(owner.button, "owner's button");
  r.only({WM_SHOW, WM_ACTIVATE, WM_SETFOCUS});
  WinShowWindow(away, FALSE);
  EXPECT_TRACE(r, {{"away", WM_SHOW, FALSE, 0, 0},
                   {"away", WM_ACTIVATE, FALSE, owner.frame, 0},
                   {"away's button", WM_SETFOCUS, owner.button, FALSE, 0},
                   {"owner", WM_ACTIVATE, TRUE, away, 0},
                   {"owner's button", WM_SETFOCUS, awayButton, TRUE, 0}});
  WinDestroyWindow(away);
}

// With no other window that can take it, the keyboard is nowhere.
TEST_F(Activation, NothingHasTheKeyboardWhenNoWindowCanTakeIt) {
  Frame hidden("Hidden");
  WinShowWindow(hidden.frame, FALSE);
  Frame disabled("Disabled");
  WinEnableWindow(disabled.frame, FALSE);
  HWND away = makeFrame("Away");
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(away, 10));
  WinDestroyWindow(away);
  EXPECT_EQ(keyboard().active, 0u);
  EXPECT_EQ(keyboard().focus, 0u);
}

}  // namespace
