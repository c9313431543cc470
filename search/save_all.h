// Save All of the results windows: every result written into one text
// file, in list order, as export blocks, on a worker thread while the
// results window stays usable.
#pragma once

#include "platform/pm.h"

class SearchSession;

// Asks for the file (dialog 370), then starts saveATFileS on the results
// of the session as they are now. Nothing is started when the user
// cancels or the results dialog's list is empty.
void saveAllResults(HWND results, const SearchSession& session);
// The worker: writes the file whole and beeps 2400 Hz for 100 ms; a file
// it could not write is reported, and so are results it could not read
// (they are left out).
void saveATFileS(void* job);
