// The ids of the history windows: a record's kept versions (dialog 760),
// one kept version shown (761) and a module's deleted records (762).
#pragma once

#include "platform/pm_types.h"

namespace HistoryIds {

inline constexpr ULONG kDialog = 760;
inline constexpr ULONG kCaption = 765;  // what the list holds, or that it is empty
inline constexpr ULONG kList = 766;
inline constexpr ULONG kNote = 767;     // what Restore does
inline constexpr USHORT kView = 768;
inline constexpr USHORT kRestore = 769;
inline constexpr USHORT kClose = 2;  // DID_CANCEL: Escape closes the window

}  // namespace HistoryIds

namespace VersionIds {

inline constexpr ULONG kDialog = 761;
inline constexpr ULONG kCaption = 765;  // the version's name, size and moment
inline constexpr ULONG kEditor = 770;
inline constexpr USHORT kRestore = 769;
inline constexpr USHORT kClose = 2;  // DID_CANCEL: Escape closes the window

}  // namespace VersionIds

namespace DeletedIds {

inline constexpr ULONG kDialog = 762;
inline constexpr ULONG kCaption = 765;
inline constexpr ULONG kList = 766;
inline constexpr ULONG kNote = 767;
inline constexpr USHORT kView = 768;
inline constexpr USHORT kRestore = 769;
inline constexpr USHORT kClose = 2;  // DID_CANCEL: Escape closes the window

}  // namespace DeletedIds
