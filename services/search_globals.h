// The search's process-wide state that other subsystems see: the request
// of the search dialog, the flags the workers and the results windows
// share, and the handles of the open results window.
#pragma once

#include <atomic>

#include "platform/pm.h"

inline constexpr int SCHTEXTLEN = 40;  // a search string with its terminator

// The request (the search dialog writes it).
extern char schText[SCHTEXTLEN];  // the search string, at most 39 characters
extern char xtext[SCHTEXTLEN];    // its saved copy
extern int CASE;                  // 1 exact, 0 a-z and A-Z alike
extern int ORIGCASE;              // CASE as the last request was accepted
extern ULONG NAMESEARCH;          // the last request searches names (1) or texts (0)
extern HEV hev;                   // start of an accumulative search
extern HEV hevS;                  // the search view's answer

// Shared by the workers, the results windows and the main window.
extern std::atomic<int> BUSY;     // a search worker is scanning: the wait pointer shows
extern std::atomic<int> CONT;     // 0 stops the accumulative text search
extern ULONG CURRENT;             // end of an interactive search: 1 stay, 0 go back
extern int gCurMod;               // module list entry the text workers search
extern int qFactor[50];           // results from each module list entry

// The open results window.
extern HWND hwndResults;          // its list box 691
extern HWND hwndRFrame;           // the results dialog
extern HWND hwndResults1;         // the text results dialog
extern HWND hwndResults2;         // the name results dialog
extern ULONG ESEARCH;             // a record window is opened from the text results
extern ULONG NSEARCH;             // ... from the name results
extern char tempDragFile[256];    // the file of the drag in progress
