// The limits of the current module's history (menu command 393, dialog
// 763): how many versions of each record it keeps and how much of the disk
// it may take. The oldest versions beyond new limits go at once, and the
// history file is replaced whole.
#pragma once

#include "platform/pm.h"

// Runs dialog 763 for the current module, owned by `owner`. 1 when new
// limits were set, 0 otherwise (a damaged history is told instead).
int historyLimitsDialog(HWND owner);
MRESULT historyLimitsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
