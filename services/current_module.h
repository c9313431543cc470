// The current module: the one the main window shows and every command
// writes. Its path (datFile), its index (recIndex, FIXEDLEN), the module
// list's entry 0, the main list and the status line change together here,
// or not at all.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "services/main_module.h"
#include "store/module_list.h"
#include "store/record_store.h"

// Makes `path` the current module of the main dialog `hwndDlg`: reads its
// index, writes `list` (whose entry 0 is `path`) as the module list file
// when one is given, and only then sets datFile, recIndex, FIXEDLEN, qnb,
// the main list (item 0 selected) and the status line. 1 when switched; 0
// when the module cannot be read or the list file cannot be written: the
// user has been told, and nothing has changed.
int switchCurrentModule(HWND hwndDlg, const char* path, const DATAMOD* list);

// Loads the current module again from its file (another program changed
// it) in the same way, the list file untouched; the list keeps the name
// that was selected selected (its first item when that is gone), and an
// Edit window loaded from it the line of its record. 1, or 0 with nothing
// changed.
int reloadCurrentModule(HWND hwndDlg);

// The current module and the modules of the list, each once, in that
// order: the files the program works with.
std::vector<std::string> modulesInUse();
