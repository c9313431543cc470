#include "modules/file_locator.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "store/fixed_string.h"
#include "store/module_list.h"

char fullFileName[PATHLEN];
char initFSpec[PATHLEN];
char fMask[40];
FILEDLG fdFileDlg;

namespace {

// The remembered directory: initFSpec up to its last "/" (all of it when
// that is its first character or there is none).
std::string rememberedDirectory() {
  std::string remembered = initFSpec;
  size_t slash = remembered.rfind('/');
  if (slash == std::string::npos || slash == 0) return remembered;
  return remembered.substr(0, slash);
}

int runLocator(HWND owner, bool anyFile) {
  fullFileName[0] = 0;
  std::memset(&fdFileDlg, 0, sizeof fdFileDlg);
  fdFileDlg.cbSize = sizeof(FILEDLG);
  fdFileDlg.fl = FDS_OPEN_DIALOG | FDS_CUSTOM | FDS_CENTER;
  fdFileDlg.pfnDlgProc = findProc;
  fdFileDlg.hMod = 0;
  fdFileDlg.usDlgId = 680;
  fdFileDlg.x = 0;
  fdFileDlg.y = 0;
  if (anyFile)
    copyString(fMask, "*.*");
  else
    copyString(fMask, std::string("*") + EXTENTION);
  std::string start;
  if (existPath(initFSpec))
    start = anyFile ? std::string(initFSpec) : rememberedDirectory() + "/" + fMask;
  else
    start = fMask;
  copyString(fdFileDlg.szFullFile, start);
  if (!WinFileDlg(HWND_DESKTOP, owner, &fdFileDlg) || fdFileDlg.lReturn != static_cast<LONG>(DID_OK))
    return 0;
  copyString(fullFileName, fdFileDlg.szFullFile);
  return 1;
}

FILEDLG* requestOf(HWND hwnd) { return static_cast<FILEDLG*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

void showSelectedSize(HWND hwnd) {
  HWND files = WinWindowFromID(hwnd, DID_FILES_LB);
  SHORT item =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(files, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  FILEDLG* request = requestOf(hwnd);
  if (item == LIT_NONE || !request) {
    WinSetDlgItemText(hwnd, 681, "");
    return;
  }
  char name[PATHLEN] = {};
  WinSendMsg(files, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), PATHLEN), name);
  std::string path = std::string(request->szFullFile) + name;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    WinSetDlgItemText(hwnd, 681, std::to_string(static_cast<long long>(st.st_size)).c_str());
  else
    WinSetDlgItemText(hwnd, 681, "");
}

}  // namespace

int FindDatFile(HWND owner) { return runLocator(owner, false); }

int FindFile(HWND owner) { return runLocator(owner, true); }

MRESULT findProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // The field takes a whole path as well as a name: never cut one typed.
      WinSendDlgItemMsg(hwnd, DID_FILENAME_ED, EM_SETTEXTLIMIT, MPFROMSHORT(PATHLEN - 1), nullptr);
      break;
    case WM_CONTROL:
      if (SHORT2FROMMP(mp1) == LN_SELECT) {
        if (SHORT1FROMMP(mp1) == DID_DIRECTORY_LB) WinSetDlgItemText(hwnd, DID_FILENAME_ED, fMask);
        if (SHORT1FROMMP(mp1) == DID_FILES_LB) showSelectedSize(hwnd);
      }
      break;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK || SHORT1FROMMP(mp1) == DID_CANCEL)
        if (FILEDLG* request = requestOf(hwnd)) copyString(initFSpec, request->szFullFile);
      break;
    default:
      break;
  }
  return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}
