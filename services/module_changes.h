// Windows that show what modules hold, told when a module may have changed
// on disk: the main window's watch saw a change (another program's, or one
// of this program's own), and each window looks at its own records again.
#pragma once

#include "platform/pm.h"

// Sent to each window that listens; mp1 and mp2 are 0.
inline constexpr ULONG WM_MODULECHANGED = WM_USER + 71;

// Adds or removes a window of the main window's thread.
void listenForModuleChanges(HWND hwnd);
void stopListeningForModuleChanges(HWND hwnd);
// Sends WM_MODULECHANGED to every window that listens, in the order they
// began to.
void tellModuleChanges();
