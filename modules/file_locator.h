// The file locator: the platform's file dialog with a template that shows
// the selected file's size; it finds module files and files to import.
#pragma once

#include "platform/pm.h"
#include "store/record_store.h"

extern char fullFileName[PATHLEN];  // the chosen (or dropped, or typed) path, "" for none
extern char initFSpec[PATHLEN];     // what the locator remembers between uses
extern char fMask[40];              // the mask of the current use
extern FILEDLG fdFileDlg;           // the file dialog's request

// 1 when a module file was chosen (in fullFileName), else 0.
int FindDatFile(HWND owner);
// 1 when a file of any kind was chosen (in fullFileName), else 0.
int FindFile(HWND owner);
MRESULT findProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
