// What the record windows share with the global search: the string the
// last request searched for (the record windows' own search starts from
// it), the wait pointer's flag while a worker scans, and the open results
// window. A search itself is a SearchSession (search/search_session.h).
#pragma once

#include <atomic>

#include "platform/pm.h"

inline constexpr int SCHTEXTLEN = 40;  // a search string with its terminator

// The string searched (the search dialog writes it, the record windows'
// search reads and changes it).
extern char schText[SCHTEXTLEN];  // the search string, at most 39 characters
extern char xtext[SCHTEXTLEN];    // its copy as the last request typed it
extern int CASE;                  // 1 exact, 0 a-z and A-Z alike

extern std::atomic<int> BUSY;  // a search worker is scanning: the wait pointer shows

// The open results window.
extern HWND hwndResults;   // its list box 691
extern HWND hwndRFrame;    // the results dialog
extern HWND hwndResults1;  // the text results dialog
extern HWND hwndResults2;  // the name results dialog
extern ULONG ESEARCH;      // a record window is opened from the text results
extern ULONG NSEARCH;      // ... from the name results
