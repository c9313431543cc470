// The Window List (switch entries), private part.
#pragma once

#include "platform/pm_types.h"

namespace pm::detail {

// Removes the entries of a window that is being destroyed. Under the lock.
void removeSwitchEntriesOfLocked(HWND hwnd);

}  // namespace pm::detail
