// The editors of the record windows: what sets each window's editor and
// the controls around it apart (RecordEditor, one table per window), and
// the text in an editor measured against the module's record length.
#pragma once

#include <string>

#include "platform/pm.h"
#include "services/settings.h"
#include "services/window_place.h"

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
  Setting forceDefault;           // its "Force Default" option
  Setting rectSlot;               // its saved cx (then cy, x, y)
  ULONG copy, paste, cut, clear;  // 0 where the window lacks one
  ULONG importFile, exportFile;   // "~Import from file", "~Export to file"
  ULONG importDropped;            // the import of a file dropped on the editor
  ULONG print, home, end;
  ULONG searchForward, searchBackward, searchClear;  // "+", "-", "Cl~r"; 0 in Add
  ULONG searchNotFound;                              // the search found nothing; 0 in Add
  USHORT save, discard;                              // what the closing question's Yes and No send; 0 in View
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
