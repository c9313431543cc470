// Loading a module's index into a Module (and into a list box), creating
// modules, and what the user is told and asked about modules: the store
// answers what happened (store/record_store.h), and these show it, beep,
// ask, and end the program where a module can neither be opened nor
// created.
//
// A load that fails leaves the Module naming `file` with no names in its
// index and nothing to change the file against (every change of it is
// refused), its record length unchanged.
#pragma once

#include "platform/pm_types.h"
#include "store/record_store.h"

// Loads the index of `file` into m; touches no list box. 1 when loaded. 0
// when the file cannot be opened or read or is damaged: beep, "data file
// could NOT be opened!" (owned by `owner`).
int loadIndex(HWND owner, const char* file, Module& m);

// Loads the index of `file` into m and fills the list box with the names,
// sorted. A missing file is created empty (0 bytes) and takes m's record
// length; when it cannot be created the user is told ("data file could NOT
// be created!") and the program ends with status -1. 1 when loaded or
// created; 0 when the file is there but cannot be read or is damaged
// (reported as loadIndex does; the list stays empty and the file is left
// alone).
int initLoad_index(HWND hwndList, const char* file, Module& m);

// Loads the index of `file` read-only into m and fills the list box with
// the names, sorted. The program ends with status -1 when the file cannot
// be opened. 1 when loaded; 0 when the module is damaged (reported as
// loadIndex does; the list stays empty).
int initLoad(HWND hwndList, const char* file, Module& m);
// As initLoad, but a module that cannot be opened or read is reported
// (beep 1000 Hz 100 ms, "data file could NOT be opened!", owned by the
// list's owner) instead of ending the program: 0, the list empty.
int initLoadChecked(HWND hwndList, const char* file, Module& m);

// Creates or replaces `file` by an empty module of record length len; the
// program ends with status -1 when it cannot be written. 1. The list box
// is not used.
int newQNBLoad(HWND hwndList, const char* file, unsigned len);

// Asks whether the record of entry k of m is to be deleted. 1 for Yes, -1
// for No. Changes nothing.
int deleteRec(HWND owner, const Module& m, int k);

enum class FileAccess { Read, Write, Create };

inline constexpr const char* STALEINDEXTEXT =
    "data file was changed by another program! Your change was NOT made; the list now shows the "
    "data file as it is.";

// Tells the user that a module could not be read, written or created
// ("data file could NOT be read!" / "... written!" / "... created!",
// titled "Error ..."), with a beep;
// for the callers of the store's operations when these answer 0. A change
// refused because another program changed the module meanwhile (`why`,
// the refused Module's refusal, is ChangeRefusal::IndexChanged) is told as
// such (STALEINDEXTEXT), and the handler set below then reloads the list
// from the file.
void fileErrorMsg(HWND owner, FileAccess access, ChangeRefusal why = ChangeRefusal::None);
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

// 1 when the module file exists. Otherwise tells the user (owned by
// `owner`), cleans the list file with validateQNB and gives -1.
int chkIntegrityQNB(HWND owner, const char* module);
