// Window position, size, z-order, minimize/maximize/restore, and the
// coordinate services built on them.
#include <algorithm>

#include "platform/display/driver.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

// Turns position requests into new window records and answers questions about where windows are.
// WinSetWindowPos is the hub: the window first gets to adjust the request, then targetRectLocked
// and reorderLocked change the record under the lock, and the messages and the driver's notice go
// out after it is released. Positions are kept relative to the parent, so screen coordinates come
// from walking the parent chain in screenOrigin, which WinMapWindowPoints and queryScreenRect
// share. The desktop's size is taken from the display metrics.
constexpr LONG kIconSize = 40;

struct Rect {
  LONG x, y, cx, cy;
};

// The rectangle a min/max/restore request leads to, or the requested one.
// Updates the window's state. Under the lock.
Rect targetRectLocked(Window& w, SWP& swp) {
  // Starts from the present rectangle, so a request without SWP_MOVE or SWP_SIZE keeps that part.
  Rect r{w.x, w.y, w.cx, w.cy};
  if (swp.fl & SWP_MOVE) {
    r.x = swp.x;
    r.y = swp.y;
  }
  if (swp.fl & SWP_SIZE) {
    r.cx = swp.cx;
    r.cy = swp.cy;
  }
  // Saves only from the normal state, so minimizing a maximized window doesn't overwrite the
  // rectangle. A window at 10,20 sized 300x200 that is maximized, then minimized, then restored
  // comes back to 10,20 at 300x200.
  auto saveRestore = [&] {
    if (!w.minimized && !w.maximized) w.restore = SWP{0, w.cy, w.cx, w.y, w.x, 0, w.hwnd, 0, 0};
  };
  // The first match wins: minimize before maximize before restore. The icon sits at the corner of
  // the saved rectangle.
  if (swp.fl & SWP_MINIMIZE) {
    saveRestore();
    w.minimized = true;
    w.maximized = false;
    r = Rect{w.restore.x, w.restore.y, kIconSize, kIconSize};
  } else if (swp.fl & SWP_MAXIMIZE) {
    saveRestore();
    w.maximized = true;
    w.minimized = false;
    Window* parent = findWindow(w.parent);
    Metrics m = displayMetrics();
    // A child fills its parent, but a top-level window fills the screen, as does one whose parent
    // isn't found.
    LONG pcx = (parent && parent->hwnd != HWND_DESKTOP) ? parent->cx : m.screenWidth;
    LONG pcy = (parent && parent->hwnd != HWND_DESKTOP) ? parent->cy : m.screenHeight;
    r = Rect{0, 0, pcx, pcy};
  } else if (swp.fl & SWP_RESTORE) {
    // Restoring a window in its normal state changes nothing here; a move or size in the same
    // request still counts.
    if (w.minimized || w.maximized) {
      r = Rect{w.restore.x, w.restore.y, w.restore.cx, w.restore.cy};
      w.minimized = false;
      w.maximized = false;
    }
  } else if (w.minimized || w.maximized) {
    // A move or size of a minimized or maximized window changes the
    // rectangle it will be restored to.
    if (swp.fl & SWP_MOVE) {
      w.restore.x = swp.x;
      w.restore.y = swp.y;
    }
    if (swp.fl & SWP_SIZE) {
      w.restore.cx = swp.cx;
      w.restore.cy = swp.cy;
    }
    // The window itself stays as it is on the screen; the new values show when it is restored.
    r = Rect{w.x, w.y, w.cx, w.cy};
  }
  // A state change sets a whole rectangle, so the flags passed on in WM_WINDOWPOSCHANGED report
  // both a move and a size.
  if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) swp.fl |= SWP_MOVE | SWP_SIZE;
  return r;
}

// Moves the window among its siblings, whose list runs front to back. With A, B, C, putting A
// behind B first leaves B, C and then gives B, A, C. HWND_TOP, or a handle that isn't among the
// other siblings, puts it in front.
void reorderLocked(Window& w, HWND behind) {
  Window* parent = findWindow(w.parent);
  if (!parent) return;
  auto& c = parent->children;
  c.erase(std::remove(c.begin(), c.end(), w.hwnd), c.end());
  if (behind == HWND_BOTTOM) {
    c.push_back(w.hwnd);
    return;
  }
  auto it = std::find(c.begin(), c.end(), behind);
  if (behind != HWND_TOP && it != c.end())
    c.insert(it + 1, w.hwnd);
  else
    c.insert(c.begin(), w.hwnd);
}

}  // namespace

}  // namespace pm::detail

using namespace pm::detail;

// Must be called without the lock, as it sends messages. FALSE for a stale handle or the desktop,
// or when the window goes away during WM_ADJUSTWINDOWPOS.
BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  assertUnlocked("WinSetWindowPos");
  SWP swp{fl, cy, cx, y, x, behind, hwnd, 0, 0};
  {
    TreeLock lock;
    if (!findWindow(hwnd) || hwnd == HWND_DESKTOP) return FALSE;
  }
  // The window may change the request (its position, size or flags).
  if (!(fl & SWP_NOADJUST)) WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, &swp, nullptr);
  SWP change[2];
  uint32_t changes = 0;
  {
    TreeLock lock;
    // Looked up again because the lock was free while the message ran, and the window may have
    // been destroyed. From here on the flags in swp count, not fl, since the window may have
    // changed them.
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    SWP old{0, w->cy, w->cx, w->y, w->x, 0, hwnd, 0, 0};
    bool wasMin = w->minimized, wasMax = w->maximized;
    Rect r = targetRectLocked(*w, swp);
    w->x = r.x;
    w->y = r.y;
    // A negative size becomes 0, so a stored size is never below zero.
    w->cx = std::max<LONG>(0, r.cx);
    w->cy = std::max<LONG>(0, r.cy);
    if (swp.fl & SWP_SHOW) w->style |= WS_VISIBLE;
    if (swp.fl & SWP_HIDE) w->style &= ~WS_VISIBLE;
    if (swp.fl & SWP_ZORDER) reorderLocked(*w, swp.hwndInsertBehind);
    // The pair for WM_WINDOWPOSCHANGED: the new position first, the old one second, each marked
    // with its own minimized or maximized state.
    change[0] = SWP{swp.fl, w->cy, w->cx, w->y, w->x, swp.hwndInsertBehind, hwnd, 0, 0};
    if (w->minimized) change[0].fl |= SWP_MINIMIZE;
    if (w->maximized) change[0].fl |= SWP_MAXIMIZE;
    change[1] = old;
    if (wasMin) change[1].fl |= SWP_MINIMIZE;
    if (wasMax) change[1].fl |= SWP_MAXIMIZE;
    // A z-order request counts as a change even when the order comes out the same; a move to the
    // same rectangle does not.
    if (old.x != w->x || old.y != w->y || old.cx != w->cx || old.cy != w->cy || wasMin != w->minimized ||
        wasMax != w->maximized || (swp.fl & SWP_ZORDER))
      changes |= pm::kPosition;
    if (swp.fl & (SWP_SHOW | SWP_HIDE)) changes |= pm::kVisibility;
    noteActivityLocked();
  }
  if (swp.fl & (SWP_SHOW | SWP_HIDE))
    WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT((swp.fl & SWP_SHOW) ? TRUE : FALSE), nullptr);
  WinSendMsg(hwnd, WM_WINDOWPOSCHANGED, change, MPFROMLONG(0));
  if (changes) notifyChanged(hwnd, changes);
  // Comes after WS_VISIBLE is cleared and the messages are sent, so the keyboard leaves a window
  // already marked hidden.
  if (swp.fl & SWP_HIDE) handOnKeyboardFromHidden(hwnd);
  if (swp.fl & SWP_ACTIVATE) WinSetActiveWindow(HWND_DESKTOP, hwnd);
  return TRUE;
}

// The flags describe the present state (minimized, maximized, visible) rather than a request.
BOOL WinQueryWindowPos(HWND hwnd, PSWP swp) {
  if (!swp) return FALSE;
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return FALSE;
  if (hwnd == HWND_DESKTOP) {
    pm::Metrics m = pm::displayMetrics();
    *swp = SWP{0, m.screenHeight, m.screenWidth, 0, 0, 0, hwnd, 0, 0};
    return TRUE;
  }
  *swp = SWP{0, w->cy, w->cx, w->y, w->x, 0, hwnd, 0, 0};
  if (w->minimized) swp->fl |= SWP_MINIMIZE;
  if (w->maximized) swp->fl |= SWP_MAXIMIZE;
  if (w->style & WS_VISIBLE) swp->fl |= SWP_SHOW;
  return TRUE;
}

// A window in its normal state has no separate saved rectangle in use, so its present one is
// given.
BOOL WinQueryRestorePos(HWND hwnd, PSWP swp) {
  if (!swp) return FALSE;
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return FALSE;
  if (w->minimized || w->maximized) {
    *swp = w->restore;
    swp->hwnd = hwnd;
  } else {
    *swp = SWP{0, w->cy, w->cx, w->y, w->x, 0, hwnd, 0, 0};
  }
  return TRUE;
}

// The rectangle is in the window's own coordinates, so its origin is 0,0 and only the size varies.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL rect) {
  SWP swp;
  if (!rect || !WinQueryWindowPos(hwnd, &swp)) return FALSE;
  *rect = RECTL{0, 0, swp.cx, swp.cy};
  return TRUE;
}

namespace {

// The window's origin in desktop coordinates. Under the lock.
bool screenOrigin(HWND hwnd, LONG* x, LONG* y) {
  *x = 0;
  *y = 0;
  // Adds up positions on the way to the desktop: a child at 5,5 in a frame at 100,50 gives 105,55.
  // A chain that ends at HWND_OBJECT or at a stale parent has no place on the screen and fails.
  for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent)) {
    if (w->hwnd == HWND_DESKTOP) return true;
    if (w->hwnd == HWND_OBJECT) return false;
    *x += w->x;
    *y += w->y;
  }
  return false;
}

}  // namespace

// A handle of 0 stands for the desktop. Both origins are found under one lock and before any point
// changes, so a failure leaves the points as they were. From an origin of 105,55 to the desktop,
// the point 3,4 becomes 108,59.
BOOL WinMapWindowPoints(HWND from, HWND to, PPOINTL points, LONG count) {
  if (!points || count < 0) return FALSE;
  TreeLock lock;
  LONG fx, fy, tx, ty;
  if (!screenOrigin(from ? from : HWND_DESKTOP, &fx, &fy) || !screenOrigin(to ? to : HWND_DESKTOP, &tx, &ty))
    return FALSE;
  for (LONG i = 0; i < count; ++i) {
    points[i].x += fx - tx;
    points[i].y += fy - ty;
  }
  return TRUE;
}

// Suggests six tenths of the screen, cascading over eight steps before starting again. With a
// 1000x800 screen and a title bar of 20, the first is 600x480 at 50,280 and the second is at
// 70,260: right and down, since y grows upward.
BOOL WinQueryTaskSizePos(HAB /*hab*/, ULONG /*reserved*/, PSWP swp) {
  if (!swp) return FALSE;
  static int cascade = 0;
  pm::Metrics m = pm::displayMetrics();
  int step;
  {
    // The counter is shared by all threads, so the lock guards it.
    TreeLock lock;
    step = cascade++ % 8;
  }
  LONG offset = step * m.titleBarHeight;
  LONG cx = m.screenWidth * 6 / 10;
  LONG cy = m.screenHeight * 6 / 10;
  *swp = SWP{SWP_MOVE | SWP_SIZE,
             cy,
             cx,
             m.screenHeight - cy - m.screenHeight / 20 - offset,
             m.screenWidth / 20 + offset,
             HWND_TOP,
             0,
             0,
             0};
  return TRUE;
}

// An index not listed gives 0.
LONG WinQuerySysValue(HWND /*desktop*/, LONG index) {
  pm::Metrics m = pm::displayMetrics();
  switch (index) {
    case SV_CXSCREEN:
      return m.screenWidth;
    case SV_CYSCREEN:
      return m.screenHeight;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
      return m.scrollBarSize;
    case SV_CYTITLEBAR:
      return m.titleBarHeight;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER:
      return m.sizeBorder;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME:
      return m.dialogBorder;
    case SV_CYMENU:
      return m.menuHeight;
    case SV_CXBORDER:
    case SV_CYBORDER:
      return m.thinBorder;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON:
      return m.minMaxButton;
    case SV_CXPOINTER:
    case SV_CYPOINTER:
      return 32;
    default:
      return 0;
  }
}

namespace pm {

// Any of the four pointers may be null. They are written only on success.
bool queryScreenRect(HWND hwnd, LONG* x, LONG* y, LONG* cx, LONG* cy) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  LONG ox, oy;
  if (!w || !screenOrigin(hwnd, &ox, &oy)) return false;
  if (x) *x = ox;
  if (y) *y = oy;
  if (cx) *cx = w->cx;
  if (cy) *cy = w->cy;
  return true;
}

}  // namespace pm
