#include "services/workers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The workers started and not yet waited for.
std::mutex runningLock;
std::vector<TID> running;

bool hasEnded(TID tid) { return DosWaitThread(&tid, DCWW_NOWAIT) != ERROR_THREAD_NOT_TERMINATED; }

}  // namespace

void workerStarted(TID worker) {
  std::lock_guard lock(runningLock);
  std::erase_if(running, hasEnded);
  running.push_back(worker);
}

bool workersRunning() {
  std::lock_guard lock(runningLock);
  return !std::all_of(running.begin(), running.end(), hasEnded);
}

void waitForWorkers() {
  std::vector<TID> workers;
  {
    std::lock_guard lock(runningLock);
    workers.swap(running);
  }
  // Through the layer, never on a lock of our own: a worker's message box
  // still gets what it sends this thread.
  for (TID tid : workers) DosWaitThread(&tid, DCWW_WAIT);
}
