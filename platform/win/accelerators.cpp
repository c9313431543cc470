// Accelerator tables: keys a frame turns into commands before the window
// with the focus sees them.
#include "platform/win/accelerators.h"

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "platform/pm_controls.h"
#include "platform/pm_resources.h"
#include "platform/pm_win.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

// The tables made, by handle. Its own lock: a table is read while the
// window tree's lock is not held.
struct Tables {
  std::mutex mutex;
  std::map<HACCEL, std::vector<ACCEL>> byHandle;
  HACCEL next = 1;
};

Tables& tables() {
  static Tables t;
  return t;
}

HACCEL addTable(std::vector<ACCEL> keys) {
  Tables& t = tables();
  std::lock_guard<std::mutex> lock(t.mutex);
  HACCEL h = t.next++;
  t.byHandle.emplace(h, std::move(keys));
  return h;
}

bool keysOf(HACCEL h, std::vector<ACCEL>* keys) {
  Tables& t = tables();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byHandle.find(h);
  if (it == t.byHandle.end()) return false;
  *keys = it->second;
  return true;
}

USHORT lower(USHORT c) { return c < 0x80 ? static_cast<USHORT>(std::tolower(c)) : c; }

// The character of a key with Ctrl: the letter, also when it came as
// its control character.
USHORT characterOf(USHORT fs, USHORT ch) {
  if ((fs & KC_CTRL) && ch >= 1 && ch <= 26) return static_cast<USHORT>('a' + ch - 1);
  return lower(ch);
}

bool matches(const ACCEL& a, USHORT fs, USHORT ch, USHORT vk) {
  USHORT held =
      ((fs & KC_SHIFT) ? AF_SHIFT : 0) | ((fs & KC_CTRL) ? AF_CONTROL : 0) | ((fs & KC_ALT) ? AF_ALT : 0);
  if ((a.fs & (AF_SHIFT | AF_CONTROL | AF_ALT)) != held) return false;
  if (a.fs & AF_VIRTUALKEY) return (fs & KC_VIRTUALKEY) && vk == a.key;
  if (a.fs & AF_CHAR) return (fs & KC_CHAR) && ch && characterOf(fs, ch) == lower(a.key);
  return false;
}

// A control of the frame (or of its client) with the id, which cannot be
// used now: disabled or hidden. Under the lock.
bool controlRefuses(HWND frame, ULONG id) {
  std::vector<HWND> pending{frame};
  for (int depth = 0; depth < 3 && !pending.empty(); ++depth) {
    std::vector<HWND> next;
    for (HWND parent : pending) {
      Window* p = findWindow(parent);
      if (!p) continue;
      for (HWND c : p->children) {
        Window* w = findWindow(c);
        if (!w) continue;
        if (w->id == id && w->cls && w->cls->kind == WindowKind::Button)
          return (w->style & WS_DISABLED) || !(w->style & WS_VISIBLE);
        next.push_back(c);
      }
    }
    pending = std::move(next);
  }
  return false;
}

// An item of the frame's menu with the id that cannot be chosen now: it,
// or a pulldown that holds it, is disabled.
bool menuItemDisabled(HWND frame, USHORT id) {
  HWND menu = WinWindowFromID(frame, FID_MENU);
  if (!menu) return false;
  MENUITEM item{};
  if (!WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item))) return false;
  return !WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(id, TRUE), nullptr);
}

}  // namespace

// The frame's own table tries the key; else the frame that holds it.
MRESULT translateInFrame(HWND frame, MPARAM mp1, MPARAM mp2) {
  HACCEL table;
  HWND parent;
  {
    TreeLock lock;
    Window* w = findWindow(frame);
    if (!w) return MRFROMLONG(FALSE);
    table = w->accelTable;
    parent = w->parent;
  }
  if (table && WinTranslateAccel(0, frame, table, static_cast<PQMSG>(mp1))) return MRFROMLONG(TRUE);
  if (parent && parent != HWND_DESKTOP) return WinSendMsg(parent, WM_TRANSLATEACCEL, mp1, mp2);
  return MRFROMLONG(FALSE);
}

void translateAccelerator(PQMSG qmsg) {
  if (!qmsg || qmsg->msg != WM_CHAR || !qmsg->hwnd) return;
  if (SHORT1FROMMP(qmsg->mp1) & KC_KEYUP) return;
  WinSendMsg(qmsg->hwnd, WM_TRANSLATEACCEL, MPFROMP(qmsg), nullptr);
}

void loadFrameAccelTable(HWND frame, ULONG id) {
  HACCEL table = WinLoadAccelTable(0, 0, id);
  if (!table) return;
  TreeLock lock;
  Window* w = findWindow(frame);
  if (!w) return;
  w->accelTable = table;
  w->ownsAccelTable = true;
}

void forgetOwnAccelTableLocked(Window& w) {
  if (!w.ownsAccelTable || !w.accelTable) return;
  Tables& t = tables();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.byHandle.erase(w.accelTable);
  w.accelTable = 0;
}

}  // namespace pm::detail

using namespace pm::detail;

HACCEL WinLoadAccelTable(HAB /*hab*/, HMODULE /*hmod*/, ULONG idAccelTable) {
  const pm::AccelTableTemplate* t = pm::findAccelTable(idAccelTable);
  if (!t) return 0;
  std::vector<ACCEL> keys;
  for (const pm::AccelTemplate& k : t->keys) keys.push_back(ACCEL{k.fs, k.key, k.cmd});
  return addTable(std::move(keys));
}

HACCEL WinCreateAccelTable(HAB /*hab*/, const ACCELTABLE* table) {
  if (!table) return 0;
  std::vector<ACCEL> keys(table->aaccel, table->aaccel + table->cAccel);
  return addTable(std::move(keys));
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
  {
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (!t.byHandle.erase(haccel)) return FALSE;
  }
  TreeLock lock;
  for (HWND top : desktopWindow().children)
    if (Window* w = findWindow(top); w && w->accelTable == haccel) w->accelTable = 0;
  return TRUE;
}

BOOL WinSetAccelTable(HAB /*hab*/, HACCEL haccel, HWND hwndFrame) {
  TreeLock lock;
  Window* w = findWindow(hwndFrame);
  if (!w || !w->cls || w->cls->kind != pm::WindowKind::Frame) return FALSE;
  forgetOwnAccelTableLocked(*w);
  w->accelTable = haccel;
  w->ownsAccelTable = false;
  return TRUE;
}

HACCEL WinQueryAccelTable(HAB /*hab*/, HWND hwndFrame) {
  TreeLock lock;
  Window* w = findWindow(hwndFrame);
  return w ? w->accelTable : 0;
}

BOOL WinTranslateAccel(HAB /*hab*/, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
  if (!pqmsg || pqmsg->msg != WM_CHAR) return FALSE;
  std::vector<ACCEL> keys;
  if (!keysOf(haccel, &keys)) return FALSE;
  USHORT fs = SHORT1FROMMP(pqmsg->mp1);
  if (fs & KC_KEYUP) return FALSE;
  USHORT ch = SHORT1FROMMP(pqmsg->mp2);
  USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(pqmsg->mp2) : 0;
  for (const ACCEL& a : keys) {
    if (!matches(a, fs, ch, vk)) continue;
    if (menuItemDisabled(hwnd, a.cmd)) return FALSE;
    {
      TreeLock lock;
      if (controlRefuses(hwnd, a.cmd)) return FALSE;
    }
    pqmsg->hwnd = hwnd;
    pqmsg->msg = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (a.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
    pqmsg->mp1 = MPFROMSHORT(a.cmd);
    pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return TRUE;
  }
  return FALSE;
}
