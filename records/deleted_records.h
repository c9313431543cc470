// The Deleted records window (dialog 762): the records deleted from the
// current module or moved away from it, newest first, as its history keeps
// them; View shows one (dialog 761), Restore adds it to the module again.
#pragma once

#include "platform/pm.h"

// Runs the window for the current module. 1 when a record came back, as
// the module's last record (its name in dataRecs.noteName); 0 otherwise.
// A name a record has now asks for another (dialog 9); a full module
// refuses the record with the Add command's message.
int deletedRecords(HWND owner);
