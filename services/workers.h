// The worker threads that the program waits for before it ends: exports
// writing their files and prints on their way to the printer.
#pragma once

#include "platform/pm.h"

// A worker was started (on any thread).
void workerStarted(TID worker);
// True while a worker started so far still runs.
bool workersRunning();
// Waits until the workers started so far have ended; meanwhile the calling
// thread answers what they send it, and a message box one of them shows
// comes to the front for the user to answer.
void waitForWorkers();
