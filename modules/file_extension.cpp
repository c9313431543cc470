#include "modules/file_extension.h"

#include <unistd.h>

#include <cstring>

#include "resources/module_ids.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

namespace {

enum class Variant { Menu, FirstUse };

// Reads and checks the field; a valid extension is kept and written to the
// user profile at once. False (after the message) for an invalid one.
bool acceptExtension(HWND hwnd) {
  char text[5] = {};
  WinQueryDlgItemText(hwnd, ExtensionIds::kField, sizeof text, text);
  if (!validExtension(text)) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "File extention not allowed.", "Error!", 0,
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  copyString(EXTENTION, text);
  PrfWriteProfileString(HINI_USERPROFILE, APPNAME, "FILEEXT", EXTENTION);
  return true;
}

MRESULT extensionDialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Variant variant) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, ExtensionIds::kField, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
      WinSetDlgItemText(hwnd, ExtensionIds::kField, EXTENTION);
      WinSendDlgItemMsg(hwnd, ExtensionIds::kField, EM_SETSEL, MPFROM2SHORT(0, 4), nullptr);
      break;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 1) {
        if (!acceptExtension(hwnd)) return nullptr;
        if (variant == Variant::Menu) {
          // The list names files of the old extension: it goes, and the
          // next start asks for the modules again (the user's list kept
          // by association mode goes too).
          dropUserList();
          ::unlink(qnbFilePath().c_str());
          WinDismissDlg(hwnd, 1);
          DosExit(EXIT_PROCESS, 0);
        }
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == 2) {
        WinDismissDlg(hwnd, 0);
        if (variant == Variant::FirstUse) DosExit(EXIT_PROCESS, 0);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

bool validExtension(const char* text) {
  if (std::strlen(text) != 4 || text[0] != '.') return false;
  for (int i = 1; i < 4; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Codes 21 to 126, as the dialog's rule says, but never the separator
    // of a path.
    if (c < 21 || c > 126 || c == '/') return false;
  }
  return true;
}

ULONG setFE(HWND owner) { return WinDlgBox(HWND_DESKTOP, owner, setFEProc, 0, 1250, nullptr); }

ULONG setINITFE(HWND owner) { return WinDlgBox(HWND_DESKTOP, owner, setFEProcINIT, 0, 1250, nullptr); }

MRESULT setFEProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return extensionDialog(hwnd, msg, mp1, mp2, Variant::Menu);
}

MRESULT setFEProcINIT(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return extensionDialog(hwnd, msg, mp1, mp2, Variant::FirstUse);
}
