// Queues, sends and posts between threads, modal loops, and the window
// tree's basic contracts.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"

using namespace testing_pm;

namespace {

// A window class whose procedure answers a few test messages.
constexpr ULONG kAsk = WM_USER + 1;      // answers mp1 + 1
constexpr ULONG kAskBack = WM_USER + 2;  // sends kAsk to the window in mp1, adds 100
constexpr ULONG kStop = WM_USER + 3;     // posts WM_QUIT

MRESULT testProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case kAsk:
      return MRFROMLONG(LONGFROMMP(mp1) + 1);
    case kAskBack: {
      ULONG r = LONGFROMMR(WinSendMsg(HWNDFROMMP(mp1), kAsk, mp2, nullptr));
      return MRFROMLONG(r + 100);
    }
    case kStop:
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

HWND createTestWindow(HWND parent = HWND_OBJECT, HWND owner = 0) {
  WinRegisterClass(0, "TestWindow", testProc, 0, 8);
  return WinCreateWindow(parent, "TestWindow", "", 0, 0, 0, 10, 10, owner, HWND_TOP, 1, nullptr, nullptr);
}

void runLoop() {
  QMSG qmsg;
  while (WinGetMsg(0, &qmsg, 0, 0, 0)) WinDispatchMsg(0, &qmsg);
}

// A thread with a queue and a window, running a message loop until kStop.
class LoopThread {
 public:
  LoopThread() {
    thread_ = std::thread([this] {
      QueueScope queue;
      HWND w = createTestWindow();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        window_ = w;
      }
      ready_.notify_all();
      runLoop();
      WinDestroyWindow(w);
    });
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return window_ != 0; });
  }
  ~LoopThread() {
    WinPostMsg(window_, kStop, nullptr, nullptr);
    thread_.join();
  }
  HWND window() const { return window_; }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  HWND window_ = 0;
  std::thread thread_;
};

TEST(Messaging, SendWithinAThreadCallsTheProcedureDirectly) {
  QueueScope queue;
  HWND w = createTestWindow();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(w, kAsk, MPFROMLONG(41), nullptr)), 42u);
  WinDestroyWindow(w);
}

TEST(Messaging, CrossThreadSendsBothWaysDoNotDeadlock) {
  QueueScope queue;
  HWND mine = createTestWindow();
  LoopThread other;
  // The other thread, while answering us, sends back to us: we answer that
  // while we wait.
  ULONG r = LONGFROMMR(WinSendMsg(other.window(), kAskBack, MPFROMHWND(mine), MPFROMLONG(7)));
  EXPECT_EQ(r, 108u);
  // And the plain direction.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(other.window(), kAsk, MPFROMLONG(1), nullptr)), 2u);
  WinDestroyWindow(mine);
}

TEST(Messaging, AThreadWaitingOnASemaphoreAnswersSends) {
  QueueScope queue;
  HWND mine = createTestWindow();
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR);
  std::atomic<ULONG> answer{0};
  std::thread sender([&] {
    QueueScope senderQueue;
    answer = LONGFROMMR(WinSendMsg(mine, kAsk, MPFROMLONG(9), nullptr));
    DosPostEventSem(hev);
  });
  EXPECT_EQ(DosWaitEventSem(hev, SEM_INDEFINITE_WAIT), NO_ERROR);
  sender.join();
  EXPECT_EQ(answer.load(), 10u);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  WinDestroyWindow(mine);
}

// A worker that asks the waiting thread something, then shows a box.
struct AskingWorker {
  HWND ask = 0;         // a window of the waiting thread
  ULONG answer = 0;     // what the window answered
  ULONG boxAnswer = 0;  // what the person answered in the box
  static void run(void* arg) {
    auto* job = static_cast<AskingWorker*>(arg);
    QueueScope queue;
    job->answer = LONGFROMMR(WinSendMsg(job->ask, kAsk, MPFROMLONG(9), nullptr));
    job->boxAnswer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Told", "Worker", 0, MB_OK);
  }
};

// The program quits while a worker's box is open and the user has gone
// back to the main frame: the wait for the worker answers its sends, and
// the box comes to the front for the user to answer.
TEST(Messaging, AThreadWaitingForAWorkerAnswersItAndBringsItsBoxForward) {
  QueueScope queue;
  HWND mine = createTestWindow();
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU, 0, 0};
  HWND main = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Main", WS_VISIBLE, 10, 10, 300, 200, 0, HWND_TOP, 1,
                              &fcd, nullptr);
  HEV back = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &back, 0, FALSE), NO_ERROR);
  AskingWorker job{mine};
  TID tid = pm::beginThread(AskingWorker::run, 16384, &job);
  ASSERT_NE(tid, 0u);
  EXPECT_EQ(DosWaitThread(&tid, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  Person person([&] {
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    HWND box = log.back().hwnd;
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
    DosPostEventSem(back);  // the user clicks into the main frame, then Quit
    Person::waitForInput();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
    EXPECT_TRUE(pm::inputKey(box, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_EQ(DosWaitEventSem(back, SEM_INDEFINITE_WAIT), NO_ERROR);
  WinSetActiveWindow(HWND_DESKTOP, main);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main);
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(job.answer, 10u);
  EXPECT_EQ(job.boxAnswer, MBID_OK);
  // An ended thread, and one never started, are no longer there to wait for.
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), ERROR_INVALID_THREADID);
  TID never = 0xFFFFFF;
  EXPECT_EQ(DosWaitThread(&never, DCWW_NOWAIT), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosCloseEventSem(back), NO_ERROR);
  WinDestroyWindow(main);
  WinDestroyWindow(mine);
}

TEST(Messaging, SemaphoreTimeoutsAndResets) {
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  EXPECT_EQ(DosWaitEventSem(hev, 1), ERROR_TIMEOUT);
  EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(hev), ERROR_ALREADY_POSTED);
  EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), NO_ERROR);
  ULONG count = 0;
  EXPECT_EQ(DosResetEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosResetEventSem(hev, &count), ERROR_ALREADY_RESET);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(hev), ERROR_INVALID_HANDLE);
}

TEST(Messaging, ASendToAQueueThatGoesAwayAnswersZero) {
  QueueScope queue;
  HWND target = 0;
  std::mutex mutex;
  std::condition_variable cv;
  bool created = false;
  HEV gone = 0;
  DosCreateEventSem(nullptr, &gone, 0, FALSE);
  std::thread other([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    HWND w = createTestWindow();
    {
      std::lock_guard<std::mutex> lock(mutex);
      target = w;
      created = true;
    }
    cv.notify_all();
    // Never dispatches: the queue goes away with the send still waiting.
    DosWaitEventSem(gone, SEM_INDEFINITE_WAIT);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return created; });
  }
  // The other thread answers sends while it waits on the semaphore, so
  // this one is answered; the window is still there.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(target, kAsk, MPFROMLONG(1), nullptr)), 2u);
  DosPostEventSem(gone);
  other.join();
  EXPECT_FALSE(WinIsWindow(0, target));
  EXPECT_EQ(WinSendMsg(target, kAsk, MPFROMLONG(1), nullptr), nullptr);
  DosCloseEventSem(gone);
}

TEST(Messaging, PostsArriveInOrderAfterSentMessages) {
  QueueScope queue;
  Recorder recorder;
  HWND w = createTestWindow();
  recorder.watch(w, "w");
  recorder.only({WM_USER + 10, WM_USER + 11, WM_USER + 12});
  WinPostMsg(w, WM_USER + 10, MPFROMLONG(1), nullptr);
  WinPostMsg(w, WM_USER + 11, MPFROMLONG(2), nullptr);
  WinSendMsg(w, WM_USER + 12, MPFROMLONG(3), nullptr);
  EXPECT_EQ(pump(), 2);
  EXPECT_TRACE(recorder,
               {{"w", WM_USER + 12, 3, 0, 0}, {"w", WM_USER + 10, 1, 0, 1}, {"w", WM_USER + 11, 2, 0, 1}});
  WinDestroyWindow(w);
}

// The trace tells the messages a window's own code gets from those the
// default procedure sends it (WM_SIZE and WM_MOVE answer
// WM_WINDOWPOSCHANGED there), and passes over an optional row: a move
// sends WM_MOVE, a change of size alone does not.
TEST(MessageTraces, MessagesFromTheDefaultProcedureAndOptionalOnes) {
  QueueScope queue;
  Recorder recorder;
  HWND w = createTestWindow();
  recorder.watch(w, "w");
  recorder.only({WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
  const std::vector<Expect> sized = {
      {"w", WM_ADJUSTWINDOWPOS, Expect::kAny, Expect::kAny, 0, From::Own},
      {"w", WM_WINDOWPOSCHANGED, Expect::kAny, Expect::kAny, 0, From::Own},
      {"w", WM_SIZE, Expect::kAny, Expect::kAny, 0, From::Default},
      {"w", WM_MOVE, Expect::kAny, Expect::kAny, 0, From::Default, Presence::Optional},
  };
  struct {
    const char* what;
    LONG x, cx;
    ULONG fl;
  } rows[] = {{"sized", 0, 40, SWP_SIZE}, {"moved and sized", 5, 50, SWP_MOVE | SWP_SIZE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    recorder.clear();
    WinSetWindowPos(w, 0, row.x, 0, row.cx, 20, row.fl);
    pump();
    EXPECT_TRACE(recorder, sized);
  }
  EXPECT_EQ(recorder.seen().back().msg, static_cast<ULONG>(WM_MOVE));
  EXPECT_TRUE(recorder.seen().back().fromDefault);
  WinDestroyWindow(w);
}

// A required row that is missing, or a message from elsewhere than the
// row says, fails the trace.
TEST(MessageTraces, MissingAndMisplacedMessagesFail) {
  QueueScope queue;
  Recorder recorder;
  HWND w = createTestWindow();
  recorder.watch(w, "w");
  recorder.only({WM_SIZE, WM_MOVE});
  WinSetWindowPos(w, 0, 0, 0, 30, 30, SWP_SIZE);
  pump();
  EXPECT_NONFATAL_FAILURE(EXPECT_TRACE(recorder, {{"w", WM_SIZE}, {"w", WM_MOVE}}), "message trace differs");
  EXPECT_NONFATAL_FAILURE(EXPECT_TRACE(recorder, {{"w", WM_SIZE, Expect::kAny, Expect::kAny, -1, From::Own}}),
                          "message trace differs");
  EXPECT_NONFATAL_FAILURE(
      EXPECT_TRACE(recorder, {{"w", WM_MOVE, Expect::kAny, Expect::kAny, -1, From::Any, Presence::Optional}}),
      "message trace differs");
  WinDestroyWindow(w);
}

TEST(Windows, DestroyedHandlesStayStaleAndAreNeverReused) {
  QueueScope queue;
  HWND first = createTestWindow();
  ASSERT_TRUE(WinIsWindow(0, first));
  WinDestroyWindow(first);
  EXPECT_FALSE(WinIsWindow(0, first));
  for (int i = 0; i < 50; ++i) {
    HWND again = createTestWindow();
    EXPECT_NE(again, first);
    WinDestroyWindow(again);
  }
  EXPECT_FALSE(WinSetWindowText(first, "x"));
  EXPECT_EQ(WinQueryWindowPtr(first, QWL_USER), nullptr);
  EXPECT_FALSE(WinPostMsg(first, kAsk, nullptr, nullptr));
}

TEST(Windows, DestroyTellsTheWindowBeforeItsChildrenAndTakesThemAlong) {
  QueueScope queue;
  HWND parent = createTestWindow(HWND_DESKTOP);
  HWND child = createTestWindow(parent, parent);
  HWND grandchild = createTestWindow(child, child);
  Recorder recorder;
  recorder.watch(parent, "parent");
  recorder.watch(child, "child");
  recorder.watch(grandchild, "grandchild");
  recorder.only({WM_DESTROY});
  WinDestroyWindow(parent);
  EXPECT_TRACE(recorder, {{"parent", WM_DESTROY}, {"child", WM_DESTROY}, {"grandchild", WM_DESTROY}});
  EXPECT_FALSE(WinIsWindow(0, child));
  EXPECT_FALSE(WinIsWindow(0, grandchild));
}

TEST(Windows, WordsIdsAndTreeQueries) {
  QueueScope queue;
  HWND parent = createTestWindow(HWND_DESKTOP);
  HWND a = WinCreateWindow(parent, "TestWindow", "a", 0, 0, 0, 1, 1, parent, HWND_TOP, 10, nullptr, nullptr);
  HWND b = WinCreateWindow(parent, "TestWindow", "b", 0, 0, 0, 1, 1, parent, HWND_TOP, 11, nullptr, nullptr);
  EXPECT_EQ(WinWindowFromID(parent, 11), b);
  EXPECT_EQ(WinQueryWindowUShort(a, QWS_ID), 10);
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), parent);
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER), parent);
  int x = 5;
  EXPECT_TRUE(WinSetWindowPtr(a, QWL_USER, &x));
  EXPECT_EQ(WinQueryWindowPtr(a, QWL_USER), &x);
  EXPECT_TRUE(WinSetWindowUShort(a, QWS_ID, 12));
  EXPECT_EQ(WinWindowFromID(parent, 12), a);
  char text[8];
  EXPECT_EQ(WinQueryWindowText(b, sizeof text, text), 1);
  EXPECT_STREQ(text, "b");
  WinDestroyWindow(parent);
}

TEST(Windows, UnusedKeysTravelUpTheOwnerChain) {
  QueueScope queue;
  HWND top = createTestWindow(HWND_DESKTOP);
  HWND middle = createTestWindow(top, top);
  HWND inner = createTestWindow(middle, middle);
  Recorder recorder;
  recorder.watch(top, "top");
  recorder.watch(middle, "middle");
  recorder.watch(inner, "inner");
  recorder.only({WM_CHAR});
  WinSendMsg(inner, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_F2));
  EXPECT_TRACE(recorder, {{"inner", WM_CHAR}, {"middle", WM_CHAR}, {"top", WM_CHAR}});
  WinDestroyWindow(top);
}

TEST(Windows, MinimizeMaximizeAndRestoreKeepTheRestoreRectangle) {
  QueueScope queue;
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 0, 0};
  HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "F", 0, 100, 75, 460, 640, 0, HWND_TOP, 1, &fcd, nullptr);
  ASSERT_TRUE(frame);
  SWP swp;
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  WinQueryWindowPos(frame, &swp);
  EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
  EXPECT_NE(swp.cx, 460);
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
  WinQueryWindowPos(frame, &swp);
  EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
  EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
  WinQueryWindowPos(frame, &swp);
  EXPECT_FALSE(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE));
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{100, 75, 460, 640}));
  WinDestroyWindow(frame);
}

TEST(Windows, SetWindowPosSendsAdjustThenChangedThenSize) {
  QueueScope queue;
  HWND w = createTestWindow(HWND_DESKTOP);
  Recorder recorder;
  recorder.watch(w, "w");
  recorder.only({WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
  WinSetWindowPos(w, 0, 5, 6, 30, 40, SWP_MOVE | SWP_SIZE);
  EXPECT_TRACE(recorder, {{"w", WM_ADJUSTWINDOWPOS},
                          {"w", WM_WINDOWPOSCHANGED},
                          {"w", WM_SIZE, MAKEULONG(10, 10), MAKEULONG(30, 40)},
                          {"w", WM_MOVE}});
  WinDestroyWindow(w);
}

MRESULT minTrackProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static PFNWP frame = nullptr;
  if (!frame) frame = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (msg == WM_QUERYTRACKINFO) {
    MRESULT r = frame(hwnd, msg, mp1, mp2);
    auto* info = static_cast<TRACKINFO*>(mp2);
    info->ptlMinTrackSize = POINTL{300, 200};
    return r;
  }
  return frame(hwnd, msg, mp1, mp2);
}

TEST(Windows, AUserResizeHonoursTheMinimumTrackingSize) {
  QueueScope queue;
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SIZEBORDER, 0, 0};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "F", WS_VISIBLE, 10, 10, 400, 400, 0, HWND_TOP, 1,
                               &fcd, nullptr);
  PFNWP old = WinSubclassWindow(frame, minTrackProc);
  WinSetWindowPtr(frame, QWL_USER, reinterpret_cast<PVOID>(old));
  ASSERT_TRUE(pm::inputMoveSize(frame, 20, 30, 100, 50));
  pump();
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{20, 30, 300, 200}));
  WinDestroyWindow(frame);
}

TEST(Windows, PresentationParametersInheritAlongTheOwnerChain) {
  QueueScope queue;
  HWND owner = createTestWindow(HWND_DESKTOP);
  HWND child = createTestWindow(owner, owner);
  ULONG red = 0xCC0000;
  ASSERT_TRUE(WinSetPresParam(owner, PP_FOREGROUNDCOLOR, sizeof red, &red));
  ULONG got = 0, found = 0;
  EXPECT_EQ(WinQueryPresParam(child, PP_FOREGROUNDCOLOR, 0, &found, sizeof got, &got, 0), 4u);
  EXPECT_EQ(got, red);
  EXPECT_EQ(found, PP_FOREGROUNDCOLOR);
  EXPECT_EQ(WinQueryPresParam(child, PP_FOREGROUNDCOLOR, 0, &found, sizeof got, &got, QPF_NOINHERIT), 0u);
  const char font[] = "8.Helv";
  WinSetPresParam(child, PP_FONTNAMESIZE, sizeof font, font);
  char buffer[16] = {};
  EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer, buffer, QPF_NOINHERIT),
            sizeof font);
  EXPECT_STREQ(buffer, "8.Helv");
  EXPECT_TRUE(WinRemovePresParam(child, PP_FONTNAMESIZE));
  EXPECT_FALSE(WinRemovePresParam(child, PP_FONTNAMESIZE));
  WinDestroyWindow(owner);
}

TEST(Windows, TheWindowListKeepsEntriesUntilTheyAreRemoved) {
  QueueScope queue;
  HWND w = createTestWindow(HWND_DESKTOP);
  SWCNTRL sw{};
  sw.hwnd = w;
  sw.uchVisibility = SWL_VISIBLE;
  sw.fbJump = SWL_JUMPABLE;
  std::snprintf(sw.szSwtitle, sizeof sw.szSwtitle, "Quillet");
  HSWITCH h = WinAddSwitchEntry(&sw);
  ASSERT_TRUE(h);
  EXPECT_EQ(WinQuerySwitchHandle(w, 0), h);
  EXPECT_EQ(WinRemoveSwitchEntry(h), 0u);
  EXPECT_EQ(WinQuerySwitchHandle(w, 0), 0u);
  WinAddSwitchEntry(&sw);
  WinDestroyWindow(w);
  EXPECT_EQ(WinQuerySwitchHandle(w, 0), 0u);
}

}  // namespace
