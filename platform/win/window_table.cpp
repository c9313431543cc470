// The window table: handles as slot and generation, classes, the desktop.
#include "platform/win/window_table.h"

#include <algorithm>

#include "platform/display/driver.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"

namespace pm::detail {

namespace {

// Keeps the window records and classes and turns handles into pointers, with the helpers that need
// to walk the tree. A handle carries a slot index in its low 24 bits and the slot's generation
// above them: slot 5 in generation 2 is 0x2000005. A slot's generation goes up each time it is
// reused, so findWindow can tell an old handle from the new window in the same place. The lock
// guards the table, and window procedures and the driver are called only after it is released.
constexpr int kSlotBits = 24;
constexpr uintptr_t kSlotMask = (uintptr_t{1} << kSlotBits) - 1;

// The window is held by pointer, so a record stays put when the slot vector grows. The generation
// outlives the window.
struct Slot {
  uintptr_t generation = 0;
  std::unique_ptr<Window> window;
};

// The desktop and the object window live outside the slots, under their fixed handles. Classes are
// held by pointer because windows refer to them, and adding one must not move the others.
struct Table {
  std::vector<Slot> slots;
  std::vector<size_t> freeSlots;
  Window desktop;
  Window object;
  std::vector<std::unique_ptr<WindowClass>> classes;
};

// Built on first use and never freed, so it can still be used while the process shuts down.
Table& table() {
  static Table* t = [] {
    auto* t = new Table;
    t->desktop.hwnd = HWND_DESKTOP;
    t->desktop.style = WS_VISIBLE;
    t->object.hwnd = HWND_OBJECT;
    return t;
  }();
  return *t;
}

}  // namespace

Window* findWindow(HWND hwnd) {
  Table& t = table();
  if (hwnd == HWND_DESKTOP) return &t.desktop;
  if (hwnd == HWND_OBJECT) return &t.object;
  size_t index = hwnd & kSlotMask;
  uintptr_t generation = hwnd >> kSlotBits;
  // Generations start at 1, so 0 and other small numbers name no slot.
  if (index >= t.slots.size() || generation == 0) return nullptr;
  Slot& s = t.slots[index];
  if (s.generation != generation || !s.window) return nullptr;
  return s.window.get();
}

Window& desktopWindow() { return table().desktop; }

// A new window record with a fresh handle. Under the lock.
Window* newWindowLocked() {
  Table& t = table();
  size_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = t.slots.size();
    // The index must fit in its 24 bits, or it would run into the generation; a full table gives
    // nullptr.
    if (index > kSlotMask) return nullptr;
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  // Raised before the handle is made: a slot that gave 0x1000005 gives 0x2000005 next.
  ++s.generation;
  s.window = std::make_unique<Window>();
  s.window->hwnd = (s.generation << kSlotBits) | index;
  return s.window.get();
}

// Frees a record; its handle is stale from now on. Under the lock.
void freeWindowLocked(HWND hwnd) {
  Table& t = table();
  size_t index = hwnd & kSlotMask;
  if (index >= t.slots.size()) return;
  Slot& s = t.slots[index];
  // A stale or repeated free does nothing. Otherwise the slot would be listed as free twice and
  // two windows would share it.
  if (!s.window || s.window->hwnd != hwnd) return;
  s.window.reset();
  t.freeSlots.push_back(index);
}

// Takes the lock itself and returns handles, not pointers, so a caller that finds one destroyed
// meanwhile just gets a stale handle.
std::vector<HWND> windowsOfThread(const ThreadInfo* thread) {
  TreeLock lock;
  std::vector<HWND> result;
  for (Slot& s : table().slots)
    if (s.window && s.window->thread == thread && !s.window->destroying) {
      // Only the roots: destroying them takes their children along.
      Window* parent = findWindow(s.window->parent);
      if (!parent || parent->thread != thread || parent->hwnd == HWND_DESKTOP || parent->hwnd == HWND_OBJECT)
        result.push_back(s.window->hwnd);
    }
  return result;
}

// The name must match exactly, case included. Takes no lock itself.
const WindowClass* findClass(const char* name) {
  if (!name) return nullptr;
  for (auto& c : table().classes)
    if (c->name == name) return c.get();
  return nullptr;
}

// A name already present is updated in place, so pointers to its class stay good.
void registerBuiltinClass(const char* name, PFNWP proc, ULONG cbWindowData, WindowKind kind) {
  Table& t = table();
  for (auto& c : t.classes)
    if (c->name == name) {
      c->proc = proc;
      c->kind = kind;
      c->cbWindowData = cbWindowData;
      return;
    }
  auto c = std::make_unique<WindowClass>();
  c->name = name;
  c->proc = proc;
  c->cbWindowData = cbWindowData;
  c->kind = kind;
  t.classes.push_back(std::move(c));
}

// Climbs until the parent is the desktop, the object window, none or stale. A top-level window
// gives itself, a stale handle 0.
HWND topLevelOf(HWND hwnd) {
  Window* w = findWindow(hwnd);
  while (w && w->parent != HWND_DESKTOP && w->parent != HWND_OBJECT && w->parent) {
    Window* p = findWindow(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->hwnd : 0;
}

bool isShowingLocked(HWND hwnd) {
  for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent)) {
    if (w->hwnd == HWND_DESKTOP) return true;
    if (w->hwnd == HWND_OBJECT) return false;
    if (!(w->style & WS_VISIBLE)) return false;
    // A minimized top-level window hides what is inside it, but itself still counts as showing.
    if (w->minimized && w->parent == HWND_DESKTOP && w->hwnd != hwnd) return false;
  }
  return false;
}

// The first obstacle found is put in why, which may be null. One disabled window on the way up
// blocks everything inside it.
bool acceptsInputLocked(HWND hwnd, std::string* why) {
  auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  Window* w = findWindow(hwnd);
  if (!w || w->destroying) return refuse("the window does not exist");
  if (!isShowingLocked(hwnd)) return refuse("the window is not showing");
  for (Window* p = w; p && p->hwnd != HWND_DESKTOP; p = findWindow(p->parent))
    if (p->style & WS_DISABLED)
      return refuse(p == w ? "the window is disabled" : "a window that holds it is disabled");
  return true;
}

// The state it replaces is released under the lock; for a stale handle the new state is dropped.
void setControlData(HWND hwnd, std::shared_ptr<ControlData> data) {
  TreeLock lock;
  if (Window* w = findWindow(hwnd)) w->control = std::move(data);
}

void notifyChanged(HWND hwnd, uint32_t changes) {
  assertUnlocked("notifyChanged");
  {
    TreeLock lock;
    noteActivityLocked();
  }
  // The handle isn't checked here and may be stale when the driver gets it.
  displayDriver().windowChanged(hwnd, changes);
}

MRESULT callWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  assertUnlocked("callWindowProc");
  PFNWP proc = nullptr;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w || w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT) return nullptr;
    if (w->thread != &currentThread()) {
      debugLog("window %#lx called from a thread that does not own it", static_cast<unsigned long>(hwnd));
      // WinSendMsg must run without the lock, so it is released early here.
      lock.unlock();
      return WinSendMsg(hwnd, msg, mp1, mp2);
    }
    proc = w->proc;
  }
  // Called from a copy with the lock released, since a procedure may itself call functions that
  // must not hold it, or destroy its window.
  return proc ? proc(hwnd, msg, mp1, mp2) : nullptr;
}

}  // namespace pm::detail

using namespace pm::detail;

BOOL WinRegisterClass(HAB /*hab*/, PCSZ className, PFNWP proc, ULONG style, ULONG cbWindowData) {
  if (!className || !*className || !proc) return FALSE;
  TreeLock lock;
  // Comes first so that the built-in names are taken before the search below.
  ensureBuiltinClasses();
  for (auto& c : table().classes)
    if (c->name == className) {
      if (c->kind != pm::WindowKind::Other) return FALSE;  // a built-in class
      c->proc = proc;
      c->style = style;
      c->cbWindowData = cbWindowData;
      return TRUE;
    }
  auto c = std::make_unique<WindowClass>();
  c->name = className;
  c->proc = proc;
  c->style = style;
  c->cbWindowData = cbWindowData;
  table().classes.push_back(std::move(c));
  return TRUE;
}

// The desktop counts as a window; the object window and one being destroyed do not.
BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  return (w && w->hwnd != HWND_OBJECT && !w->destroying) ? TRUE : FALSE;
}

HWND WinQueryDesktopWindow(HAB /*hab*/, HDC /*hdc*/) { return HWND_DESKTOP; }

// Returns the length without the closing zero and cuts a long name: a buffer of 5 holds 4
// characters. On failure it returns 0 and leaves the buffer alone.
LONG WinQueryClassName(HWND hwnd, LONG cch, PCH buffer) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w || !w->cls || !buffer || cch <= 0) return 0;
  LONG n = std::min<LONG>(cch - 1, static_cast<LONG>(w->cls->name.size()));
  w->cls->name.copy(buffer, n);
  buffer[n] = 0;
  return n;
}
