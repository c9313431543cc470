// The Add Record window, dialog 2: a new record's name and text, stored in
// the next free slot of the current module.
#pragma once

#include <string>

#include "platform/pm.h"

// Runs the window modally, its name field holding `name` (UTF-8) as the
// module can store it (nameFromUtf8: a character it cannot store is told
// as if typed, and the name ends before it). TRUE when it ended with Save:
// the record is then on disk as record nCho of datFile (the main list's
// count at the Save), with its name in dataRecs and in entry nCho of
// recIndex.
BOOL addRec(HWND owner, const std::string& name = {});

MRESULT addRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
