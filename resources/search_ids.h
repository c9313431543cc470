// The ids of the global search's dialogs: the request (4), the name
// search's question (380), the end of an interactive search (5) and the
// results window (690).
#pragma once

#include "platform/pm_types.h"

namespace SearchIds {

inline constexpr ULONG kDialog = 4;
inline constexpr ULONG kString = 701;
inline constexpr ULONG kNoteName = 605;
inline constexpr ULONG kCaseSensitive = 604;
inline constexpr ULONG kCurrentOnly = 606;
inline constexpr ULONG kAccumulative = 607;
inline constexpr USHORT kOk = 443;
inline constexpr USHORT kCancel = 603;

}  // namespace SearchIds

namespace ContinueIds {

inline constexpr ULONG kDialog = 380;
inline constexpr USHORT kOk = 465;
inline constexpr USHORT kCurrent = 466;
inline constexpr USHORT kOriginal = 467;

}  // namespace ContinueIds

namespace NoMoreIds {

inline constexpr ULONG kDialog = 5;
inline constexpr USHORT kCurrent = 468;
inline constexpr USHORT kOriginal = 469;

}  // namespace NoMoreIds

namespace ResultsIds {

inline constexpr ULONG kDialog = 690;
inline constexpr ULONG kList = 691;
inline constexpr USHORT kView = 692;
inline constexpr USHORT kEdit = 693;
inline constexpr USHORT kPrintAll = 695;
inline constexpr USHORT kQuit = 696;
inline constexpr USHORT kStop = 697;
inline constexpr USHORT kSaveAll = 698;
inline constexpr ULONG kGroup = 101;
// Messages and commands the window takes from the worker and itself.
inline constexpr ULONG kSearchDone = 2020;  // the search has ended
inline constexpr USHORT kShowCount = 1204;  // the count into the title
inline constexpr USHORT kReadText = 1891;   // the selected result into dataRecs (text results)
inline constexpr USHORT kReadNames = 1892;  // ... (name results)

}  // namespace ResultsIds
