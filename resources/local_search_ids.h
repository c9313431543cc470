// The ids of "Search Current Record", dialog 210.
#pragma once

#include "platform/pm_types.h"

namespace LocalSearchIds {

inline constexpr ULONG kDialog = 210;
inline constexpr ULONG kString = 211;
inline constexpr USHORT kOk = 212;
inline constexpr USHORT kCancel = 213;
inline constexpr ULONG kCaseSensitive = 214;

}  // namespace LocalSearchIds
