// The main window's watch on the files it works with: the modules of the
// list, their folders (where sync tools put their conflict copies) and the
// list file. A change another program makes there reaches the main window
// as WM_FILESCHANGED within a second; the main window then looks at what
// it holds, and tells the windows that show records (module_changes.h).
//
// Every look compares: the current module's index with the one the main
// window loaded or last wrote, the list file with the list in memory, the
// records the windows show with what their modules hold. So the program's
// own writes, which the watch sees as well, cost one look and change
// nothing, and a look never writes a file, so it cannot feed itself.
#pragma once

#include "platform/pm.h"

// Posted by the watch to the main dialog.
inline constexpr ULONG WM_FILESCHANGED = WM_USER + 70;

// Starts the watch of the main dialog, and the first look for conflict
// copies once the main window shows (a posted WM_FILESCHANGED). Without a
// watch from the system the program goes on as before: another program's
// change is found when a change of the program's own is refused.
void startModuleWatch(HWND hwndDlg);
// Ends the watch (at shutdown).
void endModuleWatch();

// WM_FILESCHANGED: the list file taken as another program left it (the
// current module kept current), the current module shown afresh when its
// file changed (the selected name kept selected, the status line
// following), the record windows told, and the conflict copies not offered
// before offered. While a modal window or a worker holds the main window
// the look is put off; while a record window is open, the offer of
// conflict copies is.
void filesChanged(HWND hwndDlg);

// After each command of the main window: the watch follows the module
// list, and a look put off is taken now (posted).
void afterMainCommand(HWND hwndDlg);
