// The ids of the main window: dialog 256, its menu bar 256, the main
// list's popup menu 660, and the commands other windows send it.
#pragma once

#include "platform/pm_types.h"

namespace MainIds {

inline constexpr ULONG kDialog = 256;  // also the frame's id and its menu bar
inline constexpr ULONG kList = 1000;
inline constexpr USHORT kEdit = 1001;
inline constexpr USHORT kView = 1002;
inline constexpr USHORT kAdd = 1003;
inline constexpr USHORT kSearch = 1004;
inline constexpr USHORT kDelete = 1005;
inline constexpr USHORT kQuit = 1006;
inline constexpr USHORT kPreviousModule = 1007;  // "<"
inline constexpr USHORT kNextModule = 1008;      // ">"
inline constexpr ULONG kStatus = 1009;           // the status line

// The menu bar.
inline constexpr USHORT kOptions = 100;
inline constexpr USHORT kFind = 480;  // the Find window, also Ctrl+L
inline constexpr USHORT kAbout = 101;
inline constexpr USHORT kImportFile = 99;
inline constexpr USHORT kDefaultModule = 641;
inline constexpr USHORT kResize = 391;
inline constexpr USHORT kEncoding = 392;       // the current module's text encoding
inline constexpr USHORT kHistoryLimits = 393;  // the limits of the current module's history
inline constexpr USHORT kExtension = 1200;
inline constexpr USHORT kSettings = 120;
inline constexpr USHORT kPromptName = 121;
inline constexpr USHORT kConfirmPrint = 621;
inline constexpr USHORT kConfirmPrintAll = 622;
inline constexpr USHORT kWordWrap = 98;
inline constexpr USHORT kOpenEdit = 620;
inline constexpr USHORT kAutoStamp = 457;
inline constexpr USHORT kStampSettings = 345;
inline constexpr USHORT kTimeOnly = 341;
inline constexpr USHORT kDateOnly = 342;
inline constexpr USHORT kTimeAndDate = 343;
inline constexpr USHORT kWeekday = 344;
inline constexpr USHORT kTwelveHour = 340;
inline constexpr USHORT kForceDefaults = 33;
inline constexpr USHORT kForceEdit = 34;
inline constexpr USHORT kForceView = 35;
inline constexpr USHORT kForceSearchView = 36;
inline constexpr USHORT kForceAdd = 37;
inline constexpr USHORT kForceMainList = 455;
inline constexpr USHORT kSetModules = 229;
inline constexpr USHORT kHelp = 479;

// The main list's popup menu.
inline constexpr ULONG kListPopup = 660;
inline constexpr USHORT kColors = 453;
inline constexpr USHORT kFonts = 454;
inline constexpr USHORT kCopyRecord = 661;
inline constexpr USHORT kMoveRecord = 662;
inline constexpr USHORT kSaveAll = 667;
inline constexpr USHORT kRecordHistory = 663;   // the selected record's kept versions
inline constexpr USHORT kDeletedRecords = 668;  // the module's deleted records

// Commands the other windows send or post.
inline constexpr USHORT kShowStatus = 103;     // the status line afresh
inline constexpr USHORT kShowStatusToo = 430;  // ... the same
inline constexpr USHORT kReloadList = 470;     // the main list from the module's file
inline constexpr USHORT kNextRecord = 597;     // the next record in the View window
inline constexpr USHORT kPreviousRecord = 598;
inline constexpr USHORT kImportDropped = 2001;  // the file dropped on the main list

}  // namespace MainIds
