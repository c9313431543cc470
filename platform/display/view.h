// Reading the layer's windows: what a display driver draws and what the
// scripted user checks. Every call takes the layer's lock briefly and
// returns a copy; callable from any thread.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/pm_types.h"
#include "platform/pm_win.h"

namespace pm {

enum class WindowKind {
  Desktop,
  Object,
  Frame,
  TitleBar,
  SysMenu,
  MinMax,
  Menu,
  Button,
  Static,
  EntryField,
  ListBox,
  ComboBox,
  SpinButton,
  Mle,
  ScrollBar,
  Other,  // a window class of the program
};

struct MenuItemView {
  USHORT id = 0;
  std::string text;  // with "~" before the mnemonic
  USHORT attribute = 0;
  bool separator = false;
  std::vector<MenuItemView> submenu;
};

struct PresParamView {
  ULONG id;
  std::vector<BYTE> value;
};

struct WindowView {
  HWND hwnd = 0;
  HWND parent = 0;
  HWND owner = 0;
  WindowKind kind = WindowKind::Other;
  std::string className;
  ULONG id = 0;
  ULONG style = 0;
  std::string text;                            // window text (title, label, field text)
  TextEncoding encoding = TextEncoding::Utf8;  // of text, editText and menu items
  LONG x = 0, y = 0, cx = 0, cy = 0;           // relative to the parent, bottom-left origin
  bool visible = false;                        // WS_VISIBLE of the window itself
  bool enabled = true;                         // not WS_DISABLED
  bool updateEnabled = true;                   // drawing switched on
  bool destroying = false;                     // being destroyed: its children are going
  ULONG dialogId = 0;                          // the template id of a dialog window, 0 otherwise
  std::vector<PresParamView> presParams;       // the window's own parameters
  std::string accessibleName;                  // what a screen reader calls it (UTF-8), "" for its text
  HWND label = 0;                              // the static text that names it, 0 for none

  // Frames.
  ULONG frameFlags = 0;
  bool minimized = false;
  bool maximized = false;
  bool modal = false;  // runs in a modal loop now
  bool messageBox = false;
  ULONG messageBoxStyle = 0;
  std::string messageBoxText;

  // List boxes and combination boxes.
  std::vector<std::string> items;
  std::vector<TextEncoding> itemEncodings;  // each item's, in the order of items
  std::vector<int> selected;                // selected positions, ascending
  int topIndex = 0;
  bool listShowing = false;       // a combination box's list is dropped down
  std::vector<int> folderLevels;  // a tree of folders: each item's level; else empty

  // Entry fields, combination boxes' fields and MLEs. MLE text holds "\n"
  // for a line break; positions count a line break as one.
  std::string editText;
  LONG anchor = 0;
  LONG cursor = 0;
  LONG textLimit = 0;
  bool readOnly = false;
  bool wordWrap = false;
  bool changed = false;
  LONG firstChar = 0;  // MLE: the first position shown at the top

  // Buttons.
  ULONG checkState = 0;
  bool isDefault = false;
  bool hilite = false;

  // Spin buttons.
  LONG value = 0;
  LONG lower = 0;
  LONG upper = 0;

  // Menus (menu bars and popups); a popup menu shows while popupVisible.
  std::vector<MenuItemView> menu;
  bool popupVisible = false;
  LONG popupX = 0;
  LONG popupY = 0;
};

// FALSE for a stale handle.
bool queryWindowView(HWND hwnd, WindowView* view);
// The view with its texts as a person reads them: the window text, the
// field or editor text, the items and the menu items in UTF-8, each
// converted from its encoding. Positions stay the layer's (bytes of the
// text held).
WindowView readableView(const WindowView& view);
// Children front first; the desktop's children are the top-level windows.
std::vector<HWND> queryChildren(HWND parent);
// Position of a window in desktop coordinates.
bool queryScreenRect(HWND hwnd, LONG* x, LONG* y, LONG* cx, LONG* cy);
HWND queryFocusWindow();
HWND queryActiveWindow();
HPOINTER queryPointer();
// The shape name of a pointer: "arrow", "wait", "text", ... or a pointer
// resource's shape.
std::string pointerShape(HPOINTER pointer);
// Window List entries: the window and its title.
struct SwitchEntryView {
  HWND hwnd;
  std::string title;
  bool visible;
};
std::vector<SwitchEntryView> querySwitchList();

// Waits until the program waits for a person: every thread the layer
// knows waits in the layer and no message is pending. False after the
// timeout. With `orUntil`, the wait also ends (true) once it answers true;
// it is asked under the layer's lock whenever something happened, so it
// must be quick and must not call the layer.
bool waitUntilIdle(std::chrono::milliseconds timeout);
bool waitUntilIdle(std::chrono::milliseconds timeout, const std::function<bool()>& orUntil);
bool isIdle();
// Bumped whenever something happens in the layer.
uint64_t activityCount();
// Wakes the waits above, to ask their `orUntil` again after something
// outside the layer changed.
void wakeIdleWaiters();

// The posted message WinDispatchMsg is dispatching on this thread (the
// innermost one), or nullptr, and a number that differs for every
// dispatch: lets a test tell posted messages from sent.
const ::QMSG* currentDispatchedMessage(uint64_t* serial = nullptr);
// True while a default window or dialog procedure runs on this thread: a
// message a window gets now was sent from there (tests trace it so).
bool inDefaultProcedure();

// Every message box shown in this run, oldest first; `answer` is 0 while
// the box is still open.
struct MessageBoxRecord {
  HWND hwnd;
  std::string title;
  std::string text;
  ULONG style;
  ULONG answer;
};
std::vector<MessageBoxRecord> messageBoxLog();

// The last answer a window of the program gave to DM_DRAGOVER, from a drag
// of the program or from files dragged in from another program: the
// window asked, and its answer (a DOR_* indicator and a DO_* operation).
// All zero before the first.
struct DragOverAnswer {
  HWND target = 0;
  USHORT indicator = 0;
  USHORT operation = 0;
};
DragOverAnswer lastDragOverAnswer();

}  // namespace pm
