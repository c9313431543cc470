// Mouse pointers: the system's shapes, the program's pointer resources,
// the current pointer and its position.
#include "platform/display/driver.h"
#include "platform/pm_resources.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {
constexpr HPOINTER kResourceBase = 0x10000;
HPOINTER currentPointer = SPTR_ARROW;  // under the lock
POINTL pointerPos{0, 0};               // under the lock
}  // namespace

void setPointerPosLocked(POINTL pos) { pointerPos = pos; }

}  // namespace pm::detail

using namespace pm::detail;

HPOINTER WinQuerySysPointer(HWND /*desktop*/, LONG id, BOOL /*copy*/) {
  return (id >= SPTR_ARROW && id <= SPTR_ILLEGAL) ? static_cast<HPOINTER>(id) : 0;
}

BOOL WinSetPointer(HWND /*desktop*/, HPOINTER pointer) {
  {
    TreeLock lock;
    if (currentPointer == pointer) return TRUE;
    currentPointer = pointer;
  }
  notifyChanged(HWND_DESKTOP, pm::kPointer);
  return TRUE;
}

HPOINTER WinQueryPointer(HWND /*desktop*/) {
  TreeLock lock;
  return currentPointer;
}

HPOINTER WinLoadPointer(HWND /*desktop*/, HMODULE /*module*/, ULONG id) {
  return pm::findPointer(id) ? kResourceBase + id : 0;
}

BOOL WinDestroyPointer(HPOINTER pointer) { return pointer ? TRUE : FALSE; }

BOOL WinQueryPointerPos(HWND /*desktop*/, PPOINTL point) {
  if (!point) return FALSE;
  TreeLock lock;
  *point = pointerPos;
  return TRUE;
}

namespace pm {

HPOINTER queryPointer() { return WinQueryPointer(HWND_DESKTOP); }

std::string pointerShape(HPOINTER pointer) {
  switch (pointer) {
    case SPTR_ARROW:
      return "arrow";
    case SPTR_TEXT:
      return "text";
    case SPTR_WAIT:
      return "wait";
    case SPTR_SIZE:
      return "size";
    case SPTR_MOVE:
      return "move";
    case SPTR_ILLEGAL:
      return "illegal";
    default:
      break;
  }
  if (pointer > kResourceBase)
    if (const PointerTemplate* p = findPointer(static_cast<ULONG>(pointer - kResourceBase)))
      return p->shape ? p->shape : "arrow";
  return "arrow";
}

}  // namespace pm
