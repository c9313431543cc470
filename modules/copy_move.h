// Copy and Move of the selected record to another module of the list
// (commands 661 and 662 of the main list's popup menu). Both run on the
// main thread inside the main dialog's command handling.
#pragma once

#include "platform/pm.h"

// Copies the record selected in the main list into a module the user
// chooses (dialog 8): refused when its text does not fit the target's
// record length or the target is full; a name the target holds already is
// replaced through dialog 9 first. The record is appended to the target as
// one atomic change; the completion signal plays when it is there. On
// every way out recIndex and FIXEDLEN describe the current module again.
void copyRecord(HWND hwndDlg);

// The same, and then the record is removed from the current module with
// the compacting removal, only once the target holds it (a crash between
// the two leaves it in both modules, never in neither). The main list is
// reloaded and the item at the removed one's position (the one before it
// when it was the last) selected.
void moveRecord(HWND hwndDlg);
