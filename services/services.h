// What the shell offers every window of the program: the main window's
// status line and the hold on its commands while a record window is
// open, and the plain message box.
#pragma once

#include "platform/pm.h"

// Writes the status line: file name, record count, record size.
void setStatus(HWND hwndDlg, const char* path);
// The record windows hold the rest of the main window while they are open:
// mode 0 disables Edit and View, 3 only Edit, 2 only View.
void disableMainScrX(HWND hwnd, int mode);
void enableMainScrX(HWND hwnd);
// A message box without owner, OK and the exclamation icon.
void msgOK(const char* title, const char* text);
