// Threads as the layer knows them: their wait states, idleness, the
// run-time library's thread start, and the end of the process.
#include "platform/win/threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/pm_dos.h"
#include "platform/sys/file_watch.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/process_exit.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

int trackedRunning = 0;  // tracked threads not blocked; under the lock
std::atomic<uint64_t> activity{0};

// Records of threads that have ended stay here: a queue or a semaphore
// may still name them. Never destroyed, like the lock and the idle
// condition: a detached thread may end after main has returned.
std::vector<std::unique_ptr<ThreadInfo>>& retiredThreads() {
  static auto* const retired = new std::vector<std::unique_ptr<ThreadInfo>>();
  return *retired;
}

struct ThreadSlot {
  std::unique_ptr<ThreadInfo> info;
  ~ThreadSlot() {
    if (!info) return;
    TreeLock lock;
    if (info->tracked && !info->blocked) --trackedRunning;
    info->tracked = false;
    noteActivityLocked();
    retiredThreads().push_back(std::move(info));
  }
};
thread_local ThreadSlot slot;

}  // namespace

ThreadInfo& currentThread() {
  if (!slot.info) {
    slot.info = std::make_unique<ThreadInfo>();
    slot.info->tid = static_cast<TID>(::syscall(SYS_gettid));
    slot.info->id = std::this_thread::get_id();
  }
  return *slot.info;
}

void setTracked(ThreadInfo& thread, bool tracked) {
  if (thread.tracked == tracked) return;
  thread.tracked = tracked;
  if (!thread.blocked) trackedRunning += tracked ? 1 : -1;
  noteActivityLocked();
}

void blockedWait(ThreadInfo& thread, std::unique_lock<std::mutex>& guard) {
  thread.blocked = true;
  if (thread.tracked) --trackedRunning;
  noteActivityLocked();
  while (thread.blocked) thread.cv.wait(guard);
}

bool blockedWaitUntil(ThreadInfo& thread, std::unique_lock<std::mutex>& guard,
                      std::chrono::steady_clock::time_point deadline) {
  thread.blocked = true;
  if (thread.tracked) --trackedRunning;
  noteActivityLocked();
  while (thread.blocked) {
    if (thread.cv.wait_until(guard, deadline) == std::cv_status::timeout && thread.blocked) {
      wake(thread);
      return false;
    }
  }
  return true;
}

void reserveRunningLocked() {
  ++trackedRunning;
  noteActivityLocked();
}

void releaseReservedLocked() {
  --trackedRunning;
  noteActivityLocked();
}

void adoptReservedLocked(ThreadInfo& thread) {
  if (thread.tracked) {
    --trackedRunning;  // already counted as itself
  } else {
    thread.tracked = true;
    if (thread.blocked) --trackedRunning;
  }
  noteActivityLocked();
}

namespace {
int pendingProgramStarts = 0;  // under the lock
}

void reserveProgramStart() {
  TreeLock lock;
  ++pendingProgramStarts;
  reserveRunningLocked();
}

void releaseProgramStart() {
  TreeLock lock;
  if (pendingProgramStarts == 0) return;
  --pendingProgramStarts;
  releaseReservedLocked();
}

// WinInitialize of a program's thread takes over a reservation. Under the lock.
bool adoptProgramStartLocked(ThreadInfo& thread) {
  if (pendingProgramStarts == 0 || thread.tracked) return false;
  --pendingProgramStarts;
  adoptReservedLocked(thread);
  return true;
}

void wake(ThreadInfo& thread) {
  if (thread.blocked) {
    thread.blocked = false;
    if (thread.tracked) ++trackedRunning;
  }
  thread.cv.notify_one();
}

std::condition_variable& idleCv() {
  static auto* const cv = new std::condition_variable();
  return *cv;
}

bool idleLocked() { return trackedRunning == 0 && !anyPendingLocked() && !watchEventsWaitingLocked(); }

uint64_t activityCount() { return activity.load(std::memory_order_acquire); }

void noteActivityLocked() {
  activity.fetch_add(1, std::memory_order_acq_rel);
  idleCv().notify_all();
}

void programMainBegins() {
  TreeLock lock;
  ThreadInfo& self = currentThread();
  self.runsMain = true;
  setTracked(self, true);
}

void programMainEnded() {
  TreeLock lock;
  ThreadInfo& self = currentThread();
  self.runsMain = false;
  setTracked(self, false);
}

// ------------------------------------------------------------ process end

namespace {
std::function<void(int)>& exitHook() {
  static std::function<void(int)> hook;
  return hook;
}
}  // namespace

void setProcessExitHook(std::function<void(int)> hook) {
  TreeLock lock;
  exitHook() = std::move(hook);
}

[[noreturn]] void endProcess(int status) {
  std::function<void(int)> hook;
  {
    TreeLock lock;
    hook = exitHook();
  }
  std::fflush(nullptr);
  if (hook) {
    hook(status);
    // The hook ends the process itself once its checks are made; until
    // then this thread waits, like a process that is going away.
    TreeLock lock;
    ThreadInfo& self = currentThread();
    setTracked(self, false);
    for (;;) blockedWait(self, lock.guard());
  }
  std::_Exit(status & 0xFF);
}

}  // namespace pm::detail

using namespace pm::detail;

void DosExit(ULONG action, ULONG result) {
  if (action == EXIT_THREAD) {
    {
      TreeLock lock;
      // A thread pm::beginThread started counts until its end is marked.
      if (!currentThread().started) setTracked(currentThread(), false);
    }
    pthread_exit(nullptr);
  }
  endProcess(static_cast<int>(result));
}

APIRET DosSleep(ULONG ms) {
  assertUnlocked("DosSleep");
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return NO_ERROR;
}

namespace pm::detail {

namespace {

// A thread pm::beginThread started, until it ends.
struct StartedThread {
  ThreadInfo* info = nullptr;  // set once the thread runs
  bool ended = false;
  std::vector<ThreadInfo*> waiters;  // in DosWaitThread
};

// Under the lock.
std::map<TID, StartedThread>& startedThreads() {
  static auto* const threads = new std::map<TID, StartedThread>();
  return *threads;
}

// The end of a thread pm::beginThread started, also when it leaves through
// DosExit(EXIT_THREAD): it stops counting as running in the same step as
// its waiters start again, so the program never looks idle in between.
struct EndOfThread {
  TID tid;
  ThreadInfo* self = nullptr;
  ~EndOfThread() {
    TreeLock lock;
    if (self) setTracked(*self, false);
    auto it = startedThreads().find(tid);
    if (it == startedThreads().end()) return;
    it->second.ended = true;
    it->second.info = nullptr;
    if (it->second.waiters.empty()) {
      startedThreads().erase(it);
    } else {
      for (ThreadInfo* t : it->second.waiters) wake(*t);
    }
    noteActivityLocked();
  }
};

// The modal window the thread shows, in front of any others it shows; 0
// when there is none. Under the lock.
HWND modalWindowOfLocked(const ThreadInfo* thread) {
  for (HWND h : desktopWindow().children) {
    Window* w = findWindow(h);
    if (w && w->thread == thread && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
        isModalLocked(h))
      return h;
  }
  return 0;
}

}  // namespace

}  // namespace pm::detail

APIRET DosWaitThread(PTID tid, ULONG option) {
  assertUnlocked("DosWaitThread");
  if (!tid || *tid == 0) return ERROR_INVALID_PARAMETER;
  ThreadInfo* self = nullptr;
  HWND raised = 0;
  TreeLock lock;
  self = &currentThread();
  auto find = [&] {
    auto it = startedThreads().find(*tid);
    return it == startedThreads().end() ? nullptr : &it->second;
  };
  if (!find()) return ERROR_INVALID_THREADID;
  if (find()->info == self) return ERROR_INVALID_PARAMETER;
  if (option == DCWW_NOWAIT) return find()->ended ? NO_ERROR : ERROR_THREAD_NOT_TERMINATED;
  find()->waiters.push_back(self);
  for (;;) {
    StartedThread* t = find();
    if (t->ended) break;
    // What the awaited thread asks a person comes to the front, once.
    if (HWND box = t->info ? modalWindowOfLocked(t->info) : 0; box && box != raised) {
      raised = box;
      if (activeLocked() != box) {
        lock.unlock();
        WinSetActiveWindow(HWND_DESKTOP, box);
        lock.lock();
        continue;
      }
    }
    if (self->queue && processOneSent(*self->queue, lock.guard())) continue;
    blockedWait(*self, lock.guard());
  }
  StartedThread* t = find();
  auto& w = t->waiters;
  w.erase(std::find(w.begin(), w.end(), self));
  if (w.empty()) startedThreads().erase(*tid);
  return NO_ERROR;
}

namespace pm {

TID beginThread(ThreadFunction function, ULONG /*stackSize*/, void* argument) {
  if (!function) return 0;
  static std::atomic<TID> nextId{1};
  TID tid = nextId.fetch_add(1);
  // The new thread counts as running from now on, so the program is never
  // taken for idle between the start and the thread's first wait.
  {
    TreeLock lock;
    reserveRunningLocked();
    startedThreads()[tid];
  }
  try {
    std::thread([function, argument, tid] {
      EndOfThread end{tid};
      ThreadInfo& self = currentThread();
      {
        TreeLock lock;
        adoptReservedLocked(self);
        self.started = true;
        end.self = &self;
        startedThreads()[tid].info = &self;
      }
      function(argument);
    }).detach();
  } catch (const std::system_error&) {
    TreeLock lock;
    releaseReservedLocked();
    startedThreads().erase(tid);
    return 0;
  }
  return tid;
}

}  // namespace pm
