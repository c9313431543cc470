// The ids of the About box, dialog 101.
#pragma once

#include "platform/pm_types.h"

namespace AboutIds {

inline constexpr ULONG kDialog = 101;
inline constexpr USHORT kOk = 2;

}  // namespace AboutIds
