#include "search/search_request.h"

#include <cstring>

#include "search/results_window.h"
#include "services/search_globals.h"
#include "search/search_recs.h"
#include "search/search_workers.h"
#include "services/main_hold.h"
#include "services/print_export.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"

namespace {

constexpr ULONG kString = 701;
constexpr USHORT kOk = 443;
constexpr USHORT kCancel = 603;
constexpr ULONG kCaseSensitive = 604;
constexpr ULONG kNoteName = 605;
constexpr ULONG kCurrentOnly = 606;
constexpr ULONG kAccumulative = 607;
constexpr ULONG kStack = 16384;

ULONG checked(HWND hwnd, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, nullptr, nullptr)) ? 1 : 0;
}

void check(HWND hwnd, ULONG id, ULONG on) {
  WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr);
}

void initDialog(HWND hwnd) {
  WinSendDlgItemMsg(hwnd, kString, EM_SETTEXTLIMIT, MPFROMSHORT(SCHTEXTLEN), nullptr);
  WinSetDlgItemText(hwnd, kString, schText);
  WinSendDlgItemMsg(hwnd, kString, EM_SETSEL, MPFROM2SHORT(0, SCHTEXTLEN), nullptr);
  check(hwnd, kAccumulative, ACCUM);
  check(hwnd, kCurrentOnly, CURMODONLY);
  check(hwnd, kCaseSensitive, CASESENSITIVE);
  check(hwnd, kNoteName, NAMEONLY);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kString));
}

// The check boxes that are remembered and kept as settings.
void rememberOptions(HWND hwnd) {
  CASESENSITIVE = checked(hwnd, kCaseSensitive);
  pgmData[10] = static_cast<int32_t>(CASESENSITIVE);
  NAMEONLY = checked(hwnd, kNoteName);
  pgmData[11] = static_cast<int32_t>(NAMEONLY);
  ACCUM = checked(hwnd, kAccumulative);
  CURMODONLY = checked(hwnd, kCurrentOnly);
  pgmData[9] = static_cast<int32_t>(CURMODONLY);
}

void accept(HWND hwnd) {
  WinQueryDlgItemText(hwnd, kString, SCHTEXTLEN, schText);
  if (!strErrMsg(hwnd, schText)) return;
  rememberOptions(hwnd);
  CASE = static_cast<int>(CASESENSITIVE);
  ORIGCASE = CASE;
  NAMESEARCH = NAMEONLY;
  if (ACCUM) DosCreateEventSem(nullptr, &hev, 0, FALSE);
  WinDismissDlg(hwnd, 1);
}

}  // namespace

int searchRec(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, searchRecProc, 0, 4, nullptr) == 1 ? 1 : 0;
}

MRESULT searchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd);
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case kOk:
          accept(hwnd);
          return nullptr;
        case kCancel:
          rememberOptions(hwnd);
          WinDismissDlg(hwnd, 0);
          return nullptr;
        default:
          return WinDefDlgProc(hwnd, msg, mp1, mp2);
      }
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

void searchCommand(HWND hwndDlg) {
  if (!searchRec(hwndDlg)) return;
  void* window = reinterpret_cast<void*>(static_cast<uintptr_t>(hwndDlg));
  // Set before the worker starts, so that a Stop pressed at once is not
  // undone by the worker.
  CONT = -1;
  if (!ACCUM) {
    // Held before the worker starts, so that no command slips in before
    // its walk; the worker lets go at its end.
    subClassWin(hwndDlg);
    disableButtons(hwndDlg);
    if (!pm::beginThread(NAMESEARCH ? searchNames : searchRecs, kStack, window)) {
      enableButtons(hwndDlg);
      unSubClassWin(hwndDlg);
    }
    return;
  }
  if (!pm::beginThread(NAMESEARCH ? result2Recs : resultRecs, kStack, window)) {
    DosCloseEventSem(hev);
    hev = 0;
    return;
  }
  if (NAMESEARCH)
    results2(hwndDlg);
  else
    results1(hwndDlg);
}
