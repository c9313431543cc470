/*
 * Ends the session in an order that lets the user still back out. The frame's rectangle goes
 * through pgm into pgmData, so it is taken before WINPOS is written. The module watch, the windows
 * and the process end only once the settings are saved or the user gives them up.
 */
#include "shell/main_shutdown.h"

#include <string>

#include "services/current_module.h"
#include "services/file_drag.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "services/workers.h"
#include "shell/module_watch.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

void shutdownMain(HWND hwnd) {
  // An export still writing its file, or a print on its way to the
  // printer, finishes first.
  if (workersRunning()) WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
  waitForWorkers();
  removeDragFolder();
  // Restored first, so that a minimized or maximized frame does not leave its temporary rectangle
  // in the settings.
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE);
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  pgm(Setting::MainX) = swp.x;
  pgm(Setting::MainY) = swp.y;
  pgm(Setting::MainCx) = swp.cx;
  pgm(Setting::MainCy) = swp.cy;
  if (ASSOCI == 1 && !restoreUserList()) {
    // Kept safe all the same: the next start puts it back.
    std::string text =
        std::string("The module list could NOT be written back to QUILLET.DAT! It is kept in ") +
        KEPTLISTNAME + " and comes back at the next start.";
    DosBeep(1000, 100);
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
  }
  // With ASSOCI at 1 the next start gets datFileOrg, not the module shown now.
  const char* lastModule = ASSOCI == 1 ? datFileOrg : currentModule().datFile.c_str();
  bool saved = PrfWriteProfileString(HINI_USERPROFILE, APPNAME, "FILEEXT", EXTENTION);
  // The call stands before `&& saved`, so one failed write does not skip the later ones.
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
  // Changed only past the return above: a session that goes on keeps its current module.
  if (ASSOCI == 1) currentModule().datFile = std::string(fixedView(datFileOrg));
  endModuleWatch();
  WinDismissDlg(hwndFrame, 2);
  WinDestroyWindow(hwndFrame);
  DosExit(EXIT_PROCESS, 0);
}
