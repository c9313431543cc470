#include "services/services.h"

#include <cstdio>
#include <cstring>

#include "services/current_module.h"
#include "services/shell_globals.h"

namespace {

// The main window's menu items that a record window holds.
constexpr USHORT kHeldItems[] = {100, 120, 229, 479};

void setDisabled(USHORT item, bool off) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_DISABLED, off ? MIA_DISABLED : 0));
}

}  // namespace

void setStatus(HWND hwndDlg, const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = (slash && slash != path) ? slash + 1 : path;
  int count = SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, 1000, LM_QUERYITEMCOUNT, nullptr, nullptr));
  char text[PATHLEN + 64];
  std::snprintf(text, sizeof text, "%s    %d    %uk Records", name, count,
                static_cast<unsigned>(currentModule().FIXEDLEN * 0.001));
  WinSetDlgItemText(hwndDlg, 1009, text);
}

void disableMainScrX(HWND hwnd, int mode) {
  for (USHORT item : kHeldItems) setDisabled(item, true);
  if (mode == 0 || mode == 3) WinEnableControl(hwnd, 1001, FALSE);
  if (mode == 0 || mode == 2) WinEnableControl(hwnd, 1002, FALSE);
  for (ULONG id = 1003; id <= 1006; ++id) WinEnableControl(hwnd, id, FALSE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_MINMAX), FALSE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_SYSMENU), FALSE);
}

void enableMainScrX(HWND hwnd) {
  for (USHORT item : kHeldItems) setDisabled(item, false);
  for (ULONG id = 1001; id <= 1006; ++id) WinEnableControl(hwnd, id, TRUE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_MINMAX), TRUE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_SYSMENU), TRUE);
}

void msgOK(const char* title, const char* text) {
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, title, 0, MB_OK | MB_ICONEXCLAMATION);
}
