// Private to the layer: the window table, queues, threads and the lock.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/driver.h"
#include "platform/display/view.h"
#include "platform/pm_win.h"

namespace pm::detail {

// ------------------------------------------------------------------ lock
// One lock guards the window tree, the queues, the threads' wait states
// and the semaphores. It is held briefly and never while a window
// procedure, a hook or the driver runs, nor across a blocking wait other
// than the condition variables below.
std::mutex& treeMutex();
bool treeLockHeld();

// Releases and takes back a TreeLock's guard around a call.
void releaseTree(std::unique_lock<std::mutex>& guard);
void reacquireTree(std::unique_lock<std::mutex>& guard);

class TreeLock {
 public:
  TreeLock();
  ~TreeLock();
  TreeLock(const TreeLock&) = delete;
  TreeLock& operator=(const TreeLock&) = delete;
  std::unique_lock<std::mutex>& guard() { return guard_; }
  void unlock() { releaseTree(guard_); }
  void lock() { reacquireTree(guard_); }

 private:
  std::unique_lock<std::mutex> guard_;
};

// Aborts with a message when the calling thread holds the lock.
void assertUnlocked(const char* where);

// Misuse from outside: a named message in the debug log (stderr when
// QUILLET_DEBUG is set), and the caller fails cleanly.
void debugLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------- threads
struct MessageQueue;

// Every thread that enters the layer has one; threads that called
// WinInitialize or were started by pm::beginThread are "tracked": the
// program is idle when every tracked thread waits and nothing is pending.
struct ThreadInfo {
  TID tid = 0;
  std::thread::id id;
  bool tracked = false;
  bool blocked = false;    // waiting in the layer
  HAB hab = 0;
  MessageQueue* queue = nullptr;
  std::condition_variable cv;
  int sendDepth = 0;       // inside WinSendMsg processing a sent message
  bool runsMain = false;   // runs the program's main (stays tracked)
};

// The calling thread's record (created on first use).
ThreadInfo& currentThread();
// Marks a thread tracked (counts for idleness) or not. Under the lock.
void setTracked(ThreadInfo& thread, bool tracked);
// Waits on the thread's condition variable as "blocked" until woken.
// Under the lock (guard held).
void blockedWait(ThreadInfo& thread, std::unique_lock<std::mutex>& guard);
bool blockedWaitUntil(ThreadInfo& thread, std::unique_lock<std::mutex>& guard,
                      std::chrono::steady_clock::time_point deadline);
// Makes a waiting thread runnable. Under the lock.
void wake(ThreadInfo& thread);
// Counts how many tracked threads are running; the idle condition variable
// is notified whenever it might have become true. Under the lock.
bool idleLocked();
std::condition_variable& idleCv();
// Bumped on every change of the window tree or of a queue, so a waiter can
// tell that something happened.
uint64_t activityCount();
void noteActivityLocked();

// ---------------------------------------------------------------- queues
struct SentMessage {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  MRESULT result = nullptr;
  bool done = false;
  ThreadInfo* sender = nullptr;
};

struct MessageQueue {
  ThreadInfo* thread = nullptr;
  HMQ handle = 0;
  std::deque<SentMessage*> sent;
  std::deque<QMSG> posted;
  bool cancelShutdown = false;
  int modalDepth = 0;  // nested modal loops running on this queue
};

// True when a message waits for the thread. Under the lock.
bool hasPendingLocked(const MessageQueue& queue);
bool anyPendingLocked();
// Runs one waiting sent message; the lock is released around the call.
bool processOneSent(MessageQueue& queue, std::unique_lock<std::mutex>& guard);
// Appends to the system input queue: for the window, or (hwnd 0) for the
// window that has the focus when the message is taken. Under the lock.
bool postInputLocked(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The focus moved: the input waiting for the focus may go elsewhere now.
void inputTargetChangedLocked();

// --------------------------------------------------------------- windows
// The state of a built-in control, held in the window's own slot. The
// owner thread changes it under the lock and reads it freely; any other
// thread reads it under the lock.
struct ControlData {
  virtual ~ControlData() = default;
  // Fills the control's part of a view. Under the lock.
  virtual void fillView(WindowView& view) const = 0;
};

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWindowData = 0;
  WindowKind kind = WindowKind::Other;
};

struct Window {
  HWND hwnd = 0;                     // its own handle
  const WindowClass* cls = nullptr;
  PFNWP proc = nullptr;              // current procedure (subclassed or not)
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;        // front (top of the z-order) first
  ULONG id = 0;
  ULONG style = 0;
  std::string text;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  bool minimized = false;
  bool maximized = false;
  SWP restore{};                     // the rectangle to restore to
  bool updateEnabled = true;
  std::vector<uintptr_t> words;      // QWL_USER, then the class's words
  std::map<ULONG, std::vector<BYTE>> presParams;
  ThreadInfo* thread = nullptr;      // the owner thread (has a queue)
  std::shared_ptr<ControlData> control;
  ULONG dialogId = 0;                // template id of a dialog window
  bool isDialog = false;
  bool destroying = false;
  ULONG frameFlags = 0;
  HWND defaultButton = 0;            // dialogs: the button with default emphasis
  HWND lastFocus = 0;                // frames: the focus to give back on activation
};

// The window behind a handle, nullptr for a stale one. Under the lock;
// never keep the pointer across an unlock.
Window* findWindow(HWND hwnd);
Window& desktopWindow();
// The windows created by a thread, children before their parents.
std::vector<HWND> windowsOfThread(const ThreadInfo* thread);
const WindowClass* findClass(const char* name);
void registerBuiltinClass(const char* name, PFNWP proc, ULONG cbWindowData, WindowKind kind);
void ensureBuiltinClasses();

// The top-level window (child of the desktop) that holds the window.
HWND topLevelOf(HWND hwnd);  // under the lock
// True when the window and its parents up to the desktop are visible.
bool isShowingLocked(HWND hwnd);
// True when the window, its parents and (for the top level) no modal
// window stand in the way of a person's input.
bool acceptsInputLocked(HWND hwnd, std::string* why);

// The help key (WM_HELP) reached the frame or dialog: the help instance
// associated with its top-level window, or with the nearest one up the
// owner chain, shows the panel its help table gives for that window (the
// contents when it gives none). False when no instance is associated.
bool showHelpForWindow(HWND hwnd);

// The focus window and the active top-level window. Under the lock.
HWND focusLocked();
HWND activeLocked();

// Calls the window's procedure on the calling thread (which must own the
// window); 0 for a stale handle.
MRESULT callWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The state of a control of type T, or an empty pointer.
template <typename T>
std::shared_ptr<T> controlData(HWND hwnd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return nullptr;
  return std::dynamic_pointer_cast<T>(w->control);
}
void setControlData(HWND hwnd, std::shared_ptr<ControlData> data);

// Tells the driver (after the lock is released) that a window changed.
void notifyChanged(HWND hwnd, uint32_t changes);

// ---------------------------------------------------- internal messages
// Sent or posted by the layer itself; never seen by the program unless it
// subclasses a control, and then passed on.
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x0E00;    // mp1: const char* text
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x0E01;  // mp1: std::string* text
inline constexpr ULONG WM_FORMATFRAME = 0x0E02;
inline constexpr ULONG WM_UPDATEFRAME = 0x0E03;
inline constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0E04;
inline constexpr ULONG WM_FOCUSCHANGE = 0x0E05;
inline constexpr ULONG WM_PMI_CLICK = 0x0E10;          // a person clicked the control
inline constexpr ULONG WM_PMI_SELECTITEM = 0x0E11;     // mp1: index
inline constexpr ULONG WM_PMI_ENTERITEM = 0x0E12;      // mp1: index
inline constexpr ULONG WM_PMI_COMBOSELECT = 0x0E13;    // mp1: index
inline constexpr ULONG WM_PMI_SPINTO = 0x0E14;         // mp1: value
inline constexpr ULONG WM_PMI_EDITSEL = 0x0E15;        // mp1: anchor, mp2: cursor
inline constexpr ULONG WM_PMI_MENUITEM = 0x0E16;       // mp1: id
inline constexpr ULONG WM_PMI_DISMISSMENU = 0x0E17;
inline constexpr ULONG WM_PMI_MOVESIZE = 0x0E18;       // mp1: RECTL* (heap, freed by the frame)
inline constexpr ULONG WM_PMI_FOCUS = 0x0E19;
inline constexpr ULONG WM_PMI_PRESPARAM = 0x0E1A;      // mp1: id, mp2: std::vector<BYTE>* (heap)
inline constexpr ULONG WM_PMI_DROPFILES = 0x0E1B;      // mp1: std::vector<std::string>* (heap)
inline constexpr ULONG WM_PMI_DRAGOVER = 0x0E1C;       // mp1: target, mp2: request number
inline constexpr ULONG WM_PMI_DRAGDROP = 0x0E1D;       // mp1: target
inline constexpr ULONG WM_PMI_DRAGOUTSIDE = 0x0E1E;
inline constexpr ULONG WM_PMI_DRAGCANCEL = 0x0E1F;

// ---------------------------------------------------------- dialogs
// Dialog units to pixels with the driver's font.
LONG dluToPixelsX(LONG dlu);
LONG dluToPixelsY(LONG dlu);

// The button that Enter presses in a dialog (the default), 0 when none.
HWND dialogDefaultButton(HWND dlg);
// A dialog made at run time (not from a template) joins the dialog manager;
// its initial focus is given when WinProcessDlg shows it.
void registerRuntimeDialog(HWND dlg);
void setDialogInitialFocus(HWND dlg, HWND focus);
// True when the focus lies in the top-level window.
bool focusIsIn(HWND top);
// A dialog that is destroyed leaves the dialog manager. Under the lock.
void forgetDialogLocked(HWND hwnd);
// True while the dialog runs in WinProcessDlg. Under the lock.
bool isModalLocked(HWND hwnd);

}  // namespace pm::detail
