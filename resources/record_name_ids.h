// The ids of the record name dialogs: "Record name already exists!"
// (dialog 9) and "Enter Record name ..." (80).
#pragma once

#include "platform/pm_types.h"

namespace DupeNameIds {

inline constexpr ULONG kDialog = 9;
inline constexpr ULONG kName = 665;

}  // namespace DupeNameIds

namespace OsNameIds {

inline constexpr ULONG kDialog = 80;
inline constexpr ULONG kName = 81;
inline constexpr USHORT kOk = 82;
inline constexpr USHORT kCancel = 83;

}  // namespace OsNameIds
