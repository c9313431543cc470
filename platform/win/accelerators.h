// The layer's side of accelerator tables: the message loop's translation
// and the frames' part in it.
#pragma once

#include "platform/pm_win.h"

namespace pm::detail {

// A key going down that WinGetMsg or WinPeekMsg took: WM_TRANSLATEACCEL
// to its window, which may rewrite it into a command.
void translateAccelerator(PQMSG qmsg);
// A frame's WM_TRANSLATEACCEL: its own table, then the frame holding it.
MRESULT translateInFrame(HWND frame, MPARAM mp1, MPARAM mp2);
// FCF_ACCELTABLE, and a top-level dialog loaded from a template (our
// own): the frame takes the table of its resource id, if any, which goes
// when the frame goes (forgetOwnAccelTableLocked, under the tree's lock).
void loadFrameAccelTable(HWND frame, ULONG id);
struct Window;
void forgetOwnAccelTableLocked(Window& w);

}  // namespace pm::detail
