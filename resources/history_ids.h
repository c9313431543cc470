// The ids of the history windows: a record's kept versions (dialog 760),
// one kept version shown (761), a module's deleted records (762) and the
// limits of a module's history (763).
#pragma once

#include "platform/pm_types.h"

// The controls of the two lists of versions, 760 and 762, which one
// dialog procedure serves.
namespace VersionListIds {

inline constexpr ULONG kCaption = 765;  // what the list holds, or that it is empty
inline constexpr ULONG kList = 766;
inline constexpr ULONG kNote = 767;  // what Restore does
inline constexpr USHORT kView = 768;
inline constexpr USHORT kRestore = 769;
inline constexpr USHORT kClose = 2;  // DID_CANCEL: Escape closes the window

}  // namespace VersionListIds

namespace HistoryIds {

inline constexpr ULONG kDialog = 760;

}  // namespace HistoryIds

namespace DeletedIds {

inline constexpr ULONG kDialog = 762;

}  // namespace DeletedIds

namespace VersionIds {

inline constexpr ULONG kDialog = 761;
inline constexpr ULONG kCaption = 765;  // the version's name, size and moment
inline constexpr ULONG kEditor = 770;
inline constexpr USHORT kRestore = 769;
inline constexpr USHORT kClose = 2;

}  // namespace VersionIds

namespace LimitsIds {

inline constexpr ULONG kDialog = 763;
inline constexpr ULONG kKeep = 771;   // versions kept of each record
inline constexpr ULONG kBytes = 772;  // megabytes the history may take
inline constexpr USHORT kOk = 1;
inline constexpr USHORT kCancel = 2;

}  // namespace LimitsIds
