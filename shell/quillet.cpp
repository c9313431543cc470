#include "shell/quillet.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "build_info.h"
#include "resources/main_window_ids.h"
#include "resources/resources.h"
#include "services/record_history.h"
#include "services/shell_globals.h"
#include "shell/main_start.h"
#include "shell/main_window.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/store_io.h"

namespace {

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

// A module named on the command line that is not there and whose folder
// is missing (or no folder) can be neither opened nor created: it is
// refused before anything is written, the user's list left as it is.
void checkCommandLineModule() {
  if (!dFile[0] || !endsWithExtension(dFile) || storeIo().kind(dFile) != FileKind::None) return;
  std::string folder = directoryOf(dFile);
  FileKind kind = storeIo().kind(folder);
  if (kind == FileKind::Directory) return;
  std::string why =
      kind == FileKind::None ? "its folder " + folder + " does not exist" : folder + " is no folder";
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

}  // namespace

HWND OpenMain(HWND hwndOwner, PVOID pInfo) {
  if (hwndOwner != HWND_DESKTOP && WinQueryWindowUShort(hwndOwner, QWS_ID) == FID_CLIENT)
    hwndOwner = WinQueryWindow(hwndOwner, QW_PARENT);
  FRAMECDATA fcd{10,
                 FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_TASKLIST |
                     FCF_NOBYTEALIGN | FCF_ICON | FCF_ACCELTABLE,
                 0, MainIds::kDialog};
  HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 0, 0, hwndOwner == HWND_DESKTOP ? 0 : hwndOwner,
                      HWND_TOP, MainIds::kDialog, &fcd, nullptr);
  if (!frame) return 0;
  if (!WinLoadDlg(frame, frame, MainDlgProc, 0, MainIds::kDialog, pInfo)) {
    WinDestroyWindow(frame);
    return 0;
  }
  WinShowWindow(frame, TRUE);
  return frame;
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
  keepHistoryTime();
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
