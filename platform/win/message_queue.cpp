// Anchor blocks, message queues, sending and posting.
#include "platform/win/message_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/display/input.h"
#include "platform/win/accelerators.h"
#include "platform/win/process_exit.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

std::vector<MessageQueue*>& allQueues() {
  static std::vector<MessageQueue*> queues;
  return queues;
}

MessageQueue* queueFromHandle(HMQ hmq) {
  for (MessageQueue* q : allQueues())
    if (q->handle == hmq) return q;
  return nullptr;
}

ULONG messageTime() {
  using namespace std::chrono;
  return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QMSG makeQmsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QMSG q{};
  q.hwnd = hwnd;
  q.msg = msg;
  q.mp1 = mp1;
  q.mp2 = mp2;
  q.time = messageTime();
  return q;
}

// Answers a sent message and lets its sender go on. Under the lock.
void completeSent(SentMessage* sm, MRESULT result) {
  sm->result = result;
  sm->done = true;
  if (sm->sender) wake(*sm->sender);
}

// The system input queue: a person's keys and pointer actions in the
// order they happened. An entry for the focus (hwnd 0) goes to the window
// that has the focus when the entry is taken.
std::deque<QMSG>& systemInput() {
  static std::deque<QMSG> queue;
  return queue;
}

// The window the front input entry is for; drops entries whose window
// is gone. 0 when there is none. Under the lock.
HWND frontInputTarget() {
  auto& input = systemInput();
  while (!input.empty()) {
    HWND target = input.front().hwnd ? input.front().hwnd : focusLocked();
    Window* w = findWindow(target);
    if (w && w->thread && w->thread->queue) return target;
    input.pop_front();
  }
  return 0;
}

// Wakes the thread that is to take the front input entry. Under the lock.
void wakeInputTarget() {
  if (HWND target = frontInputTarget()) wake(*findWindow(target)->thread);
}

// The help key: F1 reaches the focus as WM_HELP, as the system's
// accelerator table has it, and never as a key.
void translateHelpKey(QMSG* msg) {
  if (msg->msg != WM_CHAR) return;
  USHORT fs = SHORT1FROMMP(msg->mp1);
  if (!(fs & KC_VIRTUALKEY) || (fs & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT))) return;
  if (SHORT2FROMMP(msg->mp2) != VK_F1) return;
  msg->msg = WM_HELP;
  msg->mp1 = nullptr;
  msg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
}

// Whether a message looked at leaves its queue.
enum class Take { Remove, Leave };

// Takes the next posted or input message for this queue. Under the lock.
bool takePosted(MessageQueue& q, QMSG* out, Take take) {
  if (!q.posted.empty()) {
    *out = q.posted.front();
    if (take == Take::Remove) q.posted.pop_front();
    return true;
  }
  HWND target = frontInputTarget();
  if (!target) return false;
  Window* w = findWindow(target);
  if (w->thread != q.thread) {
    wake(*w->thread);
    return false;
  }
  *out = systemInput().front();
  out->hwnd = target;
  translateHelpKey(out);
  if (take == Take::Remove) systemInput().pop_front();
  return true;
}

}  // namespace

bool hasPendingLocked(const MessageQueue& q) { return !q.sent.empty() || !q.posted.empty(); }

bool anyPendingLocked() {
  if (frontInputTarget()) return true;
  for (MessageQueue* q : allQueues())
    if (hasPendingLocked(*q)) return true;
  return false;
}

void inputTargetChangedLocked() { wakeInputTarget(); }

bool processOneSent(MessageQueue& q, std::unique_lock<std::mutex>& guard) {
  if (q.sent.empty()) return false;
  SentMessage* sm = q.sent.front();
  q.sent.pop_front();
  ThreadInfo& self = *q.thread;
  ++self.sendDepth;
  releaseTree(guard);
  MRESULT result = callWindowProc(sm->hwnd, sm->msg, sm->mp1, sm->mp2);
  reacquireTree(guard);
  --self.sendDepth;
  completeSent(sm, result);
  return true;
}

bool postInputLocked(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !w->thread || !w->thread->queue) return false;
  }
  systemInput().push_back(makeQmsg(hwnd, msg, mp1, mp2));
  wakeInputTarget();
  noteActivityLocked();
  return true;
}

}  // namespace pm::detail

using namespace pm::detail;

HAB WinInitialize(ULONG /*options*/) {
  TreeLock lock;
  ThreadInfo& self = currentThread();
  if (!self.hab) self.hab = static_cast<HAB>(self.tid) | (static_cast<HAB>(1) << 40);
  if (!adoptProgramStartLocked(self)) setTracked(self, true);
  ensureBuiltinClasses();
  return self.hab;
}

BOOL WinTerminate(HAB hab) {
  TreeLock lock;
  ThreadInfo& self = currentThread();
  if (!hab || self.hab != hab) return FALSE;
  self.hab = 0;
  if (!self.runsMain && !self.started) setTracked(self, false);
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*size*/) {
  static HMQ nextHandle = 0x100;
  TreeLock lock;
  ThreadInfo& self = currentThread();
  if (!hab || self.hab != hab) {
    debugLog("WinCreateMsgQueue: thread has no anchor block");
    return 0;
  }
  if (self.queue) return 0;
  auto* q = new MessageQueue;
  q->thread = &self;
  q->handle = nextHandle++;
  self.queue = q;
  allQueues().push_back(q);
  noteActivityLocked();
  return q->handle;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  std::vector<HWND> windows;
  {
    TreeLock lock;
    MessageQueue* q = queueFromHandle(hmq);
    if (!q || q->thread != &currentThread()) return FALSE;
    q->closing = true;
  }
  // The thread's windows go with its queue.
  for (HWND hwnd : windowsOfThread(&currentThread())) WinDestroyWindow(hwnd);
  TreeLock lock;
  MessageQueue* q = queueFromHandle(hmq);
  if (!q) return FALSE;
  for (SentMessage* sm : q->sent) completeSent(sm, nullptr);
  q->sent.clear();
  auto& queues = allQueues();
  queues.erase(std::remove(queues.begin(), queues.end(), q), queues.end());
  q->thread->queue = nullptr;
  delete q;
  noteActivityLocked();
  return TRUE;
}

BOOL WinCancelShutdown(HMQ hmq, BOOL cancelAlways) {
  TreeLock lock;
  MessageQueue* q = queueFromHandle(hmq);
  if (!q) return FALSE;
  q->cancelShutdown = cancelAlways != FALSE;
  return TRUE;
}

HMQ WinQueryQueue(HAB /*hab*/) {
  TreeLock lock;
  MessageQueue* q = currentThread().queue;
  return q ? q->handle : 0;
}

HAB WinQueryAnchorBlock(HWND /*hwnd*/) {
  TreeLock lock;
  return currentThread().hab;
}

namespace {

enum class Wait { UntilOne, No };

// The next message; Take::Leave leaves it in the queue. Wait::No answers
// FALSE at once when there is none; FALSE also when the thread has no
// queue.
BOOL getMessage(PQMSG qmsg, Wait wait, Take take) {
  TreeLock lock;
  ThreadInfo& self = currentThread();
  for (;;) {
    MessageQueue* q = self.queue;
    if (!q) {
      debugLog("WinGetMsg: thread has no message queue");
      if (qmsg) *qmsg = QMSG{};
      return FALSE;
    }
    if (processOneSent(*q, lock.guard())) continue;
    QMSG msg;
    if (takePosted(*q, &msg, take)) {
      noteActivityLocked();
      if (qmsg) *qmsg = msg;
      return TRUE;
    }
    if (wait == Wait::No) return FALSE;
    blockedWait(self, lock.guard());
  }
}

}  // namespace

BOOL WinGetMsg(HAB /*hab*/, PQMSG qmsg, HWND /*filter*/, ULONG /*first*/, ULONG /*last*/) {
  assertUnlocked("WinGetMsg");
  if (!getMessage(qmsg, Wait::UntilOne, Take::Remove)) return FALSE;
  translateAccelerator(qmsg);
  return qmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB /*hab*/, PQMSG qmsg, HWND /*filter*/, ULONG /*first*/, ULONG /*last*/, ULONG options) {
  assertUnlocked("WinPeekMsg");
  bool remove = options & PM_REMOVE;
  if (!getMessage(qmsg, Wait::No, remove ? Take::Remove : Take::Leave)) return FALSE;
  if (remove) translateAccelerator(qmsg);
  return TRUE;
}

BOOL WinWaitMsg(HAB /*hab*/, ULONG /*first*/, ULONG /*last*/) {
  assertUnlocked("WinWaitMsg");
  QMSG msg;
  return getMessage(&msg, Wait::UntilOne, Take::Leave);
}

namespace {
thread_local const QMSG* dispatching = nullptr;
thread_local uint64_t dispatchSerial = 0;
}  // namespace

MRESULT WinDispatchMsg(HAB /*hab*/, PQMSG qmsg) {
  if (!qmsg || !qmsg->hwnd) return nullptr;
  const QMSG* outer = dispatching;
  uint64_t outerSerial = dispatchSerial;
  dispatching = qmsg;
  static std::atomic<uint64_t> serials{0};
  dispatchSerial = ++serials;
  MRESULT result = callWindowProc(qmsg->hwnd, qmsg->msg, qmsg->mp1, qmsg->mp2);
  dispatching = outer;
  dispatchSerial = outerSerial;
  return result;
}

namespace pm {
const QMSG* currentDispatchedMessage(uint64_t* serial) {
  if (serial) *serial = dispatchSerial;
  return dispatching;
}
}  // namespace pm

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w || !w->thread || !w->thread->queue) {
    debugLog("WinPostMsg: stale window %#lx (msg %#x)", static_cast<unsigned long>(hwnd), msg);
    return FALSE;
  }
  w->thread->queue->posted.push_back(makeQmsg(hwnd, msg, mp1, mp2));
  wake(*w->thread);
  noteActivityLocked();
  return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  TreeLock lock;
  MessageQueue* q = queueFromHandle(hmq);
  if (!q) return FALSE;
  q->posted.push_back(makeQmsg(0, msg, mp1, mp2));
  wake(*q->thread);
  noteActivityLocked();
  return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  assertUnlocked("WinSendMsg");
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w || !w->thread) {
    debugLog("WinSendMsg: stale window %#lx (msg %#x)", static_cast<unsigned long>(hwnd), msg);
    return nullptr;
  }
  ThreadInfo& self = currentThread();
  ThreadInfo* target = w->thread;
  if (target == &self) {
    lock.unlock();
    return callWindowProc(hwnd, msg, mp1, mp2);
  }
  if (!self.queue) {
    debugLog("WinSendMsg: thread without a message queue sends %#x", msg);
    return nullptr;
  }
  if (!target->queue) return nullptr;
  SentMessage sm{hwnd, msg, mp1, mp2};
  sm.sender = &self;
  target->queue->sent.push_back(&sm);
  wake(*target);
  noteActivityLocked();
  // While waiting, answer what is sent to this thread, so two threads that
  // send to each other never deadlock.
  while (!sm.done) {
    if (self.queue && processOneSent(*self.queue, lock.guard())) continue;
    if (sm.done) break;
    blockedWait(self, lock.guard());
  }
  return sm.result;
}

BOOL WinInSendMsg(HAB /*hab*/) {
  TreeLock lock;
  return currentThread().sendDepth > 0 ? TRUE : FALSE;
}

namespace pm {

void inputShutdown() {
  TreeLock lock;
  for (MessageQueue* q : allQueues()) {
    if (q->cancelShutdown) continue;
    q->posted.push_back(makeQmsg(0, WM_QUIT, nullptr, nullptr));
    wake(*q->thread);
  }
  noteActivityLocked();
}

}  // namespace pm
