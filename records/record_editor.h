// What the Add, Edit and View Record windows share around their editor:
// the typing and paste limits, the "Bytes left :" and "Line :" indicators,
// the popup menu and its commands, colours and fonts, Home, End, word wrap
// and Print, and the window's title, placement, layout and saved position.
#pragma once

#include <string>

#include "platform/pm.h"
#include "platform/pm_text.h"
#include "records/editor_table.h"

// The encoding of the text the window's editor shows: its module's.
pm::TextEncoding recordEncoding(HWND dlg, const RecordEditor& e);

// What the subclass of a window's editor does before the editor's own
// procedure (kept in its QWL_USER word) gets the message: the typing and
// paste limits, the line number, colours and fonts dropped on it, the
// popup menu and the drags.
MRESULT editorMessage(const RecordEditor& e, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The editor and name-field subclass procedures: they keep the previous
// procedure in the control's QWL_USER word.
MRESULT newCharProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);      // Add
MRESULT nCharProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);        // Edit
MRESULT nViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);        // View
MRESULT newRecNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);   // Add
MRESULT newRecName3Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);  // Edit
// Installs a subclass procedure.
void subclassControl(HWND dlg, ULONG id, PFNWP proc);

// Carries out an editor command shared by the record windows (122, the
// popup's commands, Home, End, word wrap, Print, the in-record search
// and the file commands). False for any other
// command.
bool editorCommand(HWND dlg, const RecordEditor& e, USHORT id);
// The editor of the Add or Edit window changed (MLN_CHANGE): the "Bytes
// left :" counter and the popup's Undo item follow.
void editorChanged(HWND dlg, const RecordEditor& e);
// Shows the window's popup menu at the pointer.
void showEditorPopup(HWND dlg, const RecordEditor& e);
// Focus to the editor, its selection collapsed to its end.
void collapseSelection(HWND dlg, const RecordEditor& e);

// The title: "<what>       Module : " + the module's file name + seven
// spaces + FIXEDLEN / 1000 + "k".
void setRecordTitle(HWND dlg, const char* what);
// Applies the window's saved colours and fonts unless its Force Default
// option is set.
void applyEditorLook(HWND dlg, const RecordEditor& e);
// Loads the popup menu into its global.
void loadEditorPopup(HWND dlg, const RecordEditor& e);
// Shows the word-wrap button for the setting WW: its text and colour.
void showWordWrap(HWND dlg, const RecordEditor& e);

// Gives up the window's owner, so that the main window stays usable while
// it is open; the window is associated with the help instance itself, as
// the help key no longer finds the main frame through its owner.
void detachFromMainWindow(HWND dlg);
// Enables or disables `button` (the View or Edit button) and Stop of the
// open results windows: they wait while a record window is open.
void enableResultsButtons(USHORT button, BOOL enable);
// Places the window at its saved rectangle (at least its minimum size,
// inside the screen), on top, shown and active, and lays it out.
void placeRecordWindow(HWND dlg, const RecordEditor& e);
// Keeps the window's rectangle in pgmData: the restore rectangle of a
// maximized window, nothing for a minimized one.
void saveRecordWindowPos(HWND dlg, const RecordEditor& e);
// Places the group box, the editor, the name field and its label for the
// window's size.
void layoutRecordWindow(HWND dlg, const RecordEditor& e);
// The window's minimum tracking size into the track info.
void setMinTrackSize(const RecordEditor& e, TRACKINFO* info);
// What every record window does with the frame messages and keys: the
// layout on a size change, the minimum tracking size, the popup menu, the
// main window following a minimize and restore, the closing question on
// Escape and the frame's close (Add, Edit), the search keys F2 to F4 (Edit,
// View). Everything else goes to the default dialog procedure.
MRESULT recordFrameMessage(HWND dlg, const RecordEditor& e, ULONG msg, MPARAM mp1, MPARAM mp2);
