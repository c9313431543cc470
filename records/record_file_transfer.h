// The record windows' exchange of text with files: a file inserted at the
// editor's cursor (dropped on the Add or Edit editor, or chosen with
// "~Import from file"), the record written to a file named in dialog 350
// ("~Export to file" in Edit and View), and the record dragged out of any
// of the three editors as a text file.
#pragma once

#include "platform/pm.h"
#include "records/editor_table.h"
#include "store/record_store.h"

extern char docFlName[PATHLEN];  // the export file confirmed in dialog 350
extern HPOINTER addDragPtr;      // the drag image while a drag from the Add editor runs, else 0
extern HPOINTER recDragPtr;      // the same for the Edit and View editors (one for both)
extern HPOINTER srchDragPtr;     // the same for the search view's editor

// Dialog 350, "Save Current Record To Ascii File ...", owned by `owner`:
// TRUE when it ended with OK (the name then in docFlName).
BOOL saveFileRec(HWND owner);
MRESULT saveFileProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Inserts the file in fullFileName at the editor's cursor, replacing the
// selection, when it fits the bytes left; otherwise tells the user how much
// would fit. With `choose` the file dialog comes first. The focus goes to
// the editor.
void importIntoRecord(HWND dlg, const RecordEditor& e, bool choose);
// Writes the window's record to a file named in dialog 350: the file
// header with the name field's name, then the editor's text, whole. A file
// that cannot be written is reported.
void exportRecord(HWND dlg, const RecordEditor& e);

// The editor messages of file transfer (WM_BEGINDRAG, DM_DRAGOVER, DM_DROP,
// DM_ENDCONVERSATION). True with the answer in *result when the message is
// answered here; false when it goes on to the editor's own procedure.
bool editorDragMessage(const RecordEditor& e, HWND editor, ULONG msg, MPARAM mp1, MRESULT* result);
