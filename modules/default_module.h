// The default module: the module made current at every start (dialog 10).
#pragma once

#include "platform/pm.h"

// 1 when dialog 10 ended with OK (stickyName set), else 0.
int setDefMod(HWND owner);
MRESULT stickyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
