// The program's entry: the command line, the help instance, the main
// frame and the message loop.
#pragma once

#include "platform/pm.h"

// Runs the whole program; 0 when its message loop ends, 1 when the window
// system or the main window cannot be set up. Most runs end inside the
// shutdown instead.
int quilletMain(int argc, char** argv);

// Creates the main frame and loads the main dialog into it; the frame, or 0.
HWND OpenMain(HWND hwndOwner, PVOID pInfo);
