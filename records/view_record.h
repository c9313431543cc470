// The View Record window, dialog 440: one record read-only, stepping
// through the main list with "<" and ">".
#pragma once

#include "platform/pm.h"

// Runs the window for the record in dataRecs; returns when it is closed.
// While it runs, the main window stays usable and loads further records
// into it with loadNewRec.
void viewRec(HWND owner);
// Shows the record in dataRecs in the open View window; 1.
int loadNewRec(HWND caller, HWND window);

MRESULT viewRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
