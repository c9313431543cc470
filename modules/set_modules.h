// The module list dialog "Data files used in Global Searches" (230), the
// drop of module files on its list, and the target chooser (dialog 8).
#pragma once

#include "platform/pm.h"
#include "store/record_store.h"

extern char mcString[PATHLEN];  // the copy or move target chosen in dialog 8

// Runs dialog 230; its result (1 after OK and after Cancel).
ULONG setMod(HWND owner);
MRESULT setModProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The subclass of list box 235 that takes dropped module files.
MRESULT newModProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dialog 8: mode 1 picks a copy target, any other a move target; 1 when a
// target was chosen (mcString), else 0.
int getModList(HWND owner, int mode);
MRESULT gmlProc1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT gmlProc2(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
