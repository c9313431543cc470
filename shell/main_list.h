// The main list's subclass: its popup menu, the colours and fonts dropped
// on it, the drag of the selected record out as a file and the drop of one
// file, which becomes records (command 2001). While a record window is
// open it does nothing of its own.
#pragma once

#include "platform/pm.h"

MRESULT nWinProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Subclasses list box 1000, keeping its procedure in its QWL_USER word.
void subclassMainList(HWND list);
