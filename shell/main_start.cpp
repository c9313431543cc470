#include "shell/main_start.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "build_info.h"
#include "modules/file_extension.h"
#include "modules/set_modules.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "services/export_folder.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "services/window_place.h"
#include "shell/layout.h"
#include "shell/main_list.h"
#include "shell/module_watch.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/resize.h"

namespace {

std::string profileString(const char* key, const char* fallback) {
  char value[PATHLEN] = {};
  PrfQueryProfileString(hini, APPNAME, key, fallback, value, sizeof value);
  return value;
}

// The colours and fonts and the settings array (options and the main
// window's rectangle) from the private profile; the defaults for a value
// that is missing or of another size.
void restoreSettings(SWP* frameRect) {
  ULONG size = 0;
  if (PrfQueryProfileSize(hini, APPNAME, "WINPRES", &size) && size == PVALUE_SIZE) {
    ULONG got = PVALUE_SIZE;
    PrfQueryProfileData(hini, APPNAME, "WINPRES", pValue, &got);
  } else {
    defaultPValue(pValue);
  }
  size = 0;
  if (PrfQueryProfileSize(hini, APPNAME, "WINPOS", &size) && size == PGMDATA_SIZE) {
    ULONG got = PGMDATA_SIZE;
    PrfQueryProfileData(hini, APPNAME, "WINPOS", pgmData, &got);
    *frameRect = SWP{
        0, pgm(Setting::MainCy), pgm(Setting::MainCx), pgm(Setting::MainY), pgm(Setting::MainX), 0, 0, 0, 0};
  } else {
    defaultPgmData(pgmData, scrWid, scrLen);
    *frameRect = SWP{0, 640, 460, 75, 100, 0, 0, 0, 0};
  }
  // A place kept on a larger screen, or a damaged one, comes back on this
  // screen with its title bar in reach.
  RECTL fitted = fitToScreen(frameRect->x, frameRect->y, frameRect->cx, frameRect->cy, POINTL{0, 0});
  frameRect->x = fitted.xLeft;
  frameRect->y = fitted.yBottom;
  frameRect->cx = fitted.xRight - fitted.xLeft;
  frameRect->cy = fitted.yTop - fitted.yBottom;
}

// The first start (no usable module list): the main window shows, with
// its title and its controls, while the extension and then the modules
// are asked for.
void firstStart(HWND hwnd, const SWP& frameRect) {
  WinSetWindowText(hwndFrame, mainTitle(WW()));
  WinShowWindow(hwnd, TRUE);
  WinSetWindowPos(hwndFrame, HWND_TOP, frameRect.x, frameRect.y, frameRect.cx, frameRect.cy,
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  if (!runFirstStartDialogs(hwnd)) {
    currentModule().datFile.clear();
    PrfWriteProfileString(hini, APPNAME, "DATAFILE", "");
    stickyName[0] = 0;
    PrfWriteProfileString(hini, APPNAME, "DEFLOADMOD", "");
    DosExit(EXIT_PROCESS, 0);
  }
  currentModule().datFile = std::string(fixedView(nqnb));
}

void checkMark(USHORT item, bool on) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_CHECKED, on ? MIA_CHECKED : 0));
}

// The menu's check marks for the options just read; the main list takes
// its saved colours and font unless it keeps the defaults.
void setCheckMarks(HWND hwnd) {
  if (fileP() == 1) checkMark(121, true);
  if (pgm(Setting::ForceView)) checkMark(35, true);
  if (pgm(Setting::ForceEdit)) checkMark(34, true);
  if (pgm(Setting::ForceSearchView)) checkMark(36, true);
  if (pgm(Setting::ForceAdd)) checkMark(37, true);
  if (pgm(Setting::ForceMainList)) checkMark(455, true);
  if (pgm(Setting::OpenEdit)) checkMark(620, true);
  if (pgm(Setting::ConfirmPrint)) checkMark(621, true);
  if (pgm(Setting::ConfirmPrintAll)) checkMark(622, true);
  if (pgm(Setting::AutoStamp)) checkMark(457, true);
  if (pgm(Setting::WordWrap)) checkMark(98, true);
  if (pgm(Setting::ForceMainList) == 0) setParams(hwnd, PV_MAINLIST, 1000, 1000);
  checkMark(pgm(Setting::StampKind) == 2 ? 341 : pgm(Setting::StampKind) == 3 ? 342 : 343, true);
  if (pgm(Setting::TwelveHour)) checkMark(340, true);
  if (pgm(Setting::Weekday)) checkMark(344, true);
}

void keepControlHandles(HWND hwnd) {
  hwndMainDlg = hwnd;
  INUSE = 0;
}

}  // namespace

// A start-up refusal: the message, in a box and on the terminal, then the
// end of the program.
void refuseStart(const std::string& text, ULONG status, ULONG beepMs) {
  std::fprintf(stderr, "quillet: %s\n", text.c_str());
  DosBeep(1000, beepMs);
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
  DosExit(EXIT_PROCESS, status);
}

const char* mainTitle(int wordWrap) {
  return wordWrap ? QUILLET_TITLE "  word wrap ON" : QUILLET_TITLE "   word wrap OFF";
}

void setBasePath() {
  char cwd[PATHLEN];
  if (getcwd(cwd, sizeof cwd))
    copyString(basePath, cwd);
  else
    basePath[0] = 0;
}

namespace {

// The extension of the module named on the command line, as it is spelled
// there; "" when it has none the dialog would take.
std::string namedModuleExtension() {
  size_t n = std::strlen(dFile);
  if (n < 4 || !validExtension(dFile + n - 4)) return {};
  return dFile + n - 4;
}

// The module named on the command line, when it has the extension now in
// force: its full path, for the module list.
std::string namedModule() {
  size_t n = std::strlen(dFile);
  if (n < 4 || !equalNoCase(std::string_view(dFile + n - 4), fixedView(EXTENTION))) return {};
  if (dFile[0] == '/') return dFile;
  return basePathFile(dFile);
}

}  // namespace

bool runFirstStartDialogs(HWND hwnd) {
  // A first start on a module named on the command line (a double click
  // in the file manager) offers what the user gave: that file's extension,
  // then that module.
  if (std::string ext = namedModuleExtension(); !ext.empty()) copyString(EXTENTION, ext);
  setINITFE(hwnd);  // its Cancel ends the program
  PrfQueryProfileString(HINI_USERPROFILE, APPNAME, "FILEEXT", ".QNB", EXTENTION, sizeof EXTENTION);
  nqnb[0] = 0;
  for (DATAMOD& m : qnb) std::memset(m.noteText, 0, sizeof m.noteText);
  if (std::string module = namedModule(); !module.empty() && module.size() < PATHLEN)
    copyString(qnb[0].noteText, module);
  setMod(hwnd);
  return nqnb[0] != 0;
}

void initMainDialog(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
  if (!mp2) mp2 = new _MAINFORMINFO{};
  HandleMessage(hwndFrame, hwnd, WM_INITDLG, mp1, mp2);
  addSwEntry(hwnd);
  setBasePath();
  // Never the root's files in place of a folder too long to name.
  if (!basePath[0])
    refuseStart("The current folder could not be found, or its path is longer than 254 characters.", 1);
  // The user's own list back from a run on one module that died.
  recoverUserList();

  bool listFound = false;
  bool listWritten = true;
  std::string listFile = qnbFilePath();
  if (existFile(listFile.c_str())) {
    listWritten = validateQNB(listFile) != 0;
    copyString(tempDatFile, qnb[0].noteText);
    listFound = true;
  } else {
    tempDatFile[0] = 0;
  }

  hini = PrfOpenProfile(WinQueryAnchorBlock(WinQueryWindow(hwnd, QW_OWNER)),
                        basePathFile("QUILLET.INI").c_str());
  if (!hini) refuseStart("QUILLET.INI could NOT be opened!", 0);
  // What exports of a run that was killed left behind.
  removeExportLeftovers();

  SWP frameRect;
  restoreSettings(&frameRect);

  if (listFound) {
    copyString(stickyName, profileString("DEFLOADMOD", ""));
  } else {
    tempDatFile[0] = 0;
    stickyName[0] = 0;
  }
  if (!stickyName[0]) copyString(stickyName, NODEFAULT);

  if (tempDatFile[0])
    currentModule().datFile = std::string(fixedView(tempDatFile));
  else
    firstStart(hwnd, frameRect);

  hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);

  if (!chkQNB(dFile, &currentModule().datFile)) listWritten = false;
  // What a resize that did not finish left beside the modules.
  for (const DATAMOD& m : qnb)
    if (m.noteText[0]) removeResizeLeftovers(m.noteText);
  if (!listWritten) listErrorMsg(hwnd);
  setStaleIndexHandler([] { reloadCurrentModule(hwndMainDlg); });

  HWND list = WinWindowFromID(hwnd, 1000);
  initLoad_index(list, currentModule().datFile.c_str(), currentModule());
  WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));

  setCheckMarks(hwnd);
  WinSetWindowPos(hwndFrame, HWND_TOP, frameRect.x, frameRect.y, frameRect.cx, frameRect.cy,
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  oldPointer = WinQueryPointer(HWND_DESKTOP);
  newPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  keepControlHandles(hwnd);
  WinSetWindowText(hwndFrame, mainTitle(WW()));
  subclassMainList(list);
  setStatus(hwnd, currentModule().datFile.c_str());
  if (hwndHelp) WinAssociateHelpInstance(hwndHelp, hwndFrame);
  hwndMLBox = list;
  hwndMLBPopup = WinLoadMenu(list, 0, 660);
  nCho = -1;
  lastEditChoice = -1;
  lastEditFile[0] = 0;
  startModuleWatch(hwnd);
}
