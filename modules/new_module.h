// A new module: dialog 11 asks for its name and record size, and the New
// command of the module list dialog creates it and puts it on top.
#pragma once

#include "platform/pm.h"

extern int newQNBLen;  // the chosen record length in bytes (spin value × 1000)

MRESULT newQnbProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Completes the typed name in place to a full path with the module
// extension: 0 when usable, -1 when it carries another extension (or the
// completed path would not fit).
int parseNewName(char* path);
// The New command (button 236) of the module list dialog `dlg`.
void newModule(HWND dlg);
