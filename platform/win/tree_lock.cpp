// The layer's one lock and its debug log.
#include "platform/win/tree_lock.h"

#include <cstdarg>
#include <cstdlib>

namespace pm::detail {

namespace {
thread_local int lockDepth = 0;
}

std::mutex& treeMutex() {
  // Never destroyed: a detached thread may end after main has returned.
  static auto* const mutex = new std::mutex();
  return *mutex;
}

bool treeLockHeld() { return lockDepth > 0; }

TreeLock::TreeLock() : guard_(treeMutex()) { ++lockDepth; }

TreeLock::~TreeLock() {
  if (guard_.owns_lock()) --lockDepth;
}

void releaseTree(std::unique_lock<std::mutex>& guard) {
  --lockDepth;
  guard.unlock();
}

void reacquireTree(std::unique_lock<std::mutex>& guard) {
  guard.lock();
  ++lockDepth;
}

void assertUnlocked(const char* where) {
  if (lockDepth > 0) {
    std::fprintf(stderr, "platform: %s called with the window lock held\n", where);
    std::abort();
  }
}

void debugLog(const char* fmt, ...) {
  static const bool enabled = std::getenv("QUILLET_DEBUG") != nullptr;
  if (!enabled) return;
  va_list args;
  va_start(args, fmt);
  std::fputs("platform: ", stderr);
  std::vfprintf(stderr, fmt, args);
  std::fputc('\n', stderr);
  va_end(args);
}

}  // namespace pm::detail
