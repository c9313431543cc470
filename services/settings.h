// The settings array pgmData ("WINPOS" in QUILLET.INI) by its slots: the
// options and the windows' saved rectangles. Slots 46 to 59 are reserved:
// read and written back with the rest, used by nobody.
#pragma once

#include <cstdint>

inline constexpr int PGMDATA_COUNT = 60;

extern int32_t pgmData[PGMDATA_COUNT];  // options and window rectangles ("WINPOS")

enum class Setting : int {
  MainX = 0,  // the main window's x, y (its cx, cy are 36 and 37)
  MainY = 1,
  WordWrap = 2,          // word wrap in the record editors
  PromptName = 3,        // ask for a record name when adding
  ForceView = 4,         // default colours and fonts forced in the View window,
  ForceEdit = 5,         // ... the Edit window,
  ForceSearchView = 6,   // ... the search view,
  ForceAdd = 7,          // ... the Add window
  Accumulative = 8,      // the search collects every match
  CurrentOnly = 9,       // the search walks the current module only
  CaseSensitive = 10,    // the search is case sensitive
  NamesOnly = 11,        // the search looks at record names
  OpenEdit = 12,         // Enter in the main list opens the Edit window, else View
  ConfirmPrint = 13,     // ask before printing a record
  ConfirmPrintAll = 14,  // ask before printing all results
  ViewRect = 15,         // the View window's cx, cy, x, y (four slots)
  EditRect = 19,         // the Edit window's
  SearchViewRect = 23,   // the search view's
  AddRect = 27,          // the Add window's
  AutoStamp = 31,        // the date/time stamp in new records
  ForceMainList = 32,    // default colours and fonts forced in the main list
  StampKind = 33,        // 1 time and date, 2 time only, 3 date only
  TwelveHour = 34,       // the stamp's clock has 12 hours, am/pm
  Weekday = 35,          // the stamp names the weekday
  MainCx = 36,
  MainCy = 37,
  ResultsRect = 38,  // the results windows' cx, cy, x, y
  FindRect = 42,     // the Find window's cx, cy, x, y (0 0 0 0: not placed yet)
};

// The slot of a setting.
inline int32_t& pgm(Setting s) { return pgmData[static_cast<int>(s)]; }
// The four slots from s on: cx, cy, x, y of a window.
inline int32_t* pgmRect(Setting s) { return pgmData + static_cast<int>(s); }

// The options by the names the program has long used for them (once copies
// kept beside the array); each is its slot.
inline int32_t& WW() { return pgm(Setting::WordWrap); }
inline int32_t& fileP() { return pgm(Setting::PromptName); }
inline int32_t& ACCUM() { return pgm(Setting::Accumulative); }
inline int32_t& CURMODONLY() { return pgm(Setting::CurrentOnly); }
inline int32_t& CASESENSITIVE() { return pgm(Setting::CaseSensitive); }
inline int32_t& NAMEONLY() { return pgm(Setting::NamesOnly); }
