// Private to the layer: the one lock that guards the window tree, and the
// debug log of misuse from outside.
#pragma once

#include <mutex>

namespace pm::detail {

// One lock guards the window tree, the queues, the threads' wait states
// and the semaphores. It is held briefly and never while a window
// procedure, a hook or the driver runs, nor across a blocking wait other
// than the threads' condition variables.
std::mutex& treeMutex();
bool treeLockHeld();

// Releases and takes back a TreeLock's guard around a call.
void releaseTree(std::unique_lock<std::mutex>& guard);
void reacquireTree(std::unique_lock<std::mutex>& guard);

class TreeLock {
 public:
  TreeLock();
  ~TreeLock();
  TreeLock(const TreeLock&) = delete;
  TreeLock& operator=(const TreeLock&) = delete;
  std::unique_lock<std::mutex>& guard() { return guard_; }
  void unlock() { releaseTree(guard_); }
  void lock() { reacquireTree(guard_); }

 private:
  std::unique_lock<std::mutex> guard_;
};

// Aborts with a message when the calling thread holds the lock.
void assertUnlocked(const char* where);

// Misuse from outside: a named message in the debug log (stderr when
// QUILLET_DEBUG is set), and the caller fails cleanly.
void debugLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pm::detail
