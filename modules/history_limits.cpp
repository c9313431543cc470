#include "modules/history_limits.h"

#include <algorithm>
#include <string>

#include "resources/history_ids.h"
#include "services/current_module.h"
#include "services/record_history.h"
#include "store/history.h"

namespace {

void setSpin(HWND hwnd, ULONG id, LONG low, LONG high, LONG value) {
  WinSendDlgItemMsg(hwnd, id, SPBM_SETLIMITS, MPFROMLONG(static_cast<ULONG>(high)),
                    MPFROMLONG(static_cast<ULONG>(low)));
  WinSendDlgItemMsg(hwnd, id, SPBM_SETCURRENTVALUE, MPFROMLONG(static_cast<ULONG>(value)), nullptr);
}

LONG spinValue(HWND hwnd, ULONG id, LONG low, LONG high) {
  LONG value = low;
  WinSendDlgItemMsg(hwnd, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
  return std::clamp(value, low, high);
}

constexpr LONG kFewestMb = MINHISTORYBYTES >> 20;
constexpr LONG kMostMb = MAXHISTORYBYTES >> 20;

void initDialog(HWND hwnd, const HistoryLimits& limits) {
  std::string title = "History limits of " + moduleFileName(currentModule().datFile);
  WinSetWindowText(hwnd, title.c_str());
  setSpin(hwnd, LimitsIds::kKeep, 0, MAXKEEP, limits.keep);
  setSpin(hwnd, LimitsIds::kBytes, kFewestMb, kMostMb, static_cast<LONG>(limits.bytes >> 20));
}

// OK: the limits given, when they are new, go into the history.
void takeLimits(HWND hwnd, const HistoryLimits& old) {
  HistoryLimits limits{static_cast<int>(spinValue(hwnd, LimitsIds::kKeep, 0, MAXKEEP)),
                       int64_t{spinValue(hwnd, LimitsIds::kBytes, kFewestMb, kMostMb)} << 20};
  if (limits.keep == old.keep && limits.bytes == old.bytes) {
    WinDismissDlg(hwnd, 0);
    return;
  }
  if (!setHistoryLimits(currentModule().datFile, limits)) {
    DosBeep(1000, 100);
    std::string text = "The history of " + moduleFileName(currentModule().datFile) + " could NOT be written!";
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  WinDismissDlg(hwnd, 1);
}

}  // namespace

MRESULT historyLimitsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(hwnd, QWL_USER, mp2);
      initDialog(hwnd, *static_cast<const HistoryLimits*>(mp2));
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == LimitsIds::kOk)
        takeLimits(hwnd, *static_cast<const HistoryLimits*>(WinQueryWindowPtr(hwnd, QWL_USER)));
      else if (SHORT1FROMMP(mp1) == LimitsIds::kCancel)
        WinDismissDlg(hwnd, 0);
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

int historyLimitsDialog(HWND owner) {
  History h;
  if (!readModuleHistory(owner, currentModule().datFile, &h)) return 0;
  HistoryLimits limits = h.state == HistoryState::Sound ? h.limits : HistoryLimits{};
  return WinDlgBox(HWND_DESKTOP, owner, historyLimitsProc, 0, LimitsIds::kDialog, &limits) == 1 ? 1 : 0;
}
