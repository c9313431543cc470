#include "services/save_all_dialog.h"

#include <unistd.h>

#include <string>

#include "resources/file_ids.h"
#include "resources/search_ids.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

char cwdFound[CWDFOUNDLEN];

namespace {

constexpr LONG kLimit = 255;

// The first offer: the current directory and "FOUND.DOC".
void offerFoundDoc() {
  std::string name;
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd)) {
    name = cwd;
    if (name.empty() || name.back() != '/') name += '/';
  }
  name += "FOUND.DOC";
  copyString(cwdFound, name);
}

void initDialog(HWND hwnd) {
  if (!cwdFound[0]) offerFoundDoc();
  WinSendDlgItemMsg(hwnd, SaveAllIds::kName, EM_SETTEXTLIMIT, MPFROMSHORT(kLimit), nullptr);
  WinSetDlgItemText(hwnd, SaveAllIds::kName, cwdFound);
  WinSendDlgItemMsg(hwnd, SaveAllIds::kName, EM_SETSEL, MPFROM2SHORT(0, kLimit), nullptr);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, SaveAllIds::kName));
}

// OK: the name is taken; a file of that name is overwritten only when the
// user says so.
void confirm(HWND hwnd) {
  WinQueryDlgItemText(hwnd, SaveAllIds::kName, kLimit + 1, cwdFound);
  if (existFile(cwdFound) && WinMessageBox(HWND_DESKTOP, hwnd, "File already exists. Overwrite it?",
                                           "ATTENTION!", 0, MB_OKCANCEL | MB_ICONEXCLAMATION) != MBID_OK)
    return;
  WinDismissDlg(hwnd, 1);
}

// The focus goes back to the results list of a results window.
void focusOwnerList(HWND hwnd) {
  HWND list = WinWindowFromID(WinQueryWindow(hwnd, QW_OWNER), ResultsIds::kList);
  if (list) WinSetFocus(HWND_DESKTOP, list);
}

}  // namespace

int saveAllF(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, saveALLFProc, 0, SaveAllIds::kDialog, nullptr) == 1 ? 1 : 0;
}

MRESULT saveALLFProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd);
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
          confirm(hwnd);
          return nullptr;
        case DID_CANCEL:
          WinDismissDlg(hwnd, 0);
          return nullptr;
        default:
          return nullptr;
      }
    case WM_DESTROY:
      focusOwnerList(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}
