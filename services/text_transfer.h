// Moving text between program buffers and a multi-line editor, through a
// transfer buffer of 65535 bytes obtained for the length of one call.
#pragma once

#include <memory>

#include "platform/pm.h"

// Inserts the NUL-terminated text into editor ulID of the dialog at
// iptPosition (-1: the cursor), in chunks of the transfer buffer. Returns
// the bytes the editor took (in its import format): 0 when the transfer
// buffer cannot be had or the editor's limit refused the text.
ULONG MLEInsertTextS(HWND hwndDlg, ULONG ulID, LONG iptPosition, const char* pText);

// Copies lBoundary characters (-1: to the end) of editor ulID from
// lIptPosition, in the editor's current export format, into a new
// NUL-terminated buffer in *ppText. Returns the length; 0 (and no buffer)
// when the range is empty or memory cannot be had. A buffer the editor
// stops filling early keeps zeros after what it gave.
ULONG MLEGetItemTextS(HWND hwndDlg, ULONG ulID, LONG lIptPosition, LONG lBoundary,
                      std::unique_ptr<char[]>* ppText);
// The same, under the name the printing code uses.
ULONG MLEGetT(HWND hwndDlg, ULONG ulID, LONG lIptPosition, LONG lBoundary, std::unique_ptr<char[]>* ppText);
