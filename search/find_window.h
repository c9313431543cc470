// The Find window, dialog 720: find as you type across every module of the
// list. One field; below it the records that hold its text, each line the
// record's name and its module: first those whose names hold it (modules
// in list order, names sorted), then those whose texts hold it, which
// stream in as the modules are scanned. Every change of the field starts
// a new search and stops the one before; a text under 3 characters is
// looked for in names only. The search's "Case Sensitive" and "Current
// module only" rule it.
//
// Up and Down in the field move the selection; Enter opens the selected
// record as a double click in the search results does (View, or Edit with
// "Default Open Edit Mode"), the text found and selected in it; Enter when
// nothing holds the text ends the window so that the main window adds a
// record of that name; Escape closes it.
#pragma once

#include <string>

#include "platform/pm.h"

class HeldNames;

enum class FindEnd {
  Closed,  // Escape, or the window closed
  Add,     // Enter on a text no record holds
};

// What the window is given and gives back.
struct FindParams {
  HeldNames* names = nullptr;  // the names of every module, refreshed at each key
  FindEnd end = FindEnd::Closed;
  std::string name;  // with FindEnd::Add: the text, UTF-8
};

// Runs the window modally over the main dialog `owner`, with the names the
// program holds (read the first time the window opens, kept for the run).
// With FindEnd::Add, *name is the text for the new record's name.
FindEnd findRecords(HWND owner, std::string* name);

// Dialog 720's procedure; WM_INITDLG's mp2 is the FindParams.
MRESULT findRecordsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The lines the list shows at most; the count tells every record found.
inline constexpr int kFindLines = 1000;
