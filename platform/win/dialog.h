// Private to the layer: the dialog manager's calls that the rest of the
// layer makes.
#pragma once

#include "platform/pm_types.h"

namespace pm::detail {

// Dialog units to pixels with the driver's font.
LONG dluToPixelsX(LONG dlu);
LONG dluToPixelsY(LONG dlu);

// The button that Enter presses in a dialog (the default), 0 when none.
HWND dialogDefaultButton(HWND dlg);
// A dialog made at run time (not from a template) joins the dialog manager;
// its initial focus is given when WinProcessDlg shows it.
void registerRuntimeDialog(HWND dlg);
void setDialogInitialFocus(HWND dlg, HWND focus);
// True when the focus lies in the top-level window.
bool focusIsIn(HWND top);
// A dialog that is destroyed leaves the dialog manager. Under the lock.
void forgetDialogLocked(HWND hwnd);
// True while the dialog runs in WinProcessDlg. Under the lock.
bool isModalLocked(HWND hwnd);

}  // namespace pm::detail
