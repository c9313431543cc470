// Record names: lookups between the sorted main list, the index and a
// name; the duplicate checks of file import; the dialogs that ask for
// another name; the full-module message of file import. Names compare
// without regard to letter case.
#pragma once

#include "platform/pm.h"
#include "store/module_format.h"

extern char ntName[NAMELEN];  // the name proposed for a record file import makes

// Position of the first main-list item equal to the name; -1 when none.
int chkName(HWND hwnd, const char* name);
// Index entry whose name is the text of main-list item `position`, among
// the first (item count) entries; -1 when none.
int compName(HWND mainDlg, int position);
// Index entry among 0 to n - 1 with the name; -1 when none.
int compName2(const char* name, int n);
// Position of the name in list box 1000 of the main dialog; -1 when none.
int matchName(HWND mainDlg, const char* name);
// Position of the name in the given list box; -1 when none.
int matchListName(HWND list, const char* name);
// Index entry of the loaded index with the name, up to the first empty
// entry; -1 when none.
int compIndexName(HWND hwnd, const char* name);

// ntName = the file name part of the path (after its last "/"), in the
// current module's encoding, cut to 39 bytes at a character. False (ntName
// empty, *bad the character) when the module cannot store the name.
bool parseName(const char* path, char32_t* bad = nullptr);
// -1 when ntName is empty; 2 when neither ntName nor ntName + " 1" is in the
// main list; otherwise asks for another name (dialog 9): 1 when one was
// given (in ntName), 0 when the user cancelled.
int chkDupeName(HWND mainDlg);
// Dialog 80: the user names the imported record (ntName); TRUE when the
// dialog ended with a free, non-empty name.
BOOL osName(HWND owner);
// Dialog 9 for copy and move (into dataRecs.noteName) and for file import
// (into ntName): 1 when a name of 3 or more characters was given, else 0.
int dupeName(HWND owner);
int dupeImpName(HWND owner);
// Dialog 9 for a deleted record brought back into the current module (into
// dataRecs.noteName), as dupeName.
int dupeRestoredName(HWND owner);
// "Please start another data file!"
void dBaseFull(HWND owner);

MRESULT dupeNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT dupeImpNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT dupeRestoredNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT osNProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
