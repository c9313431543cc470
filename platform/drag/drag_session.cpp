// DrgDrag: the person's drag, run modally on the source's thread, and the
// input calls with which the driver or the scripted user carries it over
// the program's windows, drops it, drops it outside or cancels it.
//
// The input calls post internal messages into the system input queue for
// the source window; DrgDrag's own loop takes them out before they are
// dispatched and sends the DM_* messages to the windows concerned.
#include <algorithm>
#include <chrono>
#include <map>

#include "platform/display/driver.h"
#include "platform/display/input.h"
#include "platform/drag/drag_internal.h"
#include "platform/win/internal_messages.h"
#include "platform/win/message_queue.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

void setPointerPosLocked(POINTL pos);

namespace {

// How long an input call that asks for the answer waits for it at most.
constexpr std::chrono::seconds kAnswerTimeout{30};

// The drag a person is making; there is one pointer, so one at a time.
struct DragSession {
  uint64_t id = 0;                   // tells one drag from the next
  ThreadInfo* thread = nullptr;      // the thread that runs DrgDrag
  HWND source = 0;                   // the source window
  uint64_t handled = 0;              // the last drag-over request answered
  std::map<uint64_t, bool> answers;  // accepted?, for callers that wait
  std::vector<ThreadInfo*> waiters;  // callers waiting for an answer
};

// The running drag and the counters of drags and requests. Under the lock.
DragSession* running = nullptr;
uint64_t sessions = 0;
uint64_t requests = 0;
DragOverAnswer lastAnswer;

void wakeWaitersLocked(DragSession& s) {
  for (ThreadInfo* t : s.waiters) wake(*t);
}

// The state of one DrgDrag call, on its own thread.
struct DragRun {
  HWND source = 0;
  PDRAGINFO info = nullptr;
  HWND over = 0;         // the window the drag is over, 0 for none
  USHORT indicator = 0;  // its answer to DM_DRAGOVER
  HWND result = 0;       // what DrgDrag returns
  bool done = false;
};

// The centre of the window in desktop coordinates.
POINTL centreOf(HWND hwnd) {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  queryScreenRect(hwnd, &x, &y, &cx, &cy);
  return POINTL{x + cx / 2, y + cy / 2};
}

void leave(DragRun& run) {
  if (run.over && WinIsWindow(0, run.over)) WinSendMsg(run.over, DM_DRAGLEAVE, MPFROMP(run.info), nullptr);
  run.over = 0;
  run.indicator = DOR_NODROP;
}

void dragOver(DragRun& run, HWND target, uint64_t request) {
  if (run.over && run.over != target) leave(run);
  bool accepted = false;
  if (WinIsWindow(0, target)) {
    POINTL at = centreOf(target);
    {
      TreeLock lock;
      setPointerPosLocked(at);
    }
    MRESULT answer = WinSendMsg(target, DM_DRAGOVER, MPFROMP(run.info),
                                MPFROM2SHORT(static_cast<USHORT>(at.x), static_cast<USHORT>(at.y)));
    noteDragOverAnswer(target, answer);
    run.over = target;
    run.indicator = SHORT1FROMMR(answer);
    accepted = run.indicator == DOR_DROP;
  }
  if (!request) return;
  TreeLock lock;
  if (!running) return;
  running->handled = request;
  running->answers[request] = accepted;
  wakeWaitersLocked(*running);
}

void drop(DragRun& run, HWND target) {
  if (run.over != target) dragOver(run, target, 0);
  run.done = true;
  if (run.over != target || run.indicator != DOR_DROP) {
    leave(run);
    return;
  }
  POINTL at = centreOf(target);
  run.info->xDrop = static_cast<SHORT>(at.x);
  run.info->yDrop = static_cast<SHORT>(at.y);
  run.result = target;
  WinSendMsg(target, DM_DROP, MPFROMP(run.info), nullptr);
}

// The items' files: container and source name of every item that is
// rendered as a file.
std::vector<ExternalFile> filesOf(PDRAGINFO info) {
  std::vector<ExternalFile> files;
  for (ULONG i = 0, n = DrgQueryDragitemCount(info); i < n; ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    if (!item || !DrgVerifyRMF(item, DRM_OS2FILE, nullptr)) continue;
    std::string container = stringOf(item->hstrContainerName);
    std::string name = stringOf(item->hstrSourceName);
    if (name.empty()) continue;
    if (!container.empty() && container.back() != '/') container += '/';
    files.push_back(ExternalFile{container + name});
  }
  return files;
}

// The other program has the files: it ends the conversation with each
// item's window, as a shell folder does once it has copied them.
void endConversations(const DragRun& run) {
  for (ULONG i = 0, n = DrgQueryDragitemCount(run.info); i < n; ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(run.info, i);
    if (!item) continue;
    HWND to = WinIsWindow(0, item->hwndItem) ? item->hwndItem : run.source;
    WinPostMsg(to, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID), MPFROMLONG(DMFL_TARGETSUCCESSFUL));
  }
}

void dropOutside(DragRun& run) {
  leave(run);
  run.done = true;
  std::vector<ExternalFile> files = filesOf(run.info);
  if (files.empty() || !displayDriver().dragOut(files)) return;
  run.result = HWND_DESKTOP;
  endConversations(run);
}

void cancel(DragRun& run) {
  leave(run);
  run.done = true;
}

bool isEscapeDown(const QMSG& q) {
  if (q.msg != WM_CHAR) return false;
  USHORT fs = SHORT1FROMMP(q.mp1);
  return (fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && SHORT2FROMMP(q.mp2) == VK_ESC;
}

// Takes a message of the drag's loop; false when it is for dispatching.
bool takeDragInput(DragRun& run, const QMSG& q) {
  if (isEscapeDown(q)) {
    cancel(run);
    return true;
  }
  if (q.hwnd != run.source) return false;
  switch (q.msg) {
    case WM_PMI_DRAGOVER:
      dragOver(run, HWNDFROMMP(q.mp1), reinterpret_cast<uintptr_t>(q.mp2));
      return true;
    case WM_PMI_DRAGDROP:
      drop(run, HWNDFROMMP(q.mp1));
      return true;
    case WM_PMI_DRAGOUTSIDE:
      dropOutside(run);
      return true;
    case WM_PMI_DRAGCANCEL:
      cancel(run);
      return true;
    default:
      return false;
  }
}

// Starts the session; false when the window is not the caller's or a drag
// already runs.
bool beginSession(HWND source, DragSession* session) {
  TreeLock lock;
  Window* w = findWindow(source);
  ThreadInfo& self = currentThread();
  if (!w || w->thread != &self || !self.queue) {
    debugLog("DrgDrag: %#lx is not a window of the calling thread", static_cast<unsigned long>(source));
    return false;
  }
  if (running) {
    debugLog("DrgDrag: a drag already runs");
    return false;
  }
  session->id = ++sessions;
  session->thread = &self;
  session->source = source;
  running = session;
  noteActivityLocked();
  return true;
}

void endSession(DragSession* session) {
  TreeLock lock;
  wakeWaitersLocked(*session);
  if (running == session) running = nullptr;
  noteActivityLocked();
}

// Runs the drag's loop until the person ends the drag. Returns false when
// the loop met WM_QUIT.
bool runDragLoop(DragRun& run) {
  QMSG qmsg;
  while (!run.done) {
    if (!WinIsWindow(0, run.source)) {
      cancel(run);
      break;
    }
    if (!WinGetMsg(0, &qmsg, 0, 0, 0)) {
      cancel(run);
      return false;
    }
    if (!takeDragInput(run, qmsg)) WinDispatchMsg(0, &qmsg);
  }
  return true;
}

// Waits until the drag's thread has answered `request`. Under the lock.
bool waitForAnswer(TreeLock& lock, uint64_t request, bool* accepted) {
  ThreadInfo& self = currentThread();
  const uint64_t id = running->id;
  auto same = [id] { return running && running->id == id; };
  running->waiters.push_back(&self);
  auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
  bool inTime = true;
  while (same() && running->handled < request && inTime) {
    if (self.queue && processOneSent(*self.queue, lock.guard())) continue;
    inTime = blockedWaitUntil(self, lock.guard(), deadline);
  }
  if (!same()) return false;
  DragSession* session = running;
  auto& w = session->waiters;
  w.erase(std::remove(w.begin(), w.end(), &self), w.end());
  auto it = session->answers.find(request);
  if (it == session->answers.end()) return false;
  *accepted = it->second;
  session->answers.erase(it);
  return true;
}

bool refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Posts a drag input for the running drag. Under the lock.
bool postDragInput(ULONG msg, HWND target, uint64_t request, std::string* why) {
  if (!running) return refuse(why, "no drag runs");
  if (target && !acceptsInputLocked(target, why)) return false;
  if (!postInputLocked(running->source, msg, MPFROMHWND(target),
                       reinterpret_cast<MPARAM>(static_cast<uintptr_t>(request))))
    return refuse(why, "the drag's window has no queue");
  return true;
}

}  // namespace

void noteDragOverAnswer(HWND target, MRESULT answer) {
  TreeLock lock;
  lastAnswer = DragOverAnswer{target, SHORT1FROMMR(answer), SHORT2FROMMR(answer)};
  noteActivityLocked();
}

}  // namespace pm::detail

using namespace pm::detail;

HWND DrgDrag(HWND source, PDRAGINFO info, PDRAGIMAGE image, ULONG cImages, LONG /*vkTerminate*/,
             PVOID /*reserved*/) {
  assertUnlocked("DrgDrag");
  // The drag holds the information too, for as long as it runs.
  if (!DrgAccessDraginfo(info)) return 0;
  DragSession session;
  if (!beginSession(source, &session)) {
    DrgFreeDraginfo(info);
    return 0;
  }
  info->hwndSource = source;
  HPOINTER before = WinQueryPointer(HWND_DESKTOP);
  if (image && cImages > 0 && (image->fl & DRG_ICON) && image->hImage)
    WinSetPointer(HWND_DESKTOP, image->hImage);

  DragRun run;
  run.source = source;
  run.info = info;
  bool quit = !runDragLoop(run);

  endSession(&session);
  WinSetPointer(HWND_DESKTOP, before);
  if (quit) WinPostQueueMsg(WinQueryQueue(0), WM_QUIT, nullptr, nullptr);
  DrgFreeDraginfo(info);
  return run.result;
}

namespace pm {

bool dragInProgress() {
  TreeLock lock;
  return running != nullptr;
}

bool inputDragOver(HWND target, bool* accepted, std::string* why) {
  TreeLock lock;
  if (accepted) {
    *accepted = false;
    if (running && running->thread == &currentThread())
      return refuse(why, "the drag's own thread cannot wait for the answer");
  }
  uint64_t request = ++requests;
  if (!postDragInput(WM_PMI_DRAGOVER, target, request, why)) return false;
  if (!accepted) return true;
  if (!waitForAnswer(lock, request, accepted))
    return refuse(why, "the drag ended before the window answered");
  return true;
}

bool inputDragDrop(HWND target, std::string* why) {
  TreeLock lock;
  return postDragInput(WM_PMI_DRAGDROP, target, 0, why);
}

bool inputDragOutside(std::string* why) {
  TreeLock lock;
  return postDragInput(WM_PMI_DRAGOUTSIDE, 0, 0, why);
}

bool inputDragCancel(std::string* why) {
  TreeLock lock;
  return postDragInput(WM_PMI_DRAGCANCEL, 0, 0, why);
}

DragOverAnswer lastDragOverAnswer() {
  TreeLock lock;
  return lastAnswer;
}

}  // namespace pm
