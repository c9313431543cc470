// The search within an open record: "+" (next occurrence), "-" (previous
// occurrence) and "Cl~r" (forget the string) of the View and Edit Record
// windows and the search view, also on F2, F3 and F4, and the prompt that
// asks for the string, "Search Current Record" (dialog 210).
//
// The string is asked for once and reused until Cl~r; a window opened from
// the search results or the search view starts with the global search
// string in force.
#pragma once

#include "platform/pm.h"
#include "records/editor_table.h"

// The string a window searches, and its state.
struct LocalSearch {
  char* text;              // the string in force (SCHTEXTLEN bytes), upper-cased unless exact
  char* typed;             // the string as typed (SCHTEXTLEN bytes), given back by Cl~r
  int* exact;              // 1 "Case Sensitive", 0 a-z and A-Z alike
  int* promptOpen;         // 1 while the prompt is open; null when nobody asks
  int inForce;             // a string is in force: "+" and "-" do not ask for one
  unsigned recordLen = 0;  // the record length of the text searched; 0: FIXEDLEN
};

// What sets a window's search apart.
struct LocalSearchWindow {
  ULONG editor;                                    // the editor searched
  USHORT notFound;                                 // its not-found command
  int (*prompt)(HWND owner, LocalSearch* search);  // its prompt
  bool searchesEmpty;                              // an empty editor is searched too
};

// The View and Edit windows' search, on the global search string
// (schText, xtext, CASE) and INUSE; one of the two windows is open at a time.
extern LocalSearch recordSearch;

// Dialog 210 owned by the View window, the Edit window or the search view:
// asks for a string of at least 3 characters and whether it is case
// sensitive, into `search`. 1 when it was given (OK), else 0; the editor
// of the owner has the focus again.
int vSearchRec(HWND owner, LocalSearch* search);
int eSearchRec(HWND owner, LocalSearch* search);
int sSearchRec(HWND owner, LocalSearch* search);
MRESULT vSearchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT eSearchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT sSearchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// "+" and "-": asks for the string when none is in force, then selects the
// next or previous occurrence in the editor (a beep), or sends the
// window's not-found command; posts 122 (the line shown).
void localSearchForward(HWND dlg, const LocalSearchWindow& w, LocalSearch* search);
void localSearchBackward(HWND dlg, const LocalSearchWindow& w, LocalSearch* search);
// Ctrl+F: asks for a string anew (the one in force offered, as typed) and
// searches forward for it; cancelled, the string in force stays.
void localSearchAsk(HWND dlg, const LocalSearchWindow& w, LocalSearch* search);
// The not-found command: the selection collapsed to its end, three
// falling beeps; the string stays in force.
void localSearchNotFound(HWND dlg, const LocalSearchWindow& w);
// Cl~r: the selection collapsed, four rising beeps, the string forgotten.
void localSearchClear(HWND dlg, const LocalSearchWindow& w, LocalSearch* search);
// The same without the beeps (a window loaded afresh or closed).
void localSearchReset(HWND dlg, const LocalSearchWindow& w, LocalSearch* search);
// Puts the string in search->text in force: its typed copy taken, and
// upper-cased unless `exact`.
void localSearchStart(LocalSearch* search, int exact);

// The View and Edit windows: carries out "+", "-", "Cl~r", the
// not-found command of the window and Ctrl+F's; false for any other
// command.
bool recordSearchCommand(HWND dlg, const RecordEditor& e, USHORT id);
// Forgets the window's string without a beep (commands 450 and 2010, OK,
// Cancel and the window's end).
void resetRecordSearch(HWND dlg, const RecordEditor& e);
// The end of a View or Edit window: no string in force, CASE 0, the prompt
// not open; the typed string back in force after a window opened from the
// search results (`fromResults`).
void endRecordSearch(bool fromResults);
// A window opened or loaded from the search results: the global search
// string in force with the remembered "Case Sensitive" choice, and its
// first occurrence in the record selected at once ("+" posted).
void searchFromResults(HWND dlg, const RecordEditor& e);
