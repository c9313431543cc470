#include "shell/layout.h"

#include <algorithm>
#include <vector>

#include "services/shell_globals.h"
#include "shell/main_shutdown.h"

namespace {

// The child table: record 0 the dialog's rectangle when the table was made,
// then every child with a width and height, then a record with hwnd 0.
SWP* buildChildTable(HWND hwndDlg) {
  std::vector<SWP> children;
  HENUM henum = WinBeginEnumWindows(hwndDlg);
  while (HWND child = WinGetNextWindow(henum)) {
    SWP swp;
    if (WinQueryWindowPos(child, &swp) && swp.cx && swp.cy) children.push_back(swp);
  }
  WinEndEnumWindows(henum);
  auto* table = new SWP[children.size() + 2]{};
  WinQueryWindowPos(hwndDlg, &table[0]);
  std::copy(children.begin(), children.end(), table + 1);
  table[children.size() + 1].hwnd = 0;
  return table;
}

void placeFrameAround(HWND hwndFrame, HWND hwndDlg) {
  SWP dlg;
  WinQueryWindowPos(hwndDlg, &dlg);
  POINTL border{0, 0};
  WinSendMsg(hwndFrame, WM_QUERYBORDERSIZE, &border, nullptr);
  RECTL rect{dlg.x + border.x, dlg.y + border.y, dlg.x + border.x + dlg.cx, dlg.y + border.y + dlg.cy};
  if (WinWindowFromID(hwndFrame, FID_HORZSCROLL))
    rect.yBottom -= WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  WinCalcFrameRect(hwndFrame, &rect, FALSE);
  LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
  SWP task;
  WinQueryTaskSizePos(0, 0, &task);
  LONG screenX = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG screenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG x = std::max<LONG>(0, std::min(task.x, screenX - cx));
  LONG y = std::max<LONG>(0, std::min(task.y, screenY - cy));
  WinSetWindowPos(hwndFrame, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
}

void scaleChildren(const SWP* table, LONG cx, LONG cy) {
  const SWP& dlg = table[0];
  if (!dlg.cx || !dlg.cy) return;
  for (const SWP* c = table + 1; c->hwnd; ++c) {
    LONG x = c->x * cx / dlg.cx, y = c->y * cy / dlg.cy;
    LONG w = c->cx * cx / dlg.cx, h = c->cy * cy / dlg.cy;
    WinSetWindowPos(c->hwnd, 0, x, y, w, h, SWP_MOVE | SWP_SIZE);
    SWP now;
    WinQueryWindowPos(c->hwnd, &now);
    // A control that adjusted itself is set once more to cancel that out.
    if (now.x != x || now.y != y)
      WinSetWindowPos(c->hwnd, 0, 2 * x - now.x, 2 * y - now.y, 2 * w - now.cx, 2 * h - now.cy,
                      SWP_MOVE | SWP_SIZE);
  }
}

}  // namespace

MRESULT HandleMessage(HWND hwndFrame, HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      auto* info = static_cast<_MAINFORMINFO*>(mp2);
      WinSetWindowPtr(hwndDlg, QWL_USER, info);
      if (info) info->pControlSize = nullptr;
      WinSetWindowUShort(hwndDlg, QWS_ID, FID_CLIENT);
      placeFrameAround(hwndFrame, hwndDlg);
      if (info) info->pControlSize = buildChildTable(hwndDlg);
      return nullptr;
    }
    case WM_SIZE: {
      auto* info = static_cast<_MAINFORMINFO*>(WinQueryWindowPtr(hwndDlg, QWL_USER));
      LONG cx = SHORT1FROMMP(mp2), cy = SHORT2FROMMP(mp2);
      if (info && info->pControlSize && cx && cy) scaleChildren(info->pControlSize, cx, cy);
      return nullptr;
    }
    case WM_WINDOWPOSCHANGED: {
      const SWP* swp = static_cast<const SWP*>(mp1);
      if (swp && (swp[0].cx != swp[1].cx || swp[0].cy != swp[1].cy))
        WinSendMsg(hwndDlg, WM_SIZE,
                   MPFROM2SHORT(static_cast<USHORT>(swp[1].cx), static_cast<USHORT>(swp[1].cy)),
                   MPFROM2SHORT(static_cast<USHORT>(swp[0].cx), static_cast<USHORT>(swp[0].cy)));
      return nullptr;
    }
    case WM_DESTROY: {
      auto* info = static_cast<_MAINFORMINFO*>(WinQueryWindowPtr(hwndDlg, QWL_USER));
      if (info) {
        delete[] info->pControlSize;
        info->pControlSize = nullptr;
        if (info == pMainFormInfo) pMainFormInfo = nullptr;
        delete info;
      }
      WinSetWindowPtr(hwndDlg, QWL_USER, nullptr);
      return nullptr;
    }
    case WM_CLOSE:
      shutdownMain(hwndDlg);
      return nullptr;
    default:
      return nullptr;
  }
}
