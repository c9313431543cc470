// Event semaphores. A waiting thread that has a queue answers the
// messages sent to it meanwhile, so no hand-over between threads deadlocks.
#include <algorithm>
#include <chrono>
#include <map>

#include "platform/pm_dos.h"
#include "platform/win/message_queue.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"

using namespace pm::detail;

namespace {

// Shared by all threads and touched only under the tree lock. A ThreadInfo stands in waiters,
// unowned, just while its thread is inside DosWaitEventSem, which both adds and removes it.
struct EventSem {
  bool posted = false;
  ULONG postCount = 0;
  std::vector<ThreadInfo*> waiters;
};

std::map<HEV, EventSem>& semaphores() {
  static std::map<HEV, EventSem> map;
  return map;
}

EventSem* findSem(HEV hev) {
  auto it = semaphores().find(hev);
  return it == semaphores().end() ? nullptr : &it->second;
}

}  // namespace

APIRET DosCreateEventSem(PCSZ /*name*/, PHEV phev, ULONG /*attributes*/, BOOL32 initiallyPosted) {
  static HEV nextHandle = 0x5E00;
  if (!phev) return ERROR_INVALID_PARAMETER;
  TreeLock lock;
  HEV hev = nextHandle++;
  EventSem& sem = semaphores()[hev];
  sem.posted = initiallyPosted != FALSE;
  *phev = hev;
  return NO_ERROR;
}

APIRET DosPostEventSem(HEV hev) {
  TreeLock lock;
  EventSem* sem = findSem(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  // Counted before the posted test, so repeated posts add up: three posts in a row leave 3 for the
  // next reset to report, though the last two return ERROR_ALREADY_POSTED.
  ++sem->postCount;
  if (sem->posted) return ERROR_ALREADY_POSTED;
  sem->posted = true;
  // Waiters are woken but not unlisted; each takes itself out once it holds the lock again. One
  // that finds the semaphore already reset by then goes on waiting.
  for (ThreadInfo* t : sem->waiters) wake(*t);
  noteActivityLocked();
  return NO_ERROR;
}

APIRET DosResetEventSem(HEV hev, PULONG postCount) {
  TreeLock lock;
  EventSem* sem = findSem(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  // The count is handed out and cleared even when the semaphore turns out to be reset already.
  if (postCount) *postCount = sem->postCount;
  sem->postCount = 0;
  if (!sem->posted) return ERROR_ALREADY_RESET;
  sem->posted = false;
  return NO_ERROR;
}

APIRET DosCloseEventSem(HEV hev) {
  TreeLock lock;
  EventSem* sem = findSem(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  if (!sem->waiters.empty()) return ERROR_SEM_BUSY;
  semaphores().erase(hev);
  return NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG timeoutMs) {
  assertUnlocked("DosWaitEventSem");
  using clock = std::chrono::steady_clock;
  // Fixed once, before the loop, so answering messages or waking early does not lengthen the wait.
  const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
  TreeLock lock;
  ThreadInfo& self = currentThread();
  if (!findSem(hev)) return ERROR_INVALID_HANDLE;
  findSem(hev)->waiters.push_back(&self);
  APIRET rc = NO_ERROR;
  for (;;) {
    EventSem* sem = findSem(hev);
    if (!sem) {
      rc = ERROR_INVALID_HANDLE;
      break;
    }
    if (sem->posted) break;
    // Comes before the timeout tests, so even an immediate-return call answers the messages
    // already sent to it, looking at posted again after each.
    if (self.queue && processOneSent(*self.queue, lock.guard())) continue;
    if (timeoutMs == SEM_IMMEDIATE_RETURN) {
      rc = ERROR_TIMEOUT;
      break;
    }
    if (timeoutMs == SEM_INDEFINITE_WAIT) {
      blockedWait(self, lock.guard());
    } else if (!blockedWaitUntil(self, lock.guard(), deadline)) {
      // A post may arrive just as the deadline passes; it still counts as success.
      EventSem* again = findSem(hev);
      rc = (again && again->posted) ? NO_ERROR : ERROR_TIMEOUT;
      break;
    }
  }
  if (EventSem* sem = findSem(hev)) {
    auto& w = sem->waiters;
    // Removes a single entry, so a nested wait by the same thread, begun while it answers a
    // message, leaves the outer wait's entry in place.
    w.erase(std::find(w.begin(), w.end(), &self));
  }
  return rc;
}
