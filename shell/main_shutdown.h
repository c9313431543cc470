// The main dialog's shutdown (WM_CLOSE, through its layout helper).
#pragma once

#include "platform/pm.h"

// Waits for the exports, saves the settings and the module list and ends
// the program, unless settings that cannot be saved make the user keep
// the session: then it returns.
void shutdownMain(HWND hwnd);
