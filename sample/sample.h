// The layer's own sample program: a shopping list in a frame with a menu
// bar, one client dialog of the common controls, a rename dialog and a
// popup menu. It exercises the layer and the scripted user end to end.
#pragma once

#include "platform/pm.h"

namespace sample {

// Resource ids.
inline constexpr ULONG ID_FRAME = 100;      // frame, its menu bar
inline constexpr ULONG ID_LISTDLG = 101;    // the client dialog
inline constexpr ULONG ID_RENAMEDLG = 300;  // the rename dialog
inline constexpr ULONG ID_POPUP = 400;      // the list's popup menu

// Controls of the client dialog.
inline constexpr ULONG IDC_ITEMLABEL = 201;
inline constexpr ULONG IDC_ITEM = 202;
inline constexpr ULONG IDC_ADD = 203;
inline constexpr ULONG IDC_LIST = 204;
inline constexpr ULONG IDC_REMOVE = 205;
inline constexpr ULONG IDC_URGENT = 206;
inline constexpr ULONG IDC_QTYLABEL = 207;
inline constexpr ULONG IDC_QUANTITY = 208;
inline constexpr ULONG IDC_NOTESLABEL = 209;
inline constexpr ULONG IDC_NOTES = 210;
inline constexpr ULONG IDC_SAVE = 211;
inline constexpr ULONG IDC_PRINT = 212;
inline constexpr ULONG IDC_QUIT = 213;
inline constexpr ULONG IDC_STATUS = 214;
inline constexpr ULONG IDC_RENAME = 215;

// Controls of the rename dialog (OK and Cancel are DID_OK and DID_CANCEL).
inline constexpr ULONG IDC_NEWNAMELABEL = 301;
inline constexpr ULONG IDC_NEWNAME = 302;

// Menu commands (Save and Print share the buttons' ids).
inline constexpr USHORT IDM_FILE = 1100;
inline constexpr USHORT IDM_EXIT = 111;
inline constexpr USHORT IDM_OPTIONS = 1200;
inline constexpr USHORT IDM_SORTED = 120;
inline constexpr USHORT IDM_BEEP = 121;
inline constexpr USHORT IDM_COLORS = 122;
inline constexpr USHORT IDM_FONTS = 123;
inline constexpr USHORT IDM_HELP = 1300;
inline constexpr USHORT IDM_ABOUT = 130;
inline constexpr USHORT IDM_POPREMOVE = 401;
inline constexpr USHORT IDM_POPRENAME = 402;
inline constexpr USHORT IDM_POPCLEAR = 403;

// The file Save writes, in the current directory.
inline constexpr PCSZ SAVE_FILE = "SAMPLE.TXT";
// The folder, in the current directory, of the files that items dragged
// out of the list become.
inline constexpr PCSZ DRAG_FOLDER = "TMPDIR";

// Registers the templates of the frame's menu, the dialogs and the popup.
void registerResources();

MRESULT ListDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT RenameDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Adds the lines of a text file to the list; an error box when it cannot
// be read.
void loadStartFile(HWND dlg, const char* path);

// The program: the frame, the dialog and the message loop. An argument
// names a text file whose lines start the list.
int sampleMain(int argc, char** argv);

}  // namespace sample
