// File import as new records: a text file into the current module, as one
// record named after the file or, when it is longer than a record holds,
// as pieces cut at line ends and numbered (store/file_pieces.h).
#pragma once

#include "platform/pm.h"

// Mode 1: the file dialog first (the main menu's "~Import File"); mode 2:
// the file in fullFileName (dropped on the main list). The records are
// written in one change of the module, listed, and the last one selected.
// The slot of the last record made; 0 when nothing was imported (cancelled,
// the module full, the file unreadable, the write refused; the user is
// told of the last three) or when the module fills up on the way (the
// pieces that fit are kept).
int importFile(int mode);
