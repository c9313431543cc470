#include "shell/main_list.h"

#include "shell/colors.h"
#include "shell/shell_globals.h"

namespace {

MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void showPopup(HWND hwnd) {
  POINTL pointer;
  WinQueryPointerPos(HWND_DESKTOP, &pointer);
  WinPopupMenu(HWND_DESKTOP, WinQueryWindow(hwnd, QW_OWNER), hwndMLBPopup, pointer.x, pointer.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
  WinSetPresParam(hwndMLBPopup, PP_FONTNAMESIZE, PV_SLOT, pValue + PV_MAINLIST * PV_SLOT);
}

}  // namespace

MRESULT nWinProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // While a record window is open the list is a plain list box.
  if (WinIsWindow(0, hwndCurEViewRecord) || WinIsWindow(0, hwndCurViewRecord))
    return passOn(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CONTEXTMENU:
      showPopup(hwnd);
      break;
    case WM_PRESPARAMCHANGED:
      setPPMenuDef(32);
      captureParams(hwnd, PV_MAINLIST);
      break;
    default:
      break;
  }
  return passOn(hwnd, msg, mp1, mp2);
}

void subclassMainList(HWND list) {
  PFNWP previous = WinSubclassWindow(list, nWinProc);
  WinSetWindowPtr(list, QWL_USER, reinterpret_cast<PVOID>(previous));
}
