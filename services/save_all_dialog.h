// Dialog 370, "Save All records to file": the name of the file that the
// main window's module export and the results windows' Save All write.
#pragma once

#include "platform/pm.h"

inline constexpr int CWDFOUNDLEN = 295;
extern char cwdFound[CWDFOUNDLEN];  // the last file name confirmed, "" at start-up

// Runs dialog 370 modally, owned by `owner`. 1 when the user confirmed a
// file name (then in cwdFound), 0 when cancelled.
int saveAllF(HWND owner);
MRESULT saveALLFProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
