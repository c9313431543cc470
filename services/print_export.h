// Printing records on the printer "PRN" as raw text, and the shared check
// of a search string's length.
#pragma once

#include "platform/pm.h"
#include "platform/pm_text.h"

// Prints the whole text of editor ulID (in its current export format) under
// the name of dataRecs: CR, "Record Name : " name, CR, LF LF, CR, text, LF
// FF, name and text in UTF-8 (read through `encoding`, the module's of
// datFile unless given). With flag set it asks "Is
// Your Printer Ready?" first and plays the completion tune after. 1 when
// printed; 0 when the user said No, or when the printer could not be
// opened or did not take the job (the user is told which).
int printIt(HWND hwndDlg, ULONG ulID, int flag);
int printIt(HWND hwndDlg, ULONG ulID, int flag, pm::TextEncoding encoding);

// Prints the record held in dataRecs (of datFile) the same way, every LF
// sent as CR LF. 0 as
// printIt, with a 3600 Hz beep when the printer cannot be opened.
int printRec(HWND hwndOwner, int flag);

// "Is Your Printer Ready?" with Yes and No (No the default); true for Yes.
bool printerReady(HWND owner);

// The completion tune of a print.
void playPrintTune();

// 1 when the text has more than 2 characters; otherwise tells the user and
// answers 0.
int strErrMsg(HWND hwndOwner, const char* text);
