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
    if (h == leaving || !takesKeyboardLocked(w) || !w->cls || w->cls->kind != WindowKind::Frame)
      continue;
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

void handOnKeyboard(HWND leaving, HWND owner) {
  HWND next;
  {
    TreeLock lock;
    next = nextActiveLocked(leaving, owner);
  }
  if (next) WinSetActiveWindow(HWND_DESKTOP, next);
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

BOOL WinSetFocus(HWND /*desktop*/, HWND hwnd) {
  assertUnlocked("WinSetFocus");
  HWND oldFocus, oldActive, newActive;
  {
    TreeLock lock;
    if (hwnd == HWND_DESKTOP) hwnd = 0;
    if (hwnd && !findWindow(hwnd)) return FALSE;
    oldFocus = findWindow(focusWindow) ? focusWindow : 0;
    oldActive = findWindow(activeWindow) ? activeWindow : 0;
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

HWND WinQueryFocus(HWND /*desktop*/) {
  TreeLock lock;
  return focusLocked();
}

BOOL WinSetActiveWindow(HWND /*desktop*/, HWND hwnd) {
  HWND target = 0;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    HWND top = topLevelOf(hwnd);
    Window* t = findWindow(top);
    if (!t) return FALSE;
    // Back to where the focus was in that window, if it is still there.
    target = top;
    for (Window* f = findWindow(t->lastFocus); f; f = findWindow(f->parent)) {
      if (f->hwnd == top) {
        target = t->lastFocus;
        break;
      }
      if (f->hwnd == HWND_DESKTOP) break;
    }
  }
  return WinSetFocus(HWND_DESKTOP, target);
}

HWND WinQueryActiveWindow(HWND /*desktop*/) {
  TreeLock lock;
  return activeLocked();
}

namespace pm {

HWND queryFocusWindow() { return WinQueryFocus(HWND_DESKTOP); }
HWND queryActiveWindow() { return WinQueryActiveWindow(HWND_DESKTOP); }

}  // namespace pm
