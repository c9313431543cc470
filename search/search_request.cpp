#include "search/search_request.h"

#include <cstring>

#include "resources/search_ids.h"
#include "search/module_walk.h"
#include "search/results_window.h"
#include "search/search_recs.h"
#include "search/search_session.h"
#include "search/search_workers.h"
#include "services/main_hold.h"
#include "services/print_export.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"

namespace {

constexpr ULONG kStack = 16384;

ULONG checked(HWND hwnd, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, nullptr, nullptr)) ? 1 : 0;
}

void check(HWND hwnd, ULONG id, ULONG on) {
  WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), nullptr);
}

void initDialog(HWND hwnd) {
  WinSendDlgItemMsg(hwnd, SearchIds::kString, EM_SETTEXTLIMIT, MPFROMSHORT(SCHTEXTLEN), nullptr);
  WinSetDlgItemText(hwnd, SearchIds::kString, schText);
  WinSendDlgItemMsg(hwnd, SearchIds::kString, EM_SETSEL, MPFROM2SHORT(0, SCHTEXTLEN), nullptr);
  check(hwnd, SearchIds::kAccumulative, ACCUM());
  check(hwnd, SearchIds::kCurrentOnly, CURMODONLY());
  check(hwnd, SearchIds::kCaseSensitive, CASESENSITIVE());
  check(hwnd, SearchIds::kNoteName, NAMEONLY());
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, SearchIds::kString));
}

// The check boxes that are remembered and kept as settings.
void rememberOptions(HWND hwnd) {
  CASESENSITIVE() = static_cast<int32_t>(checked(hwnd, SearchIds::kCaseSensitive));
  NAMEONLY() = static_cast<int32_t>(checked(hwnd, SearchIds::kNoteName));
  ACCUM() = static_cast<int32_t>(checked(hwnd, SearchIds::kAccumulative));
  CURMODONLY() = static_cast<int32_t>(checked(hwnd, SearchIds::kCurrentOnly));
}

// OK: the request into the dialog's SearchRequest. The string is also the
// one the record windows search for (schText, its typed copy xtext, and
// CASE).
void accept(HWND hwnd) {
  WinQueryDlgItemText(hwnd, SearchIds::kString, SCHTEXTLEN, schText);
  if (!strErrMsg(hwnd, schText)) return;
  rememberOptions(hwnd);
  CASE = static_cast<int>(CASESENSITIVE());
  copyString(xtext, fixedView(schText));
  auto* request = static_cast<SearchRequest*>(WinQueryWindowPtr(hwnd, QWL_USER));
  copyString(request->text, fixedView(schText));
  request->exact = CASE;
  request->names = NAMEONLY() != 0;
  request->currentOnly = CURMODONLY() != 0;
  request->accumulative = ACCUM() != 0;
  WinDismissDlg(hwnd, 1);
}

}  // namespace

int searchRec(HWND owner, SearchRequest* request) {
  return WinDlgBox(HWND_DESKTOP, owner, searchRecProc, 0, 4, request) == 1 ? 1 : 0;
}

MRESULT searchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(hwnd, QWL_USER, mp2);
      initDialog(hwnd);
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case SearchIds::kOk:
          accept(hwnd);
          return nullptr;
        case SearchIds::kCancel:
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
  SearchRequest request;
  if (!searchRec(hwndDlg, &request)) return;
  auto session = std::make_shared<SearchSession>(hwndDlg, request, walkModules(request.currentOnly));
  if (!request.accumulative) {
    // Held before the worker starts, so that no command slips in before
    // its walk; the worker lets go at its end.
    subClassWin(hwndDlg);
    disableButtons(hwndDlg);
    void* arg = handToThread(session);
    if (!pm::beginThread(request.names ? searchNames : searchRecs, kStack, arg)) {
      takeFromThread(arg);
      enableButtons(hwndDlg);
      unSubClassWin(hwndDlg);
    }
    return;
  }
  void* arg = handToThread(session);
  if (!pm::beginThread(request.names ? result2Recs : resultRecs, kStack, arg)) {
    takeFromThread(arg);
    return;
  }
  if (request.names)
    results2(hwndDlg, session);
  else
    results1(hwndDlg, session);
}
