// The main window, dialog 256: the record list of the current module, the
// command buttons, the module buttons, the status line; every command of
// the program enters here.
#pragma once

#include "platform/pm.h"

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
