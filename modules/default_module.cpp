#include "modules/default_module.h"

#include <cstring>

#include "resources/module_ids.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

namespace {}

int setDefMod(HWND owner) { return WinDlgBox(HWND_DESKTOP, owner, stickyProc, 0, 10, nullptr) == 1 ? 1 : 0; }

MRESULT stickyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      HWND combo = WinWindowFromID(hwnd, DefaultModuleIds::kCombo);
      WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(NODEFAULT));
      SHORT chosen = 0;
      for (int i = 0; i < MAXMODS; ++i) {
        const char* path = qnb[i].noteText;
        if (!path[0] || std::strcmp(path, NODEFAULT) == 0) continue;
        SHORT at = static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(path))));
        if (std::strcmp(path, stickyName) == 0 && chosen == 0) chosen = at;
      }
      WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(chosen)), MPFROMSHORT(TRUE));
      break;
    }
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 1) {
        WinQueryDlgItemText(hwnd, DefaultModuleIds::kCombo, PATHLEN, stickyName);
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == 2) {
        WinDismissDlg(hwnd, 0);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
