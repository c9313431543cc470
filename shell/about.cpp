#include "shell/about.h"

MRESULT aboutProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 2) {
    WinDismissDlg(hwndDlg, 1);
    return nullptr;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

void about(HWND hwndOwner) { WinDlgBox(HWND_DESKTOP, hwndOwner, aboutProc, 0, 101, nullptr); }
