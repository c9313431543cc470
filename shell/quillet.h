// The program's entry and exit: the command line, the main frame, the main
// dialog's initialisation and the shutdown.
#pragma once

#include "platform/pm.h"
#include "shell/switch_entries.h"

// Runs the whole program; 0 when its message loop ends, 1 when the window
// system or the main window cannot be set up. Most runs end inside the
// shutdown instead.
int quilletMain(int argc, char** argv);

// Creates the main frame and loads the main dialog into it; the frame, or 0.
HWND OpenMain(HWND hwndOwner, PVOID pInfo);

// basePath = the current directory ("" when it cannot be found).
void setBasePath();

// The main dialog's initialisation (WM_INITDLG) and its shutdown
// (WM_CLOSE). The shutdown ends the program, unless settings that cannot be
// saved make the user keep the session: then it returns.
void initMainDialog(HWND hwnd, MPARAM mp1, MPARAM mp2);
void shutdownMain(HWND hwnd);

// The title bar text for the word-wrap state.
const char* mainTitle(int wordWrap);
