// The global search's workers, each started by the main window's Search
// command with the main dialog window as its argument: searchNames stops
// at every name that matches and asks whether to go on; result2Recs and
// resultRecs collect every matching name or text into the results window.
// The interactive text search, searchRecs, is in search_recs.h.
#pragma once

#include "platform/pm.h"
#include "engine/scanner.h"

class ModuleWalk;

// The main window is held (main_hold.h) by the one who starts searchNames;
// the worker gives it back at its end.
void searchNames(void* hwndDlg);
void result2Recs(void* hwndDlg);
void resultRecs(void* hwndDlg);

// Stop of an accumulative search (the results window's Stop and Quit):
// CONT = 0, and the modules being scanned ahead are given up at once.
// Callable from any thread.
void stopSearch();

// Dialog 380 (continue the name search?) and dialog 5 (no more matches).
MRESULT continueNamesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT noMoreMatchesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What the interactive workers share: a module the scanner could not read
// is told; the main window put back at the end of the walk (see the
// definitions).
void reportScan(HWND dlg, ScanResult result);
void putMainWindowBack(HWND dlg, ModuleWalk& walk);
