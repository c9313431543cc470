// The search request, dialog 4: the search string and the four options,
// and the main window's Search command, which starts the worker and the
// results window the request asks for.
#pragma once

#include "platform/pm.h"

struct SearchRequest;

// Runs dialog 4 owned by `owner`; 1 when the request was accepted (OK),
// which is then in *request, else 0. The check boxes are kept as settings
// either way.
int searchRec(HWND owner, SearchRequest* request);
MRESULT searchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The Search command of the main dialog: asks for the request and starts
// the worker that carries it out; for an accumulative search it returns
// when the results window is closed.
void searchCommand(HWND hwndDlg);
