// "Save ALL records in data module to file" (command 667): every record of
// the current module, in the main list's order, as export blocks in one
// file, written on a worker thread while the main window stays usable.
//
// The export is of the module as it is when it starts: its names are taken
// from the main list and the module is opened (its shared lock held) on the
// main thread, and the worker reads every record before it lets go of the
// module, so a change the main window makes meanwhile waits for that and
// never reaches the file. The worker has its own record buffer and its own
// copy of the module's path; it shares nothing else with the main window.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "platform/pm_text.h"
#include "store/store_io.h"

// What an export works from.
struct ExportJob {
  FileHandle module;                                   // the module, open with its shared lock held
  std::string modulePath;                              // its path, for the messages of the store
  std::vector<std::string> names;                      // the records' names in the main list's order
  std::string file;                                    // the export file
  pm::TextEncoding encoding = pm::TextEncoding::Utf8;  // the module's
};

// Takes the job for the current module (datFile) and cwdFound on the calling
// thread. False when the module cannot be opened.
bool takeExportJob(HWND mainDlg, ExportJob* job);

// Writes the export blocks of the job's records (each name's record as the
// module holds it; a name no longer there is left out) to the job's file,
// whole; the module is let go of once its records are read. 1 when the file
// is written; 0 when the module could not be read or the file not written
// (an existing file then as before).
int writeModuleExport(ExportJob& job);

// Command 667 once saveAllF has set cwdFound: the job is taken and
// saveATFile started on a worker thread. A module without records starts
// nothing; a file that is a module of the list is never overwritten.
void startSaveAll(HWND mainDlg);
// The worker: writes the job, then beeps 2400 Hz for 100 ms; a file it
// could not write is reported ("Error!" / "File was NOT saved."). Frees the
// job.
void saveATFile(void* job);

// What the exports tell the user when a file is a module of the list.
inline constexpr const char* MODULENOTEXPORTTEXT =
    "File was NOT saved. A data file of the module list is not overwritten by an export.";
