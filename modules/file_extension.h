// The module file extension dialog (1250): at first use and from the menu.
#pragma once

#include "platform/pm.h"

// The menu variant: a valid extension deletes the module list and ends the
// program; Cancel changes nothing.
ULONG setFE(HWND owner);
// The first-use variant: Cancel ends the program.
ULONG setINITFE(HWND owner);
MRESULT setFEProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT setFEProcINIT(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// True for a period and three characters that can be part of a file name.
bool validExtension(const char* text);
