// A person's input, posted into the queue of the window's thread.
#include "platform/display/input.h"

#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/message_queue.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm {

using namespace detail;

namespace detail {
void setPointerPosLocked(POINTL pos);
}

namespace {

bool refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// Checks that a person could reach the window now; under the lock.
bool reachable(HWND hwnd, std::string* why) { return acceptsInputLocked(hwnd, why); }

bool postTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, std::string* why) {
  TreeLock lock;
  if (!reachable(hwnd, why)) return false;
  if (!postInputLocked(hwnd, msg, mp1, mp2)) return refuse(why, "the window has no queue");
  return true;
}

WindowKind kindLocked(HWND hwnd) {
  Window* w = findWindow(hwnd);
  return (w && w->cls) ? w->cls->kind : WindowKind::Other;
}

// The pointer is over (x, y) of the window: remember it in desktop
// coordinates for WinQueryPointerPos. Under the lock.
void movePointerLocked(HWND hwnd, LONG x, LONG y) {
  POINTL p{x, y};
  for (Window* w = findWindow(hwnd); w && w->hwnd != HWND_DESKTOP; w = findWindow(w->parent)) {
    p.x += w->x;
    p.y += w->y;
  }
  setPointerPosLocked(p);
}

// Keys without a target go to whatever has the focus when they are taken.
bool postChar(HWND target, USHORT fs, char32_t ch, USHORT vk, UCHAR scan, std::string* why) {
  TreeLock lock;
  if (target && !reachable(target, why)) return false;
  return postInputLocked(target, WM_CHAR, MPFROMSH2CH(static_cast<SHORT>(fs), 1, scan), mpFromKey(ch, vk));
}

// A key down and up to the target (0: the focus). Under the lock.
void postKeyLocked(HWND target, USHORT fs, char32_t ch, USHORT vk) {
  postInputLocked(target, WM_CHAR, MPFROMSH2CH(static_cast<SHORT>(fs), 1, 0), mpFromKey(ch, vk));
  postInputLocked(target, WM_CHAR, MPFROMSH2CH(static_cast<SHORT>(fs | KC_KEYUP | KC_PREVDOWN), 1, 0),
                  mpFromKey(ch, vk));
}

}  // namespace

bool inputRawChar(HWND target, KeyChar ch, VirtualKey vk, KeyFlags fs, UCHAR scan, std::string* why) {
  return postChar(target, static_cast<USHORT>(fs), static_cast<char32_t>(ch), static_cast<USHORT>(vk), scan,
                  why);
}

bool inputKey(HWND target, KeyChar keyCh, VirtualKey keyVk, KeyFlags keyFs, std::string* why) {
  char32_t ch = static_cast<char32_t>(keyCh);
  USHORT vk = static_cast<USHORT>(keyVk);
  USHORT flags = static_cast<USHORT>(keyFs);
  if (ch) flags |= KC_CHAR;
  if (vk) flags |= KC_VIRTUALKEY;
  TreeLock lock;
  if (target && !reachable(target, why)) return false;
  if (!target && !focusLocked()) return refuse(why, "no window has the focus");
  postKeyLocked(target, flags, ch, vk);
  return true;
}

bool inputText(HWND target, const std::string& text, std::string* why) {
  if (!isValidUtf8(text)) return refuse(why, "the text is not UTF-8");
  TreeLock lock;
  if (target) {
    if (!reachable(target, why)) return false;
    if (focusLocked() != target) postInputLocked(target, WM_PMI_FOCUS, nullptr, nullptr);
  } else if (!focusLocked()) {
    return refuse(why, "no window has the focus");
  }
  // The text goes to the focus: the target has it once its focus request
  // has been taken.
  for (size_t at = 0, length = 0; at < text.size(); at += length) {
    char32_t ch = decodeChar(text, at, TextEncoding::Utf8, &length);
    USHORT vk = 0;
    if (ch == '\n') {
      ch = 13;
      vk = VK_NEWLINE;
    } else if (ch == '\t') {
      vk = VK_TAB;
    } else if (ch == ' ') {
      vk = VK_SPACE;
    }
    postKeyLocked(0, static_cast<USHORT>(KC_CHAR | (vk ? KC_VIRTUALKEY : 0)), ch, vk);
  }
  return true;
}

bool inputDropText(HWND target, const std::string& text, std::string* why) {
  if (!isValidUtf8(text)) return refuse(why, "the text is not UTF-8");
  TreeLock lock;
  if (!reachable(target, why)) return false;
  WindowKind kind = kindLocked(target);
  if (kind != WindowKind::Mle && kind != WindowKind::EntryField && kind != WindowKind::ComboBox)
    return refuse(why, "the window takes no text");
  auto* held = new std::string(text);
  if (!postInputLocked(target, WM_PMI_DROPTEXT, held, nullptr)) {
    delete held;
    return refuse(why, "the window has no queue");
  }
  return true;
}

bool inputClick(HWND control, std::string* why) {
  return postTo(control, WM_PMI_CLICK, nullptr, nullptr, why);
}

bool inputFocus(HWND control, std::string* why) {
  return postTo(control, WM_PMI_FOCUS, nullptr, nullptr, why);
}

bool inputSelectItem(HWND list, int index, std::string* why) {
  return postTo(list, WM_PMI_SELECTITEM, MPFROMLONG(static_cast<ULONG>(index)), nullptr, why);
}

bool inputEnterItem(HWND list, int index, std::string* why) {
  return postTo(list, WM_PMI_ENTERITEM, MPFROMLONG(static_cast<ULONG>(index)), nullptr, why);
}

bool inputComboSelect(HWND combo, int index, std::string* why) {
  return postTo(combo, WM_PMI_COMBOSELECT, MPFROMLONG(static_cast<ULONG>(index)), nullptr, why);
}

bool inputSpinTo(HWND spin, LONG value, std::string* why) {
  return postTo(spin, WM_PMI_SPINTO, MPFROMLONG(static_cast<ULONG>(value)), nullptr, why);
}

bool inputEditSelection(HWND edit, LONG anchor, LONG cursor, std::string* why) {
  return postTo(edit, WM_PMI_EDITSEL, MPFROMLONG(static_cast<ULONG>(anchor)),
                MPFROMLONG(static_cast<ULONG>(cursor)), why);
}

bool inputMenuItem(HWND menu, USHORT id, std::string* why) {
  return postTo(menu, WM_PMI_MENUITEM, MPFROMSHORT(id), nullptr, why);
}

bool inputDismissMenu(HWND menu, std::string* why) {
  return postTo(menu, WM_PMI_DISMISSMENU, nullptr, nullptr, why);
}

bool inputSysCommand(HWND frame, USHORT command, std::string* why) {
  TreeLock lock;
  if (!reachable(frame, why)) return false;
  Window* f = findWindow(frame);
  if (kindLocked(frame) != WindowKind::Frame) return refuse(why, "the window is not a frame");
  auto control = [&](ULONG id) -> Window* {
    for (HWND c : f->children)
      if (Window* w = findWindow(c); w && w->id == id) return w;
    return nullptr;
  };
  if (command == SC_CLOSE) {
    Window* sys = control(FID_SYSMENU);
    if (!sys) return refuse(why, "the frame has no system menu");
    if (sys->style & WS_DISABLED) return refuse(why, "the system menu is disabled");
  } else if (command == SC_MINIMIZE || command == SC_MAXIMIZE) {
    Window* minmax = control(FID_MINMAX);
    ULONG need = command == SC_MINIMIZE ? FCF_MINBUTTON : FCF_MAXBUTTON;
    if (!minmax || !(f->frameFlags & need)) return refuse(why, "the frame has no such button");
    if (minmax->style & WS_DISABLED) return refuse(why, "the frame's buttons are disabled");
  }
  return postInputLocked(frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

bool inputMoveSize(HWND frame, LONG x, LONG y, LONG cx, LONG cy, std::string* why) {
  TreeLock lock;
  // The window manager moves and sizes a frame whatever holds it (a modal
  // window over it, a disabled frame): the layer keeps where it is.
  Window* w = findWindow(frame);
  if (!w || w->destroying) return refuse(why, "the window does not exist");
  if (!isShowingLocked(frame)) return refuse(why, "the window is not showing");
  auto* rect = new RECTL{x, y, x + cx, y + cy};
  if (!postInputLocked(frame, WM_PMI_MOVESIZE, rect, nullptr)) {
    delete rect;
    return refuse(why, "the window has no queue");
  }
  return true;
}

bool inputMouseMove(HWND hwnd, LONG x, LONG y, std::string* why) {
  TreeLock lock;
  if (!findWindow(hwnd)) return refuse(why, "the window does not exist");
  movePointerLocked(hwnd, x, y);
  // The pointer moves over disabled windows too.
  return postInputLocked(hwnd, WM_MOUSEMOVE, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)),
                         nullptr);
}

bool inputContextMenu(HWND hwnd, LONG x, LONG y, MenuFrom from, std::string* why) {
  bool fromKeyboard = from == MenuFrom::Keyboard;
  TreeLock lock;
  if (!reachable(hwnd, why)) return false;
  movePointerLocked(hwnd, x, y);
  return postInputLocked(hwnd, WM_CONTEXTMENU, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)),
                         MPFROM2SHORT(fromKeyboard ? FALSE : TRUE, 0));
}

bool inputBeginDrag(HWND hwnd, LONG x, LONG y, std::string* why) {
  TreeLock lock;
  if (!reachable(hwnd, why)) return false;
  movePointerLocked(hwnd, x, y);
  return postInputLocked(hwnd, WM_BEGINDRAG, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)),
                         MPFROM2SHORT(TRUE, 0));
}

bool inputPresParam(HWND hwnd, ULONG id, const std::vector<BYTE>& value, std::string* why) {
  TreeLock lock;
  if (!reachable(hwnd, why)) return false;
  auto* copy = new std::vector<BYTE>(value);
  if (!postInputLocked(hwnd, WM_PMI_PRESPARAM, MPFROMLONG(id), copy)) {
    delete copy;
    return refuse(why, "the window has no queue");
  }
  return true;
}

bool inputDropFiles(HWND target, const std::vector<std::string>& paths, std::string* why) {
  TreeLock lock;
  if (!reachable(target, why)) return false;
  auto* copy = new std::vector<std::string>(paths);
  if (!postInputLocked(target, WM_PMI_DROPFILES, copy, nullptr)) {
    delete copy;
    return refuse(why, "the window has no queue");
  }
  return true;
}

}  // namespace pm
