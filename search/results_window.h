// The results windows of the accumulative searches, dialog 690: the text
// results (results1Proc) and the name results (results2Proc), filled by
// their worker, from which results are opened in the View and Edit
// windows, printed, saved and dragged out.
#pragma once

#include <memory>

#include "platform/pm.h"

class SearchSession;

// Runs the text or the name results window of `session` modally, owned by
// the main dialog; 1 when it ended with 1 (the caller ignores it).
int results1(HWND owner, std::shared_ptr<SearchSession> session);
int results2(HWND owner, std::shared_ptr<SearchSession> session);

MRESULT results1Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT results2Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Show the record in dataRecs in the open View or Edit window.
int loadNewR1Rec(HWND results, HWND view);
int loadNewR1ERec(HWND results, HWND edit);
