#include "services/services.h"

#include <cstdio>
#include <cstring>

#include "resources/main_window_ids.h"
#include "services/main_module.h"
#include "services/shell_globals.h"

namespace {

// The main window's menu items that a record window holds.
constexpr USHORT kHeldItems[] = {MainIds::kOptions, MainIds::kSettings, MainIds::kSetModules, MainIds::kHelp};

void setDisabled(USHORT item, bool off) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_DISABLED, off ? MIA_DISABLED : 0));
}

}  // namespace

void setStatus(HWND hwndDlg, const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = (slash && slash != path) ? slash + 1 : path;
  int count = SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, MainIds::kList, LM_QUERYITEMCOUNT, nullptr, nullptr));
  char text[PATHLEN + 64];
  std::snprintf(text, sizeof text, "%s    %d    %uk Records", name, count,
                static_cast<unsigned>(currentModule().FIXEDLEN * 0.001));
  WinSetDlgItemText(hwndDlg, MainIds::kStatus, text);
}

void disableMainScrX(HWND hwnd, int mode) {
  for (USHORT item : kHeldItems) setDisabled(item, true);
  if (mode == 0 || mode == 3) WinEnableControl(hwnd, MainIds::kEdit, FALSE);
  if (mode == 0 || mode == 2) WinEnableControl(hwnd, MainIds::kView, FALSE);
  for (ULONG id : {MainIds::kAdd, MainIds::kSearch, MainIds::kDelete, MainIds::kQuit})
    WinEnableControl(hwnd, id, FALSE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_MINMAX), FALSE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_SYSMENU), FALSE);
}

void enableMainScrX(HWND hwnd) {
  for (USHORT item : kHeldItems) setDisabled(item, false);
  for (ULONG id :
       {MainIds::kEdit, MainIds::kView, MainIds::kAdd, MainIds::kSearch, MainIds::kDelete, MainIds::kQuit})
    WinEnableControl(hwnd, id, TRUE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_MINMAX), TRUE);
  WinEnableWindow(WinWindowFromID(hwndFrame, FID_SYSMENU), TRUE);
}

void msgOK(const char* title, const char* text) {
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, title, 0, MB_OK | MB_ICONEXCLAMATION);
}
