// The main window, dialog 256: the record list of the current module, the
// command buttons, the module buttons, the status line; every command of
// the program enters here.
#pragma once

#include "platform/pm.h"

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Writes the status line: file name, record count, record size.
void setStatus(HWND hwndDlg, const char* path);
// The record windows hold the rest of the main window while they are open:
// mode 0 disables Edit and View, 3 only Edit, 2 only View.
void disableMainScrX(HWND hwnd, int mode);
void enableMainScrX(HWND hwnd);
// A message box without owner, OK and the exclamation icon.
void msgOK(const char* title, const char* text);

// The first-start dialogs (extension, then modules); false when the user
// chose no module.
bool runFirstStartDialogs(HWND hwnd);
