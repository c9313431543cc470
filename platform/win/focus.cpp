// The focus window and the active top-level window.
#include "platform/display/driver.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {
HWND focusWindow = 0;      // under the lock
HWND activeWindow = 0;     // under the lock
uint64_t activations = 0;  // under the lock

// A top-level window that can take the keyboard: shown, not minimized,
// enabled, and on a thread that keeps its queue. Under the lock.
bool takesKeyboardLocked(const Window* w) {
  return w && w->parent == HWND_DESKTOP && !w->destroying && (w->style & WS_VISIBLE) &&
         !(w->style & WS_DISABLED) && !w->minimized && w->thread && w->thread->queue &&
         !w->thread->queue->closing;
}

// The window that gets the keyboard when `leaving` goes away. Under the lock.
HWND nextActiveLocked(HWND leaving, HWND owner) {
  if (owner && owner != HWND_DESKTOP && findWindow(owner)) {
    HWND top = topLevelOf(owner);
    if (top != leaving && takesKeyboardLocked(findWindow(top))) return top;
  }
  // The frame used last; of those never used, the one in front.
  HWND next = 0;
  uint64_t nextAt = 0;
  for (HWND h : desktopWindow().children) {
    Window* w = findWindow(h);
    if (h == leaving || !takesKeyboardLocked(w) || !w->cls || w->cls->kind != WindowKind::Frame) continue;
    if (!next || w->activatedAt > nextAt) {
      next = h;
      nextAt = w->activatedAt;
    }
  }
  return next;
}
}  // namespace

// Forgets the focus when it lies in a window that is going away. Under the lock.
void dropFocusInLocked(HWND hwnd) {
  // Climbs from the focus through its parents, so destroying an ancestor of the focus clears it
  // too. The parent links must still be in the table at this point.
  for (Window* w = findWindow(focusWindow); w; w = findWindow(w->parent)) {
    if (w->hwnd == hwnd) {
      focusWindow = 0;
      break;
    }
    if (w->hwnd == HWND_DESKTOP) break;
  }
  if (activeWindow == hwnd) activeWindow = 0;
}

HWND focusLocked() { return findWindow(focusWindow) ? focusWindow : 0; }
HWND activeLocked() { return findWindow(activeWindow) ? activeWindow : 0; }

namespace {
BOOL setFocus(HWND hwnd, HWND onlyFrom);
HWND activationTarget(HWND hwnd);
}  // namespace

void handOnKeyboard(HWND leaving, HWND owner) {
  HWND next;
  {
    TreeLock lock;
    next = nextActiveLocked(leaving, owner);
  }
  if (next) activateInPlaceOf(next, leaving);
}

bool activateInPlaceOf(HWND next, HWND leaving) {
  HWND target = activationTarget(next);
  return target && setFocus(target, leaving);
}

void handOnKeyboardFromHidden(HWND hwnd) {
  HWND owner;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || w->parent != HWND_DESKTOP || (w->style & WS_VISIBLE) || activeLocked() != hwnd ||
        isModalLocked(hwnd))
      return;
    owner = w->owner;
  }
  handOnKeyboard(hwnd, owner);
}

}  // namespace pm::detail

using namespace pm::detail;

namespace pm::detail {
namespace {

// Moves the focus to hwnd (0: none). With `onlyFrom`, only while the
// active window is that one or there is none; FALSE otherwise.
BOOL setFocus(HWND hwnd, HWND onlyFrom) {
  assertUnlocked("WinSetFocus");
  HWND oldFocus, oldActive, newActive;
  {
    TreeLock lock;
    if (hwnd == HWND_DESKTOP) hwnd = 0;
    if (hwnd && !findWindow(hwnd)) return FALSE;
    oldFocus = findWindow(focusWindow) ? focusWindow : 0;
    oldActive = findWindow(activeWindow) ? activeWindow : 0;
    if (onlyFrom && oldActive && oldActive != onlyFrom) return FALSE;
    if (hwnd == oldFocus) return TRUE;
    focusWindow = hwnd;
    newActive = hwnd ? topLevelOf(hwnd) : oldActive;
    activeWindow = newActive;
    if (Window* top = findWindow(newActive)) {
      top->lastFocus = hwnd;
      if (newActive != oldActive) top->activatedAt = ++activations;
    }
    inputTargetChangedLocked();
    noteActivityLocked();
  }
  if (oldActive != newActive && oldActive)
    WinSendMsg(oldActive, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(newActive));
  if (oldFocus) {
    WinSendMsg(oldFocus, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
    notifyChanged(oldFocus, pm::kFocus);
  }
  if (oldActive != newActive && newActive)
    WinSendMsg(newActive, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(oldActive));
  if (hwnd) {
    WinSendMsg(hwnd, WM_SETFOCUS, MPFROMHWND(oldFocus), MPFROMSHORT(TRUE));
    notifyChanged(hwnd, pm::kFocus);
  }
  if (oldActive != newActive) {
    if (oldActive) notifyChanged(oldActive, pm::kActive);
    if (newActive) notifyChanged(newActive, pm::kActive);
  }
  return TRUE;
}

// Where activating hwnd's top-level window puts the focus: back where it
// was in that window, if it is still there, else the window itself. 0 for
// no window.
HWND activationTarget(HWND hwnd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return 0;
  HWND top = topLevelOf(hwnd);
  Window* t = findWindow(top);
  if (!t) return 0;
  for (Window* f = findWindow(t->lastFocus); f; f = findWindow(f->parent)) {
    if (f->hwnd == top) return t->lastFocus;
    if (f->hwnd == HWND_DESKTOP) break;
  }
  return top;
}

}  // namespace
}  // namespace pm::detail

BOOL WinSetFocus(HWND /*desktop*/, HWND hwnd) { return setFocus(hwnd, 0); }

HWND WinQueryFocus(HWND /*desktop*/) {
  TreeLock lock;
  return focusLocked();
}

BOOL WinSetActiveWindow(HWND /*desktop*/, HWND hwnd) {
  HWND target = activationTarget(hwnd);
  return target ? WinSetFocus(HWND_DESKTOP, target) : FALSE;
}

HWND WinQueryActiveWindow(HWND /*desktop*/) {
  TreeLock lock;
  return activeLocked();
}

namespace pm {

HWND queryFocusWindow() { return WinQueryFocus(HWND_DESKTOP); }
HWND queryActiveWindow() { return WinQueryActiveWindow(HWND_DESKTOP); }

}  // namespace pm
