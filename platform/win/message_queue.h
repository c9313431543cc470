// Private to the layer: a thread's message queue, with sent and posted
// messages kept apart, and the input the driver posts.
#pragma once

#include <deque>
#include <mutex>

#include "platform/pm_win.h"

namespace pm::detail {

struct ThreadInfo;

struct SentMessage {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  MRESULT result = nullptr;
  bool done = false;
  ThreadInfo* sender = nullptr;
};

struct MessageQueue {
  ThreadInfo* thread = nullptr;
  HMQ handle = 0;
  std::deque<SentMessage*> sent;
  std::deque<QMSG> posted;
  bool cancelShutdown = false;
  int modalDepth = 0;    // nested modal loops running on this queue
  bool closing = false;  // WinDestroyMsgQueue destroys its windows
};

// True when a message waits for the thread. Under the lock.
bool hasPendingLocked(const MessageQueue& queue);
bool anyPendingLocked();
// Runs one waiting sent message; the lock is released around the call.
bool processOneSent(MessageQueue& queue, std::unique_lock<std::mutex>& guard);
// Appends to the system input queue: for the window, or (hwnd 0) for the
// window that has the focus when the message is taken. Under the lock.
bool postInputLocked(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The focus moved: the input waiting for the focus may go elsewhere now.
void inputTargetChangedLocked();

}  // namespace pm::detail
