// The global search's workers, each started by the main window's Search
// command with its search session as its argument (handToThread,
// search_session.h): searchNames stops at every name that matches and asks
// whether to go on; result2Recs and resultRecs collect every matching name
// or text into the results window. The interactive text search,
// searchRecs, is in search_recs.h.
#pragma once

#include "engine/scanner.h"
#include "platform/pm.h"
#include "search/module_walk.h"

class ScanPool;
class SearchSession;

// The main window is held (main_hold.h) by the one who starts searchNames;
// the worker gives it back at its end.
void searchNames(void* session);
void result2Recs(void* session);
void resultRecs(void* session);

// Dialog 380 (continue the name search?) and dialog 5 (no more matches),
// each given the session (their answer: its `current`).
MRESULT continueNamesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT noMoreMatchesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Dialog 5 over the main window, the answer at 0 until given; its result.
int noMoreMatches(SearchSession& session);

// A module the scanner could not read to its end is told; the walk goes on.
void reportScan(HWND dlg, ScanResult result);

// Module i of a text search's walk shown in the main list (shown: it could
// be loaded) and its scan taken from the read-ahead (Cancelled once the
// search is stopped), in list order as the walk goes; `first`, if any, is
// done on the main dialog's thread in the step that shows the module
// (false: it is not shown).
struct ShownScan {
  bool shown = false;
  ModuleScan scan;
};
ShownScan showAndTake(ModuleWalk& walk, ScanPool& pool, int i, const BeforeShow* first = nullptr);
