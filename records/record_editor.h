// What the Add, Edit and View Record windows share around their editor:
// the typing and paste limits, the "Bytes left :" and "Line :" indicators,
// the popup menu and its commands, colours and fonts, Home, End, word wrap
// and Print, and the window's title, placement, layout and saved position.
#pragma once

#include <string>

#include "platform/pm.h"
#include "platform/pm_text.h"
#include "shell/window_place.h"

enum class RecordKind { Add, Edit, View, Search };

// How the top of a window follows its size: the editor's height, the name
// field and static 388 in multiples of the position (gx, gy) of group box
// 101 and of the editor's position (ex, ey).
struct ResizeRule {
  double editorTop;  // editor height: H - (ey + editorTop * gy)
  double nameX;      // name field x: nameX * gx
  double nameY;      // name field y: H - nameY * gy
  double labelX;     // static 388 x: labelX * gx
  double labelY;     // static 388 y: H - labelY * gy
};

// Minimum tracking size as parts of the screen, by screen width.
using TrackRule = ScreenShare;

// One record window's editor and the controls around it.
struct RecordEditor {
  RecordKind kind;
  ULONG dialog;  // dialog template
  ULONG editor;  // the MLE
  ULONG nameField;
  ULONG lineStatic;               // "Line : n"
  ULONG bytesStatic;              // the value of "Bytes left :"
  ULONG popupMenu;                // popup menu template
  ULONG popupOwner;               // the control that owns the loaded popup
  HWND* popup;                    // where the loaded popup's handle is kept
  int colorSlot;                  // the window's block in pValue
  int forceDefault;               // pgmData index of its "Force Default" option
  int rectSlot;                   // pgmData index of its saved cx (then cy, x, y)
  ULONG copy, paste, cut, clear;  // 0 where the window lacks one
  ULONG importFile, exportFile;   // "~Import from file", "~Export to file"
  ULONG importDropped;            // the import of a file dropped on the editor
  ULONG print, home, end;
  ULONG searchForward, searchBackward, searchClear;  // "+", "-", "Cl~r"; 0 in Add
  ULONG searchNotFound;                              // the search found nothing; 0 in Add
  USHORT save, discard;  // what the closing question's Yes and No send; 0 in View
  ResizeRule resize;
  TrackRule track;
};

// The View window and the search view show a record without changing it.
inline bool readOnly(const RecordEditor& e) {
  return e.kind == RecordKind::View || e.kind == RecordKind::Search;
}

extern const RecordEditor ADD_EDITOR;
extern const RecordEditor EDIT_EDITOR;
extern const RecordEditor VIEW_EDITOR;

extern HWND hwndAMLEPopup;  // the Add window's popup menu
extern HWND hwndEMLEPopup;  // the Edit window's popup menu
extern HWND hwndVMLEPopup;  // the View window's popup menu

// The module whose record the window shows: the one set for the window
// (the search view shows its match's), else datFile. Safe on any thread.
std::string recordModule(HWND dlg);
// Sets it; "" forgets it (when the window ends).
void setRecordModule(HWND dlg, const std::string& module);
// The encoding of that module's text.
pm::TextEncoding recordEncoding(HWND dlg);

// FIXEDLEN - 1 - the editor's text length with each line break as CR LF.
LONG bytesLeft(HWND dlg, const RecordEditor& e);
// Shows a value in the "Bytes left :" static, signed.
void showBytesLeft(HWND dlg, const RecordEditor& e, LONG value);

// The editor's whole text with CR LF line breaks ("" when empty).
std::string editorText(HWND dlg, ULONG editor);
// True when a text fits a record of the module (FIXEDLEN - 1 bytes);
// otherwise tells the user how much is to go.
bool textFits(HWND dlg, const std::string& text);
// The name and text into dataRecs, the text's slot zero after it.
void holdRecord(const char* name, const std::string& text);
// Puts a record's text (up to its terminator within FIXEDLEN, or within
// `len`) into the editor, the cursor at its start, as an unchanged text
// without undo.
void loadEditorText(HWND dlg, const RecordEditor& e, const char* text);
void loadEditorText(HWND dlg, const RecordEditor& e, const char* text, unsigned len);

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
