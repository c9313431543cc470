// The main list's subclass: its popup menu, the colours and fonts dropped
// on it, and (while no record window is open) nothing else of its own.
#pragma once

#include "platform/pm.h"

MRESULT nWinProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Subclasses list box 1000, keeping its procedure in its QWL_USER word.
void subclassMainList(HWND list);
