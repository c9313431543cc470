// Creating and destroying windows, the tree, window words, text, state,
// and the default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/display/driver.h"
#include "platform/display/view.h"
#include "platform/drag/drag_internal.h"
#include "platform/pm_win.h"
#include "platform/win/accelerators.h"
#include "platform/win/dialog.h"
#include "platform/win/internal_messages.h"
#include "platform/win/message_queue.h"
#include "platform/win/switch_list.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

Window* newWindowLocked();
void freeWindowLocked(HWND hwnd);
void dropFocusInLocked(HWND hwnd);

namespace {

// Parses a PRESPARAMS block into the window's parameters. Under the lock.
void applyPresParamsBlock(Window& w, const PRESPARAMS* block) {
  if (!block || block->cb == 0) return;
  const BYTE* p = reinterpret_cast<const BYTE*>(block->aparam);
  const BYTE* end = p + block->cb;
  while (p + 2 * sizeof(ULONG) <= end) {
    ULONG id, cb;
    std::memcpy(&id, p, sizeof id);
    std::memcpy(&cb, p + sizeof id, sizeof cb);
    p += 2 * sizeof(ULONG);
    if (p + cb > end) break;
    w.presParams[id] = std::vector<BYTE>(p, p + cb);
    p += cb;
  }
}

void insertChildLocked(Window& parent, HWND child, HWND behind) {
  auto& c = parent.children;
  if (behind == HWND_BOTTOM) {
    c.push_back(child);
    return;
  }
  auto it = std::find(c.begin(), c.end(), behind);
  if (behind != HWND_TOP && it != c.end())
    c.insert(it + 1, child);
  else
    c.insert(c.begin(), child);
}

void removeChildLocked(HWND parentHwnd, HWND child) {
  if (Window* parent = findWindow(parentHwnd)) {
    auto& c = parent->children;
    c.erase(std::remove(c.begin(), c.end(), child), c.end());
  }
}

struct DestroyOnOwnerThread {
  static constexpr ULONG kMessage = 0x0E30;
};

}  // namespace

}  // namespace pm::detail

using namespace pm::detail;

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND behind, ULONG id, PVOID ctlData, PVOID presParams) {
  assertUnlocked("WinCreateWindow");
  HWND hwnd;
  CREATESTRUCT cs{};
  {
    TreeLock lock;
    ensureBuiltinClasses();
    ThreadInfo& self = currentThread();
    if (!self.queue) {
      debugLog("WinCreateWindow: the thread has no message queue");
      return 0;
    }
    Window* p = findWindow(parent ? parent : HWND_DESKTOP);
    if (!p) {
      debugLog("WinCreateWindow: stale parent %#lx", static_cast<unsigned long>(parent));
      return 0;
    }
    const WindowClass* cls = findClass(className);
    if (!cls) {
      debugLog("WinCreateWindow: unknown class %s", className ? className : "(null)");
      return 0;
    }
    Window* w = newWindowLocked();
    if (!w) return 0;
    hwnd = w->hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    w->parent = p->hwnd;
    w->owner = (owner && findWindow(owner)) ? owner : 0;
    w->id = id;
    w->style = style;
    w->text = text ? text : "";
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    w->restore = SWP{0, cy, cx, y, x, 0, hwnd, 0, 0};
    w->words.assign(2 + cls->cbWindowData / sizeof(ULONG), 0);
    w->thread = &self;
    applyPresParamsBlock(*w, static_cast<const PRESPARAMS*>(presParams));
    insertChildLocked(*p, hwnd, behind ? behind : HWND_TOP);
    noteActivityLocked();
    cs = CREATESTRUCT{presParams, ctlData, id,    behind, w->owner,  cy,     cx,
                      y,          x,       style, text,   className, p->hwnd};
  }
  if (callWindowProc(hwnd, WM_CREATE, ctlData, &cs)) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  notifyChanged(hwnd, pm::kCreated);
  return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) {
  assertUnlocked("WinDestroyWindow");
  std::vector<HWND> children;
  HWND parent, owner;
  bool wasActive;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return FALSE;
    if (w->destroying) return TRUE;
    if (w->thread != &currentThread()) {
      // Only the owner thread runs the window's procedures.
      lock.unlock();
      return WinSendMsg(hwnd, DestroyOnOwnerThread::kMessage, nullptr, nullptr) ? TRUE : FALSE;
    }
    w->destroying = true;
    owner = w->owner;
    wasActive = w->parent == HWND_DESKTOP && activeLocked() == hwnd;
    dropFocusInLocked(hwnd);
  }
  callWindowProc(hwnd, WM_DESTROY, nullptr, nullptr);
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w) return TRUE;
    children = w->children;
  }
  for (HWND child : children) WinDestroyWindow(child);
  std::shared_ptr<ControlData> control;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w) return TRUE;
    parent = w->parent;
    control = std::move(w->control);
    removeChildLocked(parent, hwnd);
    removeSwitchEntriesOfLocked(hwnd);
    forgetDialogLocked(hwnd);
    forgetOwnAccelTableLocked(*w);
    freeWindowLocked(hwnd);
    noteActivityLocked();
  }
  control.reset();
  notifyChanged(hwnd, pm::kDestroyed);
  if (parent) notifyChanged(parent, pm::kContent);
  if (wasActive) {
    bool taken;
    {
      TreeLock lock;
      taken = activeLocked() || focusLocked();
    }
    if (!taken) handOnKeyboard(hwnd, owner);
  }
  return TRUE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w || !proc || hwnd == HWND_DESKTOP) return nullptr;
  PFNWP old = w->proc;
  w->proc = proc;
  return old;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return 0;
  auto sibling = [&](int step) -> HWND {
    Window* p = findWindow(w->parent);
    if (!p) return 0;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), hwnd);
    if (it == c.end()) return 0;
    long i = (it - c.begin()) + step;
    return (i >= 0 && i < static_cast<long>(c.size())) ? c[i] : 0;
  };
  switch (cmd) {
    case QW_PARENT:
      return w->parent;
    case QW_OWNER:
      return findWindow(w->owner) ? w->owner : 0;
    case QW_FRAMEOWNER: {
      Window* o = findWindow(w->owner);
      while (o && o->parent != HWND_DESKTOP && o->cls && o->cls->kind != pm::WindowKind::Frame)
        o = findWindow(o->parent);
      return o ? o->hwnd : 0;
    }
    case QW_TOP:
      return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM:
      return w->children.empty() ? 0 : w->children.back();
    case QW_NEXT:
    case QW_NEXTTOP:
      return sibling(+1);
    case QW_PREV:
    case QW_PREVTOP:
      return sibling(-1);
    default:
      return 0;
  }
}

BOOL WinSetParent(HWND hwnd, HWND newParent, BOOL /*redraw*/) {
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    Window* p = findWindow(newParent ? newParent : HWND_DESKTOP);
    if (!w || !p || hwnd == HWND_DESKTOP) return FALSE;
    for (Window* a = p; a; a = findWindow(a->parent))
      if (a->hwnd == hwnd) return FALSE;  // would make a loop
    removeChildLocked(w->parent, hwnd);
    w->parent = p->hwnd;
    insertChildLocked(*p, hwnd, HWND_TOP);
  }
  notifyChanged(hwnd, pm::kPosition);
  return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND newOwner) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w || hwnd == HWND_DESKTOP) return FALSE;
  w->owner = (newOwner && newOwner != HWND_DESKTOP && findWindow(newOwner)) ? newOwner : 0;
  return TRUE;
}

BOOL WinIsChild(HWND hwnd, HWND parent) {
  TreeLock lock;
  for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent)) {
    if (w->parent == parent) return TRUE;
    if (w->hwnd == HWND_DESKTOP) break;
  }
  return FALSE;
}

HWND WinWindowFromID(HWND parent, ULONG id) {
  TreeLock lock;
  Window* p = findWindow(parent);
  if (!p) return 0;
  for (HWND c : p->children)
    if (Window* w = findWindow(c); w && w->id == id && !w->destroying) return c;
  return 0;
}

HENUM WinBeginEnumWindows(HWND parent) { return new HENUM_{parent, 0}; }

HWND WinGetNextWindow(HENUM henum) {
  if (!henum) return 0;
  TreeLock lock;
  Window* p = findWindow(henum->parent);
  if (!p || henum->next >= p->children.size()) return 0;
  return p->children[henum->next++];
}

BOOL WinEndEnumWindows(HENUM henum) {
  delete henum;
  return TRUE;
}

// ------------------------------------------------------------ window words

namespace {

uintptr_t* wordSlot(Window& w, LONG index) {
  if (index < 0) return nullptr;
  size_t i = static_cast<size_t>(index) / sizeof(ULONG);
  return i < w.words.size() ? &w.words[i] : nullptr;
}

}  // namespace

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return nullptr;
  if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
  uintptr_t* slot = wordSlot(*w, index);
  return slot ? reinterpret_cast<PVOID>(*slot) : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return FALSE;
  if (index == QWP_PFNWP) {
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  uintptr_t* slot = wordSlot(*w, index);
  if (!slot) return FALSE;
  *slot = reinterpret_cast<uintptr_t>(p);
  return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return 0;
  switch (index) {
    case QWL_ID:
      return w->id;
    case QWL_STYLE:
      return w->style;
    case QWL_HMQ:
      return (w->thread && w->thread->queue) ? static_cast<ULONG>(w->thread->queue->handle) : 0;
    default: {
      uintptr_t* slot = wordSlot(*w, index);
      return slot ? static_cast<ULONG>(*slot) : 0;
    }
  }
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
  uint32_t changes = 0;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (index == QWL_ID) {
      w->id = value;
    } else if (index == QWL_STYLE) {
      w->style = value;
      changes = pm::kState | pm::kVisibility | pm::kEnabled;
    } else {
      uintptr_t* slot = wordSlot(*w, index);
      if (!slot) return FALSE;
      *slot = value;
    }
  }
  if (changes) notifyChanged(hwnd, changes);
  return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  if (index == QWS_ID) return static_cast<USHORT>(WinQueryWindowULong(hwnd, QWL_ID));
  return static_cast<USHORT>(WinQueryWindowULong(hwnd, index));
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT value) {
  return WinSetWindowULong(hwnd, index == QWS_ID ? QWL_ID : index, value);
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG data, ULONG mask) {
  ULONG old = WinQueryWindowULong(hwnd, index);
  return WinSetWindowULong(hwnd, index, (old & ~mask) | (data & mask));
}

// -------------------------------------------------------------------- text

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
  if (!WinIsWindow(0, hwnd)) return FALSE;
  return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(text ? text : ""), nullptr) ? TRUE : FALSE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cch, PCH buffer) {
  if (buffer && cch > 0) buffer[0] = 0;
  std::string text;
  if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &text, nullptr)) return 0;
  if (!buffer || cch <= 0) return 0;
  // A short buffer takes whole characters only.
  LONG n = static_cast<LONG>(pm::fitPrefix(text, static_cast<size_t>(cch - 1), encodingOf(hwnd)));
  text.copy(buffer, static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  std::string text;
  if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &text, nullptr)) return 0;
  return static_cast<LONG>(text.size());
}

BOOL WinSetDlgItemText(HWND dlg, ULONG id, PCSZ text) {
  return WinSetWindowText(WinWindowFromID(dlg, id), text);
}

ULONG WinQueryDlgItemText(HWND dlg, ULONG id, LONG cch, PSZ buffer) {
  return static_cast<ULONG>(WinQueryWindowText(WinWindowFromID(dlg, id), cch, buffer));
}

LONG WinQueryDlgItemTextLength(HWND dlg, ULONG id) {
  return WinQueryWindowTextLength(WinWindowFromID(dlg, id));
}

BOOL WinSetDlgItemShort(HWND dlg, ULONG id, USHORT value, BOOL isSigned) {
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<SHORT>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return WinSetDlgItemText(dlg, id, text);
}

BOOL WinQueryDlgItemShort(HWND dlg, ULONG id, PSHORT result, BOOL isSigned) {
  char text[32];
  if (!result) return FALSE;
  WinQueryDlgItemText(dlg, id, sizeof text, text);
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end) return FALSE;
  if (isSigned ? (v < -32768 || v > 32767) : (v < 0 || v > 65535)) return FALSE;
  *result = static_cast<SHORT>(v);
  return TRUE;
}

MRESULT WinSendDlgItemMsg(HWND dlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND control = WinWindowFromID(dlg, id);
  return control ? WinSendMsg(control, msg, mp1, mp2) : nullptr;
}

// ------------------------------------------------------------------- state

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || hwnd == HWND_DESKTOP) return FALSE;
    bool disabled = (w->style & WS_DISABLED) != 0;
    if (disabled == !enable) return TRUE;
    if (enable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(enable ? TRUE : FALSE), nullptr);
  notifyChanged(hwnd, pm::kEnabled);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL WinEnableControl(HWND dlg, ULONG id, BOOL enable) {
  return WinEnableWindow(WinWindowFromID(dlg, id), enable);
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || hwnd == HWND_DESKTOP) return FALSE;
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible == (show != FALSE)) return TRUE;
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~WS_VISIBLE;
  }
  WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(show ? TRUE : FALSE), nullptr);
  notifyChanged(hwnd, pm::kVisibility);
  if (!show) handOnKeyboardFromHidden(hwnd);
  return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
  TreeLock lock;
  return isShowingLocked(hwnd) ? TRUE : FALSE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable) {
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    w->updateEnabled = enable != FALSE;
  }
  notifyChanged(hwnd, pm::kUpdate);
  return TRUE;
}

BOOL WinIsWindowUpdateEnabled(HWND hwnd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  return (w && w->updateEnabled) ? TRUE : FALSE;
}

BOOL WinInvalidateRect(HWND hwnd, PRECTL /*rect*/, BOOL /*includeChildren*/) {
  if (!WinIsWindow(0, hwnd)) return FALSE;
  notifyChanged(hwnd, pm::kContent);
  return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) { return WinIsWindow(0, hwnd); }

// -------------------------------------------------- default window procedure

namespace {

MRESULT passToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner || owner == HWND_DESKTOP) return nullptr;
  return WinSendMsg(owner, msg, mp1, mp2);
}

MRESULT handleWindowPosChanged(HWND hwnd, MPARAM mp1) {
  const SWP* swp = static_cast<const SWP*>(mp1);
  if (!swp) return nullptr;
  const SWP& now = swp[0];
  const SWP& old = swp[1];
  if ((now.fl & SWP_SIZE) && (now.cx != old.cx || now.cy != old.cy))
    WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(old.cx), static_cast<USHORT>(old.cy)),
               MPFROM2SHORT(static_cast<USHORT>(now.cx), static_cast<USHORT>(now.cy)));
  if ((now.fl & SWP_MOVE) && (now.x != old.x || now.y != old.y)) WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
  return nullptr;
}

}  // namespace

namespace {

thread_local int defaultProcedures = 0;  // default procedures running on this thread

}  // namespace

pm::detail::DefaultProcedureScope::DefaultProcedureScope() { ++defaultProcedures; }
pm::detail::DefaultProcedureScope::~DefaultProcedureScope() { --defaultProcedures; }

bool pm::inDefaultProcedure() { return defaultProcedures > 0; }

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::detail::DefaultProcedureScope scope;
  switch (msg) {
    case WM_SETWINDOWPARAMS: {
      {
        TreeLock lock;
        Window* w = findWindow(hwnd);
        if (!w) return nullptr;
        w->text = mp1 ? static_cast<const char*>(mp1) : "";
      }
      notifyChanged(hwnd, pm::kText);
      return MRFROMLONG(TRUE);
    }
    case WM_QUERYWINDOWPARAMS: {
      TreeLock lock;
      Window* w = findWindow(hwnd);
      if (!w || !mp1) return nullptr;
      *static_cast<std::string*>(mp1) = w->text;
      return MRFROMLONG(TRUE);
    }
    case DestroyOnOwnerThread::kMessage:
      return MRFROMLONG(WinDestroyWindow(hwnd));
    case WM_WINDOWPOSCHANGED:
      return handleWindowPosChanged(hwnd, mp1);
    case WM_CHAR:
    case WM_HELP:
      return passToOwner(hwnd, msg, mp1, mp2);
    case WM_TRANSLATEACCEL: {
      HWND parent = WinQueryWindow(hwnd, QW_PARENT);
      if (!parent || parent == HWND_DESKTOP) return MRFROMLONG(FALSE);
      return WinSendMsg(parent, msg, mp1, mp2);
    }
    case WM_CLOSE:
      WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
      return nullptr;
    case WM_MOUSEMOVE:
      WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return MRFROMLONG(TRUE);
    case WM_QUERYDLGCODE:
      return nullptr;
    case WM_PMI_FOCUS:
      WinSetFocus(HWND_DESKTOP, hwnd);
      return nullptr;
    case WM_PMI_PRESPARAM: {
      std::unique_ptr<std::vector<BYTE>> value(static_cast<std::vector<BYTE>*>(mp2));
      if (value) WinSetPresParam(hwnd, LONGFROMMP(mp1), static_cast<ULONG>(value->size()), value->data());
      return nullptr;
    }
    case WM_PMI_DROPFILES:
      return dropFilesFromOutside(hwnd, mp1);
    default:
      return nullptr;
  }
}
