// The end of the process, which the scripted user can intercept.
#pragma once

#include <functional>

namespace pm::detail {

// With a hook installed, ending the process calls it (with the status) and
// parks the calling thread; the hook ends the process when it is done.
void setProcessExitHook(std::function<void(int)> hook);
[[noreturn]] void endProcess(int status);

// A program about to start on some thread counts as running until that
// thread's WinInitialize (or until the reservation is released), so the
// program is never taken for idle before it has begun.
void reserveProgramStart();
void releaseProgramStart();

// The calling thread runs the program's main: from now until
// programMainEnded it counts as running whenever it does not wait in the
// layer, before its WinInitialize and after its WinTerminate too.
void programMainBegins();
void programMainEnded();

// Thread starts reserve a running slot before the thread exists.
void reserveRunningLocked();
void releaseReservedLocked();
void adoptReservedLocked(struct ThreadInfo& thread);
bool adoptProgramStartLocked(struct ThreadInfo& thread);

}  // namespace pm::detail
