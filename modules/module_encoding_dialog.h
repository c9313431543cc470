// The text encoding of the current module (menu command 392, dialog 395):
// the user sees the encoding its records are read in and either reads
// them in another ("Read as", a setting kept in QUILLET.INI) or rewrites
// every record in another ("Convert"), in one journalled change of the
// module, after being told of every record that would no longer fit and
// agreeing; a conversion a character would not survive is refused.
#pragma once

#include "platform/pm.h"

// Runs dialog 395 owned by the main dialog `mainDlg` for the current module. 1 when the
// module's encoding was changed (the main list is then loaded afresh), 0
// otherwise.
int moduleEncodingDialog(HWND mainDlg);
MRESULT moduleEncodingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
