// Presentation parameters: fonts and colours a window carries.
#include <algorithm>
#include <cstring>

#include "platform/display/driver.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

using namespace pm::detail;

namespace {

// Every window below `hwnd` draws with what it inherits; tell the driver.
void notifyTree(HWND hwnd) {
  std::vector<HWND> pending{hwnd};
  while (!pending.empty()) {
    HWND h = pending.back();
    pending.pop_back();
    notifyChanged(h, pm::kPresParams);
    TreeLock lock;
    if (Window* w = findWindow(h)) pending.insert(pending.end(), w->children.begin(), w->children.end());
  }
}

}  // namespace

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cb, const void* value) {
  if (!value && cb) return FALSE;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || hwnd == HWND_DESKTOP) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(value);
    w->presParams[id] = std::vector<BYTE>(p, p + cb);
  }
  WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
  notifyTree(hwnd);
  return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG foundId, ULONG cbBuf, PVOID buffer,
                        ULONG options) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  int guard = 0;
  while (w && w->hwnd != HWND_DESKTOP && guard++ < 64) {
    for (ULONG id : {id1, id2}) {
      if (!id) continue;
      auto it = w->presParams.find(id);
      if (it == w->presParams.end()) continue;
      ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(it->second.size()));
      if (buffer && n) std::memcpy(buffer, it->second.data(), n);
      if (foundId) *foundId = id;
      return n;
    }
    if (options & QPF_NOINHERIT) break;
    w = findWindow(w->owner);
  }
  if (foundId) *foundId = 0;
  return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !w->presParams.erase(id)) return FALSE;
  }
  WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
  notifyTree(hwnd);
  return TRUE;
}
