// Printing records on the printer "PRN", and the shared check of a search
// string's length.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "platform/pm_text.h"

// Printing never holds up a window: a print is handed to a worker that
// sends it to the printer and tells the user what became of it: the
// completion tune when it was printed, else "Error ..." with the reason
// (the printer could not be opened, did not take the job, or did not take
// it in time, or what the print server said), owned by the window that
// printed. Prints reach the printer
// in the order they were asked for.

// Whether the completion tune follows a print that needed no question.
enum class PrintTune { WhenConfirmed, Always };

// Prints the whole text of editor ulID (in its current export format) under
// the name of dataRecs: CR, "Record Name : " name, CR, LF LF, CR, text, LF
// FF, name and text in UTF-8 (read through `encoding`, the module's of
// datFile unless given). With flag set it asks "Is Your Printer Ready?"
// first; the completion tune follows when flag is set or `tune` is
// Always. 1 when the print was handed to its worker; 0 when the user said
// No or it could not start.
int printIt(HWND hwndDlg, ULONG ulID, int flag, PrintTune tune = PrintTune::WhenConfirmed);
int printIt(HWND hwndDlg, ULONG ulID, int flag, pm::TextEncoding encoding,
            PrintTune tune = PrintTune::WhenConfirmed);

// Prints the record held in dataRecs (of datFile) the same way, every LF
// sent as CR LF, with a 3600 Hz beep when the printer cannot be opened. 0
// or 1 as printIt.
int printRec(HWND hwndOwner, int flag);

// The job printRec sends for the record held in dataRecs (of datFile).
std::string storedRecordJob();
// Prints stored records' jobs one after another (as printRec does each),
// asking nothing, the completion tune after the last when `tune` is
// Always; the first job the printer does not take ends the print. Print
// All hands its records over as one job.
int printRecords(HWND owner, std::vector<std::string> jobs, PrintTune tune);

// "Is Your Printer Ready?" with Yes and No (No the default); true for Yes.
bool printerReady(HWND owner);

// The completion tune of a print.
void playPrintTune();

// 1 when the text has more than 2 characters; otherwise tells the user and
// answers 0.
int strErrMsg(HWND hwndOwner, const char* text);
