// The ids of the search view, dialog 6, and its popup menu 673.
#pragma once

#include "platform/pm_types.h"

namespace SearchViewIds {

inline constexpr ULONG kDialog = 6;
inline constexpr ULONG kName = 901;
inline constexpr ULONG kEditor = 902;
inline constexpr USHORT kOriginal = 904;
inline constexpr USHORT kContinue = 905;
inline constexpr USHORT kForward = 907;   // "+"
inline constexpr USHORT kBackward = 909;  // "-"
inline constexpr USHORT kClear = 910;     // "Cl~r"
inline constexpr USHORT kCurrent = 911;
inline constexpr USHORT kNotFound = 224;  // the in-record search found nothing
inline constexpr ULONG kPopup = 673;

}  // namespace SearchViewIds
