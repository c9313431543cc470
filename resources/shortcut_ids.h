// The commands that only a shortcut gives.
#pragma once

#include "platform/pm_types.h"

// The in-record search asks for a new string, the one in force offered
// (Ctrl+F in the View and Edit windows and the search view).
inline constexpr USHORT kAskSearchString = 2012;
