// The layout helper of a dialog that is the client of a frame: it makes
// the dialog the frame's client, sizes the frame around it, and scales the
// dialog's controls when the frame is resized. It also runs the shutdown
// when WM_CLOSE reaches the main dialog.
#pragma once

#include "platform/pm.h"

MRESULT HandleMessage(HWND hwndFrame, HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
