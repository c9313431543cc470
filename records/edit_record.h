// The Edit Record window, dialog 3: one record's name and text changed and
// written back into the record's own slot.
#pragma once

#include "platform/pm.h"

// Runs the window for the record in dataRecs, read from slot nCho of
// datFile. TRUE when it ended with Save; the record is then on disk.
// While it runs, the main window stays usable and loads other records
// into it with loadNewERec.
BOOL editRec(HWND owner);
// Shows the record in dataRecs (slot nCho of datFile) in the open Edit
// window, dropping what the window held; 1.
int loadNewERec(HWND caller, HWND window);

MRESULT editRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
