// The resize of the current module (menu command 391): the worker
// resizeQNB, which holds the main window while it measures the module,
// asks for the new record length in dialog 590 and has the store write
// and swap in the new copy; the main list is loaded afresh afterwards.
#pragma once

#include "platform/pm.h"

// Before dialog 590: the smallest size offered, in kbytes (1 to 30); after
// its OK: the size chosen, in bytes.
extern int sModSize;

// Command 391: holds the main window and starts resizeQNB for the main
// dialog `hwndDlg`. Does nothing while a resize runs.
void startResize(HWND hwndDlg);
// True from startResize until the worker has let the main window go.
bool resizeRunning();

// The worker; its argument is the main dialog. It lets the main window go
// and ends itself.
void resizeQNB(void* hwndDlg);

// Runs dialog 590 owned by `owner`: 1 when it ended with OK (sModSize then
// holds the size chosen in bytes), 0 otherwise.
int newSizePrompt(HWND owner);
MRESULT newSizeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
