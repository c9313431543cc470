// The search view of the interactive text search (dialog 6): each record
// the search finds, shown read-only with the string selected, on a thread
// of its own (searchView). The user looks around in it (the search within
// the record, Home, End, word wrap, Print, Export, copy, colours and
// fonts, dragging it out) and answers: "Con~tinue" (F5) to go on to the
// next match, "~Current" to stop and stay in the module of this record,
// "~Original" to stop and go back to the module shown before the search.
//
// The hand-over is the search session's (search_session.h): the worker
// shows a match and waits; the view answers Continue, "~Current" or
// "~Original". The view keeps its own copy of the record, its record
// length and its local search string, so the worker, which scans on after
// Continue, never shares them with it.
#pragma once

#include <memory>
#include <string>

#include "platform/pm.h"
#include "records/record_editor.h"
#include "services/search_globals.h"
#include "store/module_format.h"

// What the worker hands the view at a match.
struct SearchMatch {
  std::string module;            // the module's path
  unsigned len = 0;              // its record length
  DATA record;                   // the record as stored
  long offset = 0;               // where the string begins in its text
  long length = 0;               // the string's bytes in the module's encoding
  char global[SCHTEXTLEN] = {};  // the global search string, as typed
  int exact = 0;                 // the global search is case sensitive
};

extern const RecordEditor SEARCH_EDITOR;

extern HWND hwndSMLEPopup;  // the view's editor's popup menu 673

class SearchSession;

// The thread of the search view: `start` is a SearchViewStart, held by the
// worker until the answer. Runs dialog 6 modally, owned by the session's
// main dialog; when it ends the search is stopped unless it was answered.
struct SearchViewStart {
  std::shared_ptr<SearchSession> session;  // the search; the view keeps it while it is open
  const SearchMatch* match;                // the first match to show
};
void searchView(void* start);
// Shows the next match in the open view `view` (from the worker thread).
// 1 when it was shown; 0 when the view is gone.
int loadNewSRec(HWND view, const SearchMatch& match);
// Tells the open view that the walk has ended: Con~tinue is disabled. 0
// when the view is gone.
int endOfSearchWalk(HWND view);

MRESULT searchViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The editor's subclass procedure.
MRESULT nSearchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
