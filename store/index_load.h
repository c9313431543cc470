// Loading a module's index into recIndex (and into a list box), creating
// modules, and the store's questions and reports to the user. These call
// the platform layer; the file work itself is in record_store.h.
#pragma once

#include "platform/pm_types.h"

// Loads the index of `file` into recIndex and sets FIXEDLEN; touches no list
// box. 1 when loaded. 0 when the file cannot be opened or read or is
// damaged: beep, "data file could NOT be opened!" (owned by `owner`),
// recIndex then without names and FIXEDLEN unchanged.
int loadIndex(HWND owner, const char* file);

// Loads the index of `file` into recIndex, sets FIXEDLEN and fills the list
// box with the names, sorted. A missing file is created empty (0 bytes) and
// takes the record length now in effect; when it cannot be created the
// user is told ("data file could NOT be created!") and the program ends
// with status -1. 1 when loaded or created; 0 when the file is
// there but cannot be read or is damaged (reported as loadIndex does; the
// list stays empty and the file is left alone).
int initLoad_index(HWND hwndList, const char* file);

// Loads the index of `file` read-only into recIndex, fills the list box with
// the names, sorted, and sets FIXEDLEN. The program ends with status -1 when
// the file cannot be opened. 1 when loaded; 0 when the module is damaged
// (reported as loadIndex does; the list stays empty, FIXEDLEN unchanged).
int initLoad(HWND hwndList, const char* file);
// As initLoad, but a module that cannot be opened or read is reported
// (beep 1000 Hz 100 ms, "data file could NOT be opened!", owned by the
// list's owner) instead of ending the program: 0, the list empty and
// recIndex without names. The global search's walk loads with it.
int initLoadChecked(HWND hwndList, const char* file);

// Creates or replaces `file` by an empty module of record length len; the
// program ends with status -1 when it cannot be written. 1. The list box
// is not used.
int newQNBLoad(HWND hwndList, const char* file, unsigned len);

// Asks whether the record of entry nCho is to be deleted. 1 for Yes, -1 for
// No. Changes nothing.
int deleteRec(HWND owner);

enum class FileAccess { Read, Write, Create };

inline constexpr const char* STALEINDEXTEXT =
    "data file was changed by another program! Your change was NOT made; the list now shows the "
    "data file as it is.";

// Tells the user that a module could not be read, written or created
// ("data file could NOT be read!" / "... written!" / "... created!",
// titled "Error ..."), with a beep;
// for the callers of the store's operations when these answer 0. A change
// refused because another program changed the module meanwhile
// (ChangeRefusal::IndexChanged) is told as such (STALEINDEXTEXT), and the
// handler set below then reloads the list from the file.
void fileErrorMsg(HWND owner, FileAccess access);
// What reloads the shown module after a refused stale change (the main
// window sets it).
void setStaleIndexHandler(void (*handler)());

// "data file could NOT be opened!" with the loaders' beep, owned by `owner`.
void openErrorMsg(HWND owner);
// "The module list could NOT be written to QUILLET.DAT!", titled "Error
// ...", with a beep.
void listErrorMsg(HWND owner);

// Tells the user of every rollback journal the store set aside since the
// last report (one that belongs to another copy of its module): its new
// name, titled "Attention!". The loaders above call it.
void reportSetAsideJournals(HWND owner);
