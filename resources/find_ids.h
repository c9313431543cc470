// The ids of the Find window, dialog 720: one field, the records that
// hold its text, and the count found so far.
#pragma once

#include "platform/pm_types.h"

namespace FindIds {

inline constexpr ULONG kDialog = 720;
inline constexpr ULONG kLabel = 721;          // "~Find :"
inline constexpr ULONG kField = 722;          // the text looked for
inline constexpr ULONG kList = 723;           // the records that hold it
inline constexpr ULONG kCaseSensitive = 724;  // the search's "Case Sensitive"
inline constexpr ULONG kCurrentOnly = 725;    // ... and "Current module only"
inline constexpr ULONG kCount = 726;          // "12 names, 340 texts"

}  // namespace FindIds
