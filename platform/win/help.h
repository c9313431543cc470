// Private to the layer: the help key's way to the help instance.
#pragma once

#include "platform/pm_types.h"

namespace pm::detail {

// The help key (WM_HELP) reached the frame or dialog: the help instance
// associated with its top-level window, or with the nearest one up the
// owner chain, shows the panel its help table gives for that window (the
// contents when it gives none). False when no instance is associated.
bool showHelpForWindow(HWND hwnd);

}  // namespace pm::detail
