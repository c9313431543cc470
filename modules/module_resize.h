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
// dialog `hwndDlg` and its current module. Does nothing while a resize
// runs.
void startResize(HWND hwndDlg);

// Sent by the worker to the main dialog once the module is resized or left
// as it was: mp1 the module's path. The main dialog answers with
// showResizedModule: the module loaded afresh into its list (read-only,
// its record length as the file has it now), the status line, the first
// item selected; 1.
inline constexpr ULONG WM_RESIZED = WM_USER + 62;
MRESULT showResizedModule(HWND mainDlg, MPARAM mp1);
// True from startResize until the worker has let the main window go.
bool resizeRunning();

// The worker; its argument is the job startResize made. It lets the main
// window go and ends itself.
void resizeQNB(void* job);

// Runs dialog 590 owned by `owner` for a module of record length len: 1
// when it ended with OK (sModSize then holds the size chosen in bytes), 0
// otherwise.
int newSizePrompt(HWND owner, unsigned len);
MRESULT newSizeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
