#include "modules/record_names.h"

#include <cstring>
#include <string>

#include "modules/set_modules.h"
#include "resources/main_window_ids.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_store.h"
#include "store/record_text.h"

char ntName[NAMELEN];

namespace {

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

// The item's text as the program reads it: into a 40-byte buffer.
std::string itemText(HWND list, int position) {
  char text[NAMELEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(position), NAMELEN), text);
  return text;
}

int findInList(HWND list, const char* name) {
  int count = itemCount(list);
  for (int i = 0; i < count; ++i)
    if (sameRecordName(itemText(list, i), name)) return i;
  return -1;
}

HWND mainList() { return WinWindowFromID(hwndMainDlg, MainIds::kList); }

// A field that takes a record name for `module`: its encoding, and the
// name's 39 bytes (the 40th of its buffer ends it).
void nameFieldFor(HWND dlg, ULONG id, const char* module) {
  pm::setWindowEncoding(WinWindowFromID(dlg, id), moduleEncoding(module));
  WinSendDlgItemMsg(dlg, id, EM_SETTEXTLIMIT, MPFROMSHORT(NAMELEN - 1), nullptr);
}

// Dialog 9: a new name for `module` into `buffer`.
MRESULT nameDialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, char* buffer, const char* module) {
  if (msg == WM_INITDLG) nameFieldFor(hwnd, 665, module);
  if (msg != WM_COMMAND) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  switch (SHORT1FROMMP(mp1)) {
    case 1:
      WinQueryDlgItemText(hwnd, 665, NAMELEN, buffer);
      if (std::strlen(buffer) >= 3) {
        WinDismissDlg(hwnd, 1);
      } else if (WinMessageBox(HWND_DESKTOP, hwnd,
                               "You must enter a Record Name at least 3 characters long to add a "
                               "Record",
                               "Error ...", 0, MB_OKCANCEL | MB_ICONEXCLAMATION) == MBID_CANCEL) {
        WinDismissDlg(hwnd, 0);
      }
      return nullptr;
    case 2:
      buffer[0] = 0;
      WinDismissDlg(hwnd, 0);
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

int chkName(HWND /*hwnd*/, const char* name) {
  // Positions past the last item hold no text, so the search may stop at
  // the item count.
  return findInList(mainList(), name);
}

int compName(HWND mainDlg, int position) {
  HWND list = WinWindowFromID(mainDlg, MainIds::kList);
  int count = itemCount(list);
  std::string text = itemText(list, position);
  return findRecordName(currentModule().recIndex, count, text);
}

int compName2(const char* name, int n) { return findRecordName(currentModule().recIndex, n, name); }

int matchName(HWND mainDlg, const char* name) {
  return findInList(WinWindowFromID(mainDlg, MainIds::kList), name);
}

int matchListName(HWND list, const char* name) { return findInList(list, name); }

int compIndexName(HWND /*hwnd*/, const char* name) {
  return findRecordName(currentModule().recIndex, countRecords(currentModule().recIndex), name);
}

bool parseName(const char* path, char32_t* bad) {
  std::string name;
  bool storable = recordNameOfFile(path, moduleEncoding(currentModule().datFile.c_str()), &name, bad);
  copyString(ntName, name);
  return storable;
}

int chkDupeName(HWND mainDlg) {
  if (!ntName[0]) return -1;
  std::string second = std::string(ntName) + " 1";
  HWND list = WinWindowFromID(mainDlg, MainIds::kList);
  int count = itemCount(list);
  for (int i = 0; i < count; ++i) {
    std::string item = itemText(list, i);
    if (sameRecordName(item, ntName) || sameRecordName(item, second))
      return dupeImpName(mainDlg) == 1 ? 1 : 0;
  }
  return 2;
}

MRESULT dupeNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The name goes into the copy's or move's target.
  return nameDialog(hwnd, msg, mp1, mp2, dataRecs.noteName, mcString);
}

MRESULT dupeImpNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return nameDialog(hwnd, msg, mp1, mp2, ntName, currentModule().datFile.c_str());
}

MRESULT dupeRestoredNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The name goes into the current module, which the record comes back to.
  return nameDialog(hwnd, msg, mp1, mp2, dataRecs.noteName, currentModule().datFile.c_str());
}

int dupeName(HWND owner) { return WinDlgBox(HWND_DESKTOP, owner, dupeNameProc, 0, 9, nullptr) == 1 ? 1 : 0; }

int dupeRestoredName(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, dupeRestoredNameProc, 0, 9, nullptr) == 1 ? 1 : 0;
}

int dupeImpName(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, dupeImpNameProc, 0, 9, nullptr) == 1 ? 1 : 0;
}

MRESULT osNProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      nameFieldFor(hwnd, 81, currentModule().datFile.c_str());
      WinSetDlgItemText(hwnd, 81, ntName);
      WinSendDlgItemMsg(hwnd, 81, EM_SETSEL, MPFROM2SHORT(0, NAMELEN), nullptr);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 82) {
        WinQueryDlgItemText(hwnd, 81, NAMELEN, ntName);
        if (!ntName[0]) break;  // the default procedure ends the dialog with 82
        std::string second = std::string(ntName) + " 1";
        HWND list = mainList();
        int count = itemCount(list);
        for (int i = 0; i < count; ++i) {
          std::string item = itemText(list, i);
          if (sameRecordName(item, ntName) || sameRecordName(item, second)) {
            WinMessageBox(HWND_DESKTOP, hwnd, "Please use another record name!", "Duplicate Record Name ...",
                          0, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
          }
        }
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == 83) {
        WinDismissDlg(hwnd, 0);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

BOOL osName(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, osNProc, 0, 80, nullptr) == 1 ? TRUE : FALSE;
}

void dBaseFull(HWND owner) {
  WinMessageBox(HWND_DESKTOP, owner, "Please start another data file!", "Data File Is Full...", 0,
                MB_OK | MB_ICONEXCLAMATION);
}
