#include "shell/quillet.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "resources/resources.h"
#include "search/search_globals.h"
#include "shell/colors.h"
#include "shell/current_module.h"
#include "shell/export_folder.h"
#include "shell/file_drag.h"
#include "shell/layout.h"
#include "shell/main_list.h"
#include "shell/main_window.h"
#include "shell/module_export.h"
#include "shell/services.h"
#include "shell/shell_globals.h"
#include "store/fixed_string.h"
#include "store/index_load.h"
#include "store/module_list.h"
#include "store/resize.h"
#include "store/store_io.h"

namespace {

constexpr ULONG kMainId = 256;

bool endsWithExtension(const char* arg) {
  size_t n = std::strlen(arg);
  return n >= 4 && strcasecmp(arg + n - 4, EXTENTION) == 0;
}

// The command line: the module named on it, if any (dFile). False when
// that path does not fit a path buffer: it is refused, never cut.
bool readCommandLine(int argc, char** argv) {
  dFile[0] = 0;
  const char* module = nullptr;
  if (argc == 2) {
    if (endsWithExtension(argv[1])) module = argv[1];
  } else if (argc > 2) {
    module = argv[2];
  }
  if (!module) return true;
  if (std::strlen(module) >= PATHLEN) return false;
  copyString(dFile, module);
  return true;
}

// A start-up refusal: the message, in a box and on the terminal, then the
// end of the program.
[[noreturn]] void refuseStart(const std::string& text, ULONG status, ULONG beepMs = 100) {
  std::fprintf(stderr, "quillet: %s\n", text.c_str());
  DosBeep(1000, beepMs);
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
  DosExit(EXIT_PROCESS, status);
}

// A module named on the command line that is not there and whose folder
// is missing (or no folder) can be neither opened nor created: it is
// refused before anything is written, the user's list left as it is.
void checkCommandLineModule() {
  if (!dFile[0] || !endsWithExtension(dFile) || storeIo().kind(dFile) != FileKind::None) return;
  std::string folder = directoryOf(dFile);
  FileKind kind = storeIo().kind(folder);
  if (kind == FileKind::Directory) return;
  std::string why = kind == FileKind::None ? "its folder " + folder + " does not exist" : folder + " is no folder";
  refuseStart(std::string("The data file ") + dFile + " could NOT be opened or created: " + why + ".",
              static_cast<ULONG>(-1), 1500);
}

void readExtension() {
  PrfQueryProfileString(HINI_USERPROFILE, APPNAME, "FILEEXT", ".QNB", EXTENTION, sizeof EXTENTION);
}

void createHelpInstance(HAB hab) {
  std::memset(&hinit, 0, sizeof hinit);
  hinit.cb = sizeof(HELPINIT);
  hinit.ulReturnCode = 0;
  hinit.pszTutorialName = nullptr;
  hinit.phtHelpTable = PHELPTABLEFROMID(730);
  hinit.hmodHelpTableModule = 0;
  hinit.hmodAccelActionBarModule = 0;
  hinit.idAccelTable = 0;
  hinit.idActionBar = 0;
  static char title[] = "Help for " QUILLET_TITLE;
  static char library[] = "quillet.hlp";
  hinit.pszHelpWindowTitle = title;
  hinit.fShowPanelId = CMIC_HIDE_PANEL_ID;
  hinit.pszHelpLibraryName = library;
  hwndHelp = WinCreateHelpInstance(hab, &hinit);
  if (!hwndHelp) {
    DosBeep(200, 50);
  } else if (hinit.ulReturnCode) {
    DosBeep(3000, 50);
    WinDestroyHelpInstance(hwndHelp);
    hwndHelp = 0;
  }
}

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
    *frameRect = SWP{0, pgmData[37], pgmData[36], pgmData[1], pgmData[0], 0, 0, 0, 0};
    WW = pgmData[2];
    fileP = pgmData[3];
  } else {
    defaultPgmData(pgmData, scrWid, scrLen);
    *frameRect = SWP{0, 640, 460, 75, 100, 0, 0, 0, 0};
    WW = 0;
    fileP = 0;
  }
}

// The first start (no usable module list): the main window shows, with
// its title and its controls, while the extension and then the modules
// are asked for.
void firstStart(HWND hwnd, const SWP& frameRect) {
  WinSetWindowText(hwndFrame, mainTitle(WW));
  WinShowWindow(hwnd, TRUE);
  WinSetWindowPos(hwndFrame, HWND_TOP, frameRect.x, frameRect.y, frameRect.cx, frameRect.cy,
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  if (!runFirstStartDialogs(hwnd)) {
    datFile[0] = 0;
    PrfWriteProfileString(hini, APPNAME, "DATAFILE", "");
    stickyName[0] = 0;
    PrfWriteProfileString(hini, APPNAME, "DEFLOADMOD", "");
    DosExit(EXIT_PROCESS, 0);
  }
  copyString(datFile, nqnb);
}

void checkMark(USHORT item, bool on) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_CHECKED, on ? MIA_CHECKED : 0));
}

// The menu's check marks for the options just read; the main list takes
// its saved colours and font unless it keeps the defaults.
void setCheckMarks(HWND hwnd) {
  if (fileP == 1) checkMark(121, true);
  if (pgmData[4]) checkMark(35, true);
  if (pgmData[5]) checkMark(34, true);
  if (pgmData[6]) checkMark(36, true);
  if (pgmData[7]) checkMark(37, true);
  if (pgmData[32]) checkMark(455, true);
  if (pgmData[12]) checkMark(620, true);
  if (pgmData[13]) checkMark(621, true);
  if (pgmData[14]) checkMark(622, true);
  if (pgmData[31]) checkMark(457, true);
  if (pgmData[2]) checkMark(98, true);
  if (pgmData[32] == 0) setParams(hwnd, PV_MAINLIST, 1000, 1000);
  checkMark(pgmData[33] == 2 ? 341 : pgmData[33] == 3 ? 342 : 343, true);
  if (pgmData[34]) checkMark(340, true);
  if (pgmData[35]) checkMark(344, true);
}

void keepControlHandles(HWND hwnd) {
  hwnd1 = WinWindowFromID(hwnd, 1000);
  hwnd2 = WinWindowFromID(hwnd, 1001);
  hwnd3 = WinWindowFromID(hwnd, 1002);
  hwnd4 = WinWindowFromID(hwnd, 1003);
  hwnd5 = WinWindowFromID(hwnd, 1004);
  hwnd6 = WinWindowFromID(hwnd, 1005);
  hwnd7 = WinWindowFromID(hwnd, 1006);
  hwnd8 = WinWindowFromID(hwnd, 1009);
  hwnd9 = WinWindowFromID(hwnd, 1007);
  hwnd10 = WinWindowFromID(hwnd, 1008);
  hwnd11 = WinWindowFromID(hwndFrame, FID_MINMAX);
  hwnd12 = WinWindowFromID(hwndFrame, FID_SYSMENU);
  hwndMainDlg = hwnd;
  INUSE = 0;
}

}  // namespace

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

HWND OpenMain(HWND hwndOwner, PVOID pInfo) {
  if (hwndOwner != HWND_DESKTOP && WinQueryWindowUShort(hwndOwner, QWS_ID) == FID_CLIENT)
    hwndOwner = WinQueryWindow(hwndOwner, QW_PARENT);
  FRAMECDATA fcd{10,
                 FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                     FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON,
                 0, kMainId};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 0, 0,
                               hwndOwner == HWND_DESKTOP ? 0 : hwndOwner, HWND_TOP, kMainId, &fcd,
                               nullptr);
  if (!frame) return 0;
  if (!WinLoadDlg(frame, frame, MainDlgProc, 0, kMainId, pInfo)) {
    WinDestroyWindow(frame);
    return 0;
  }
  WinShowWindow(frame, TRUE);
  return frame;
}

void initMainDialog(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
  if (!mp2) mp2 = new _MAINFORMINFO{};
  HandleMessage(hwndFrame, hwnd, WM_INITDLG, mp1, mp2);
  addSwEntry(hwnd);
  setBasePath();
  // Never the root's files in place of a folder too long to name.
  if (!basePath[0]) refuseStart("The current folder could not be found, or its path is longer than 254 characters.", 1);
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
    copyString(datFile, tempDatFile);
  else
    firstStart(hwnd, frameRect);

  hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);
  ACCUM = static_cast<ULONG>(pgmData[8]);
  CURMODONLY = static_cast<ULONG>(pgmData[9]);
  CASESENSITIVE = static_cast<ULONG>(pgmData[10]);
  NAMEONLY = static_cast<ULONG>(pgmData[11]);

  if (!chkQNB(dFile)) listWritten = false;
  // What a resize that did not finish left beside the modules.
  for (const DATAMOD& m : qnb)
    if (m.noteText[0]) removeResizeLeftovers(m.noteText);
  if (!listWritten) listErrorMsg(hwnd);
  setStaleIndexHandler([] { reloadCurrentModule(hwndMainDlg); });

  HWND list = WinWindowFromID(hwnd, 1000);
  initLoad_index(list, datFile);
  WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));

  setCheckMarks(hwnd);
  WinSetWindowPos(hwndFrame, HWND_TOP, frameRect.x, frameRect.y, frameRect.cx, frameRect.cy,
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  oldPointer = WinQueryPointer(HWND_DESKTOP);
  newPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  keepControlHandles(hwnd);
  WinSetWindowText(hwndFrame, mainTitle(WW));
  subclassMainList(list);
  setStatus(hwnd, datFile);
  if (hwndHelp) WinAssociateHelpInstance(hwndHelp, hwndFrame);
  hwndMLBox = list;
  hwndMLBPopup = WinLoadMenu(list, 0, 660);
  nCho = -1;
  lastEditChoice = -1;
  lastEditFile[0] = 0;
}

void shutdownMain(HWND hwnd) {
  // An export still writing its file finishes it first.
  waitForExports();
  removeDragFolder();
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE);
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  pgmData[0] = swp.x;
  pgmData[1] = swp.y;
  pgmData[36] = swp.cx;
  pgmData[37] = swp.cy;
  pgmData[2] = WW;
  pgmData[3] = fileP;
  pgmData[8] = static_cast<int32_t>(ACCUM);
  if (ASSOCI == 1 && !restoreUserList()) {
    // Kept safe all the same: the next start puts it back.
    std::string text = std::string("The module list could NOT be written back to QUILLET.DAT! It is kept in ") +
                       KEPTLISTNAME + " and comes back at the next start.";
    DosBeep(1000, 100);
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
  }
  const char* lastModule = ASSOCI == 1 ? datFileOrg : datFile;
  bool saved = PrfWriteProfileString(HINI_USERPROFILE, APPNAME, "FILEEXT", EXTENTION);
  saved = PrfWriteProfileString(hini, APPNAME, "DATAFILE", lastModule) && saved;
  saved = PrfWriteProfileString(hini, APPNAME, "DEFLOADMOD", stickyName) && saved;
  saved = PrfWriteProfileData(hini, APPNAME, "WINPOS", pgmData, PGMDATA_SIZE) && saved;
  saved = PrfWriteProfileData(hini, APPNAME, "WINPRES", pValue, PVALUE_SIZE) && saved;
  if (!saved) {
    DosBeep(1000, 100);
    if (WinMessageBox(HWND_DESKTOP, hwnd, "The settings could NOT be saved! Quit without saving them?",
                      "Error ...", 0, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != MBID_YES) {
      return;
    }
  }
  if (ASSOCI == 1) copyString(datFile, datFileOrg);
  DosCloseEventSem(hev);
  DosCloseEventSem(hevS);
  WinDismissDlg(hwndFrame, 2);
  WinDestroyWindow(hwndFrame);
  DosExit(EXIT_PROCESS, 0);
}

int quilletMain(int argc, char** argv) {
  HAB hab = WinInitialize(0);
  if (!hab) return 1;
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return 1;
  }
  registerResources();
  pMainFormInfo = new _MAINFORMINFO{};
  readExtension();
  if (!readCommandLine(argc, argv))
    refuseStart("The path of the data file named on the command line is longer than 254 characters.",
                static_cast<ULONG>(-1));
  checkCommandLineModule();
  createHelpInstance(hab);
  scrWid = static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  scrLen = static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  hwndMainFrame = OpenMain(HWND_DESKTOP, pMainFormInfo);
  if (!hwndMainFrame) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 1;
  }
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  WinDestroyWindow(hwndMainFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
