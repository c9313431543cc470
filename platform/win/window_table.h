// Private to the layer: the window record, window classes, and the table
// that maps handles to windows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/display/view.h"
#include "platform/pm_win.h"
#include "platform/win/tree_lock.h"

namespace pm::detail {

struct ThreadInfo;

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

// A dialog's part in the dialog manager: its modal loop and its result.
struct DialogState {
  bool dismissed = false;
  ULONG result = DID_ERROR;
  HWND initialFocus = 0;
  bool running = false;  // inside WinProcessDlg
  HWND holds = 0;        // the owner's top-level window its modal loop holds disabled
};

struct Window {
  HWND hwnd = 0;  // its own handle
  const WindowClass* cls = nullptr;
  PFNWP proc = nullptr;  // current procedure (subclassed or not)
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;  // front (top of the z-order) first
  ULONG id = 0;
  ULONG style = 0;
  std::string text;
  LONG x = 0, y = 0, cx = 0, cy = 0;
  bool minimized = false;
  bool maximized = false;
  SWP restore{};  // the rectangle to restore to
  bool updateEnabled = true;
  std::vector<uintptr_t> words;  // QWL_USER, then the class's words
  std::map<ULONG, std::vector<BYTE>> presParams;
  ThreadInfo* thread = nullptr;  // the owner thread (has a queue)
  std::shared_ptr<ControlData> control;
  ULONG dialogId = 0;  // template id of a dialog window
  bool isDialog = false;
  std::optional<DialogState> dialog;  // dialogs in the dialog manager
  bool destroying = false;
  ULONG frameFlags = 0;
  HWND defaultButton = 0;                      // dialogs: the button with default emphasis
  HWND lastFocus = 0;                          // frames: the focus to give back on activation
  uint64_t activatedAt = 0;                    // top-level windows: when last made active (a count)
  TextEncoding encoding = TextEncoding::Utf8;  // of its texts (see pm::setWindowEncoding)
  LHANDLE accelTable = 0;                      // frames: the accelerator table (WinSetAccelTable)
  bool ownsAccelTable = false;                 // it loaded the table itself, which goes with it
  std::string accessibleName;                  // what a screen reader calls it, UTF-8 ("" for its text)
  HWND label = 0;                              // the static text that names it, 0 for none
  int modalHolds = 0;                          // top level: modal loops that hold it disabled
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

// The encoding of the window's texts; UTF-8 for a stale handle. The
// first under the lock, the second takes it.
TextEncoding encodingOfLocked(HWND hwnd);
TextEncoding encodingOf(HWND hwnd);

// The top-level window (child of the desktop) that holds the window.
HWND topLevelOf(HWND hwnd);  // under the lock
// True when the window and its parents up to the desktop are visible.
bool isShowingLocked(HWND hwnd);
// True when the window, its parents and (for the top level) no modal
// window stand in the way of a person's input.
bool acceptsInputLocked(HWND hwnd, std::string* why);

// The focus window and the active top-level window. Under the lock.
HWND focusLocked();
HWND activeLocked();
// A top-level window that had the keyboard went away (destroyed, hidden or
// its modal loop ended): activates the window that takes it next, its
// owner's top-level window when that takes input, else the frame used
// last that does. Nothing when no window can.
void handOnKeyboard(HWND leaving, HWND owner);
// Activates `next` (at the control that had the focus there) in place of
// `leaving`: only while `leaving` or no window is the active one, so that
// a window that took the keyboard meanwhile (a box another thread shows)
// keeps it. False when it was left so.
bool activateInPlaceOf(HWND next, HWND leaving);
// Hands the keyboard on from a top-level window that was just hidden, if
// it was the active one; a modal dialog does so when its loop ends.
void handOnKeyboardFromHidden(HWND hwnd);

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

// Tells the driver (after the lock is released) that a window changed:
// `changes` holds pm::Change bits.
void notifyChanged(HWND hwnd, uint32_t changes);

// While one lives, this thread runs a default window or dialog procedure
// (for the messages tests trace, see pm::inDefaultProcedure).
class DefaultProcedureScope {
 public:
  DefaultProcedureScope();
  ~DefaultProcedureScope();
  DefaultProcedureScope(const DefaultProcedureScope&) = delete;
  DefaultProcedureScope& operator=(const DefaultProcedureScope&) = delete;
};

}  // namespace pm::detail
