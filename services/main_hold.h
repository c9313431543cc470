// The hold on the main window while a worker changes the module it shows
// (the global search's walk, the resize of a module): the main window's
// controls show the wait pointer while BUSY is set, its command buttons,
// module arrows, frame buttons and the menus that change modules are
// disabled, and the main dialog refuses the commands that would change the
// loaded module or start another search while the hold is on.
//
// Each call may come from any thread; the worker that holds the window
// calls subClassWin and disableButtons at its start and enableButtons and
// unSubClassWin at its end.
#pragma once

#include <atomic>

#include "platform/pm.h"

// Puts the hold's procedure in front of the ten controls of the main
// dialog; each keeps its behaviour, and shows the wait pointer while BUSY
// is set, but the main list shows no popup menu, starts no drag and takes
// no drop while the hold is on. Controls already held are left as they
// are.
void subClassWin(HWND hwndDlg);
// Gives the ten controls their own procedures back.
void unSubClassWin(HWND hwndDlg);

// Disables buttons 1001 to 1008, the main frame's minimize/maximize
// buttons and system menu, and the Options and Set Modules menus; from
// now on the main dialog refuses the commands that change the loaded
// module (mainWindowHeld).
void disableButtons(HWND hwndDlg);
// Enables what disableButtons disabled and ends the refusal.
void enableButtons(HWND hwndDlg);

// True between disableButtons and enableButtons.
bool mainWindowHeld();
// True for a command of the main dialog that is refused while the hold is
// on: the record commands, the module arrows, import, copy, move, export,
// the module list, the default module and the resize.
bool refusedWhileHeld(USHORT command);
