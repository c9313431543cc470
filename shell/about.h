// The About box.
#pragma once

#include "platform/pm.h"

void about(HWND hwndOwner);
MRESULT aboutProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
