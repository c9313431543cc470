// The main dialog's initialisation (WM_INITDLG): the program folder, the
// settings, the module list and the first start's dialogs, the current
// module in the main list.
#pragma once

#include <string>

#include "platform/pm.h"

// basePath = the current directory ("" when it cannot be found).
void setBasePath();

// The main dialog's initialisation; a start that cannot go on ends the
// program.
void initMainDialog(HWND hwnd, MPARAM mp1, MPARAM mp2);

// The first-start dialogs (extension, then modules); false when the user
// chose no module.
bool runFirstStartDialogs(HWND hwnd);

// A start-up refusal: the message, in a box and on the terminal (after a
// beep of beepMs), then the end of the program with `status`.
[[noreturn]] void refuseStart(const std::string& text, ULONG status, ULONG beepMs = 100);

// The title bar text for the word-wrap state.
const char* mainTitle(int wordWrap);
