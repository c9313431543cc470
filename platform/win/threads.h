// Private to the layer: the threads it knows, their waits, and whether the
// program as a whole waits for a person.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/pm_types.h"

namespace pm::detail {

struct MessageQueue;

// Every thread that enters the layer has one; threads that called
// WinInitialize or were started by pm::beginThread are "tracked": the
// program is idle when every tracked thread waits and nothing is pending.
struct ThreadInfo {
  TID tid = 0;
  std::thread::id id;
  bool tracked = false;
  bool blocked = false;  // waiting in the layer
  HAB hab = 0;
  MessageQueue* queue = nullptr;
  std::condition_variable cv;
  int sendDepth = 0;      // inside WinSendMsg processing a sent message
  bool runsMain = false;  // runs the program's main (stays tracked)
  bool started = false;   // started by pm::beginThread (tracked until it ends)
};

// The calling thread's record (created on first use).
ThreadInfo& currentThread();
// Marks a thread tracked (counts for idleness) or not. Under the lock.
void setTracked(ThreadInfo& thread, bool tracked);
// Waits on the thread's condition variable as "blocked" until woken.
// Under the lock (guard held).
void blockedWait(ThreadInfo& thread, std::unique_lock<std::mutex>& guard);
bool blockedWaitUntil(ThreadInfo& thread, std::unique_lock<std::mutex>& guard,
                      std::chrono::steady_clock::time_point deadline);
// Makes a waiting thread runnable. Under the lock.
void wake(ThreadInfo& thread);
// Counts how many tracked threads are running; the idle condition variable
// is notified whenever it might have become true. Under the lock.
bool idleLocked();
std::condition_variable& idleCv();
// Bumped on every change of the window tree or of a queue, so a waiter can
// tell that something happened.
uint64_t activityCount();
void noteActivityLocked();

}  // namespace pm::detail
