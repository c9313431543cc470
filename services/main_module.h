// The main window's module, whose members are its datFile, recIndex and
// FIXEDLEN.
#pragma once

#include "store/record_store.h"

// The main window owns it: the main window and the windows it opens read
// and change it on the main window's thread; a worker never touches it, it
// asks the main window (a message to the main dialog) instead.
Module& currentModule();
