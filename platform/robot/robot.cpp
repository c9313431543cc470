// The scripted user: finding windows, describing what is open, waiting
// for the program, and the end of the program.
#include "platform/robot/robot.h"

#include <unistd.h>

#include <cstdio>
#include <deque>

#include "platform/pm_win.h"
#include "platform/robot/robot_internal.h"
#include "platform/win/process_exit.h"

namespace pm::robot {

namespace internal {

bool viewOf(HWND hwnd, WindowView* view) {
  WindowView bytes;
  if (!hwnd || !queryWindowView(hwnd, &bytes)) return false;
  *view = readableView(bytes);
  return true;
}

bool showing(HWND hwnd) { return hwnd && WinIsWindowVisible(hwnd); }

HWND topLevelOf(HWND hwnd) {
  WindowView v;
  while (viewOf(hwnd, &v)) {
    if (v.parent == HWND_DESKTOP) return hwnd;
    hwnd = v.parent;
  }
  return 0;
}

std::string plainText(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != '~') s += c;
  return s;
}

std::string seconds(std::chrono::milliseconds ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g s", static_cast<double>(ms.count()) / 1000.0);
  return buffer;
}

std::string describeWindow(HWND hwnd) {
  WindowView v;
  if (!viewOf(hwnd, &v)) return "no window";
  if (v.messageBox) return "message box " + quote(v.text);
  if (v.dialogId) return "dialog " + std::to_string(v.dialogId);
  if (v.kind == WindowKind::Menu && v.popupVisible) return "the popup menu";
  std::string self = (v.kind == WindowKind::Frame ? "frame " : "control ") + std::to_string(v.id);
  for (HWND p = v.parent; p && p != HWND_DESKTOP;) {
    WindowView pv;
    if (!viewOf(p, &pv)) break;
    if (pv.dialogId || pv.messageBox) return self + " in " + describeWindow(p);
    p = pv.parent;
  }
  return self;
}

}  // namespace internal

using namespace internal;

namespace {

using Clock = std::chrono::steady_clock;

std::string number(ULONG n) { return std::to_string(n); }

// Every window below `root`, front first, parents before their children.
std::vector<HWND> descendants(HWND root) {
  std::vector<HWND> result;
  std::deque<HWND> todo{root};
  while (!todo.empty()) {
    HWND h = todo.front();
    todo.pop_front();
    for (HWND c : queryChildren(h)) {
      result.push_back(c);
      todo.push_back(c);
    }
  }
  return result;
}

// Of several windows that match, the first that shows, else the first.
HWND preferShowing(const std::vector<HWND>& candidates) {
  for (HWND h : candidates)
    if (showing(h)) return h;
  return candidates.empty() ? 0 : candidates.front();
}

HWND findDialog(ULONG id) {
  std::vector<HWND> found;
  for (HWND h : descendants(HWND_DESKTOP)) {
    WindowView v;
    if (viewOf(h, &v) && v.dialogId == id && !v.messageBox) found.push_back(h);
  }
  return preferShowing(found);
}

HWND findFrame(ULONG id) {
  if (HWND dlg = findDialog(id)) return topLevelOf(dlg);
  std::vector<HWND> found;
  for (HWND h : queryChildren(HWND_DESKTOP)) {
    WindowView v;
    if (viewOf(h, &v) && v.kind == WindowKind::Frame && v.id == id && !v.messageBox) found.push_back(h);
  }
  return preferShowing(found);
}

HWND findMessageBox(const std::string& title) {
  std::vector<HWND> found;
  std::vector<MessageBoxRecord> log = messageBoxLog();
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->answer == 0 && it->title == title && WinIsWindow(0, it->hwnd)) found.push_back(it->hwnd);
  return preferShowing(found);
}

HWND findPopup() {
  for (HWND h : queryChildren(HWND_DESKTOP)) {
    WindowView v;
    if (viewOf(h, &v) && v.kind == WindowKind::Menu && v.popupVisible) return h;
  }
  return 0;
}

HWND findControl(HWND base, ULONG id) {
  std::vector<HWND> direct;
  for (HWND c : queryChildren(base)) {
    WindowView v;
    if (viewOf(c, &v) && v.id == id) direct.push_back(c);
  }
  if (!direct.empty()) return preferShowing(direct);
  std::vector<HWND> deeper;
  for (HWND c : descendants(base)) {
    WindowView v;
    if (viewOf(c, &v) && v.id == id) deeper.push_back(c);
  }
  return preferShowing(deeper);
}

std::string describeTopLevel(HWND hwnd, const WindowView& v) {
  std::string line;
  if (v.messageBox) {
    line = "message box " + quote(v.text) + ": " + quote(v.messageBoxText);
    for (HWND c : queryChildren(hwnd)) {
      WindowView b;
      if (viewOf(c, &b) && b.kind == WindowKind::Button) line += " [" + plainText(b.text) + "]";
    }
    return line;
  }
  if (v.kind == WindowKind::Menu) return "popup menu " + number(v.id);
  if (v.dialogId)
    line = "dialog " + number(v.dialogId) + " " + quote(v.text);
  else if (v.kind == WindowKind::Frame)
    line = "frame " + number(v.id) + " " + quote(v.text);
  else
    line = "window " + number(v.id) + " (" + v.className + ") " + quote(v.text);
  for (HWND c : queryChildren(hwnd)) {
    WindowView inner;
    if (viewOf(c, &inner) && inner.dialogId) line += " with dialog " + number(inner.dialogId);
  }
  if (!v.enabled) line += " (disabled)";
  if (v.minimized) line += " (minimized)";
  if (v.modal) line += " (modal)";
  return line;
}

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  if (!::getcwd(buffer.data(), buffer.size())) return ".";
  return buffer.data();
}

}  // namespace

// --------------------------------------------------------------- texts

std::string quote(const std::string& text) {
  std::string s = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        s += "\\\"";
        break;
      case '\\':
        s += "\\\\";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\t':
        s += "\\t";
        break;
      case '\r':
        s += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          s += hex;
        } else {
          s += static_cast<char>(c);
        }
    }
  }
  return s + "\"";
}

std::string Target::describe() const {
  std::string base;
  switch (kind) {
    case Kind::Dialog:
      base = "dialog " + number(id);
      break;
    case Kind::Frame:
      base = "frame " + number(id);
      break;
    case Kind::MessageBox:
      base = "message box " + quote(title);
      break;
    case Kind::Popup:
      base = "the popup menu";
      break;
    case Kind::Focus:
      base = "the focus window";
      break;
    case Kind::Window: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "window 0x%lx", static_cast<unsigned long>(hwnd));
      base = buffer;
      break;
    }
  }
  return control ? "control " + number(*control) + " in " + base : base;
}

std::string ItemRef::describe() const {
  return byText ? "item " + quote(text) : "item " + std::to_string(index);
}

// --------------------------------------------------------------- robot

void programStarting() { pm::detail::reserveProgramStart(); }

Robot::Robot(Limits limits, std::string runDir)
    : limits_(limits), runDir_(runDir.empty() ? currentDirectory() : std::move(runDir)) {}

void Robot::noteProgramEnded(int status) {
  exitStatus_.store(status, std::memory_order_relaxed);
  ended_.store(true, std::memory_order_release);
  pm::wakeIdleWaiters();
}

bool Robot::programEnded(int* status) const {
  bool ended = ended_.load(std::memory_order_acquire);
  if (ended && status) *status = exitStatus_.load(std::memory_order_relaxed);
  return ended;
}

std::string Robot::fullPath(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  return runDir_ + "/" + name;
}

// ------------------------------------------------------------- finding

HWND Robot::find(const Target& target, std::string* why) const {
  auto missing = [why](const std::string& reason) -> HWND {
    if (why) *why = reason;
    return 0;
  };
  HWND base = 0;
  switch (target.kind) {
    case Target::Kind::Dialog:
      base = findDialog(target.id);
      if (!base) return missing("there is no dialog " + number(target.id));
      break;
    case Target::Kind::Frame:
      base = findFrame(target.id);
      if (!base) return missing("there is no frame " + number(target.id));
      break;
    case Target::Kind::MessageBox:
      base = findMessageBox(target.title);
      if (!base) return missing("no message box " + quote(target.title) + " is open");
      break;
    case Target::Kind::Popup:
      base = findPopup();
      if (!base) return missing("no popup menu shows");
      break;
    case Target::Kind::Focus:
      base = queryFocusWindow();
      if (!base) return missing("no window has the focus");
      break;
    case Target::Kind::Window:
      base = WinIsWindow(0, target.hwnd) ? target.hwnd : 0;
      if (!base) return missing("the window does not exist");
      break;
  }
  if (!target.control) return base;
  HWND control = findControl(base, *target.control);
  if (!control) {
    Target holder = target;
    holder.control.reset();
    return missing(holder.describe() + " has no control " + number(*target.control));
  }
  return control;
}

HWND Robot::findMenu(const Target& target, std::string* why) const {
  HWND hwnd = find(target, why);
  if (!hwnd) return 0;
  for (HWND h = hwnd; h && h != HWND_DESKTOP;) {
    WindowView v;
    if (!viewOf(h, &v)) break;
    if (v.kind == WindowKind::Menu) return h;
    if (HWND bar = WinWindowFromID(h, FID_MENU)) return bar;
    h = v.parent;
  }
  if (why) *why = target.describe() + " has no menu";
  return 0;
}

std::string Robot::openWindows() const {
  std::vector<std::string> lines;
  for (HWND h : queryChildren(HWND_DESKTOP)) {
    WindowView v;
    if (!viewOf(h, &v) || !showing(h)) continue;
    lines.push_back(describeTopLevel(h, v));
  }
  if (lines.empty()) return "open windows: none";
  std::string s = "open windows:";
  for (const std::string& line : lines) s += "\n  " + line;
  return s;
}

// --------------------------------------------------------------- waits

Outcome Robot::endedFailure() const {
  int status = 0;
  programEnded(&status);
  return Outcome::fail("the program has ended (exit status " + std::to_string(status & 0xFF) + ")");
}

bool Robot::waitQuiet(std::chrono::milliseconds timeout) const {
  return pm::waitUntilIdle(timeout, [this] { return programEnded(); });
}

bool Robot::quiet() const { return pm::isIdle(); }

Outcome Robot::waitIdle() {
  if (waitQuiet(limits_.idle)) return Outcome::pass();
  return Outcome::fail("the program is busy: it did not wait for input within " + seconds(limits_.idle) +
                       "\n" + openWindows());
}

Outcome Robot::await(const Target& target, Probe probe, const std::string& what, AtEnd atEnd) {
  const auto deadline = Clock::now() + limits_.wait;
  for (;;) {
    if (programEnded()) {
      if (atEnd == AtEnd::Passes) return Outcome::pass();
      return Outcome::fail(what + ": " + endedFailure().message());
    }
    // Idle before the look and no activity since: what was seen is what
    // the program will show until a person does something.
    uint64_t before = activityCount();
    bool idle = quiet();
    std::string seen;
    if (probe(*this, target, &seen)) return Outcome::pass();
    if (idle && activityCount() == before && !programEnded())
      return Outcome::fail(what + ": " + seen + ", and the program waits for input\n" + openWindows());
    auto now = Clock::now();
    if (now >= deadline) {
      std::string busy = quiet() ? "" : ", and the program is still busy";
      return Outcome::fail(what + ": " + seen + " after " + seconds(limits_.wait) + busy + "\n" +
                           openWindows());
    }
    // Until the program waits again, in short steps so that a window that
    // comes while it stays busy is seen.
    auto step = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(20));
    waitQuiet(std::chrono::duration_cast<std::chrono::milliseconds>(step) + std::chrono::milliseconds(1));
  }
}

Outcome Robot::waitFor(const Target& target) {
  Probe there = [](const Robot& robot, const Target& t, std::string* seen) {
    HWND hwnd = robot.find(t, seen);
    if (!hwnd) return false;
    if (showing(hwnd)) return true;
    *seen = t.describe() + " does not show";
    return false;
  };
  return await(target, there, "waiting for " + target.describe(), AtEnd::Fails);
}

Outcome Robot::waitGone(const Target& target) {
  Probe gone = [](const Robot& robot, const Target& t, std::string* seen) {
    HWND hwnd = robot.find(t, nullptr);
    if (!hwnd || !showing(hwnd)) return true;
    *seen = t.describe() + " is still open";
    return false;
  };
  return await(target, gone, "waiting for " + target.describe() + " to go away", AtEnd::Passes);
}

Outcome Robot::waitExit() {
  Probe ended = [](const Robot& robot, const Target&, std::string* seen) {
    if (robot.programEnded()) return true;
    *seen = "the program still runs";
    return false;
  };
  return await(Target::focus(), ended, "waiting for the program to end", AtEnd::Passes);
}

}  // namespace pm::robot
