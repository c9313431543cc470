#include "modules/new_module.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "modules/file_locator.h"
#include "resources/module_ids.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

int newQNBLen = 0;

namespace {

void attention(HWND owner, const char* text, const char* title) {
  WinMessageBox(HWND_DESKTOP, owner, text, title, 0, MB_OK | MB_ICONEXCLAMATION);
}

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

std::string itemText(HWND list, int item) {
  char text[PATHLEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), PATHLEN), text);
  return text;
}

}  // namespace

MRESULT newQnbProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, NewModuleIds::kName, EM_SETTEXTLIMIT, MPFROMSHORT(40), nullptr);
      WinSendDlgItemMsg(hwnd, NewModuleIds::kSize, SPBM_SETLIMITS, MPFROMLONG(30), MPFROMLONG(1));
      break;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 1) {
        WinQueryDlgItemText(hwnd, NewModuleIds::kName, PATHLEN, fullFileName);
        LONG value = 0;
        WinSendDlgItemMsg(hwnd, NewModuleIds::kSize, SPBM_QUERYVALUE, &value,
                          MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
        newQNBLen = static_cast<int>(value) * 1000;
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

int parseNewName(char* path) {
  std::string name = path;
  bool hasExtension =
      name.size() >= 4 && equalNoCase(std::string_view(name).substr(name.size() - 4), EXTENTION);
  if (!hasExtension) {
    if (name.find('.') != std::string::npos) return -1;
    name += EXTENTION;
  }
  // The name keeps the letters as typed: on this file system another case
  // names another file.
  if (name[0] != '/') {
    char cwd[PATHLEN];
    if (!getcwd(cwd, sizeof cwd)) return -1;
    std::string dir = cwd;
    if (dir.empty() || dir.back() != '/') dir += '/';
    name = dir + name;
  }
  if (name.size() >= PATHLEN) return -1;
  copyString(path, PATHLEN, name);
  return 0;
}

void newModule(HWND dlg) {
  HWND list = WinWindowFromID(dlg, ModuleListIds::kList);
  if (itemCount(list) >= MAXMODS) {
    attention(dlg, "Module Search List Is Full!", "Maximum number of modules in list ...");
    return;
  }
  if (WinDlgBox(HWND_DESKTOP, dlg, newQnbProc, 0, 11, nullptr) != 1 || !fullFileName[0]) return;
  if (parseNewName(fullFileName) == -1) {
    attention(dlg, "Module name should include only letters and numbers with a valid default extention.",
              "Improper file name!");
    return;
  }
  int count = itemCount(list);
  for (int i = 0; i < count; ++i)
    if (equalNoCase(itemText(list, i), fullFileName)) {
      attention(dlg,
                "Module already on the list! If you want this to be the default then click twice on "
                "it's name in the list box.",
                "Duplicate data file Name ...");
      return;
    }
  if (existFile(fullFileName)) {
    attention(dlg, "File already exists. Please use another name.", "ATTENTION!");
    return;
  }
  copyString(nqnb, fullFileName);
  // Created before it joins the list, and never over a file that appeared
  // meanwhile.
  if (!createNewModule(fullFileName, static_cast<unsigned>(newQNBLen))) {
    if (existFile(fullFileName)) {
      attention(dlg, "File already exists. Please use another name.", "ATTENTION!");
      return;
    }
    // A folder that does not exist or cannot be written: the session goes
    // on with the list as it was.
    fileErrorMsg(dlg, FileAccess::Create);
    return;
  }
  if (count > 0) {
    std::string first = itemText(list, 0);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(first.c_str()));
    WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), nullptr);
  }
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP(fullFileName));
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinPostMsg(WinWindowFromID(hwndMainDlg, 1000), LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}
