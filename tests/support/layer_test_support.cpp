#include "layer_test_support.h"

#include <sstream>

#include "platform/display/input.h"
#include "platform/display/view.h"

namespace testing_pm {

int pump() {
  QMSG qmsg;
  int n = 0;
  while (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) {
    WinDispatchMsg(0, &qmsg);
    ++n;
  }
  return n;
}

Person::Person(std::function<void()> steps)
    : thread_([steps = std::move(steps)] {
        waitForInput();
        steps();
      }) {}

Person::~Person() { thread_.join(); }

void Person::waitForInput() {
  if (pm::waitUntilIdle(std::chrono::seconds(20))) return;
  ADD_FAILURE() << "the program never waited for input";
  // End the modal loops that wait for this person, so the test ends.
  pm::inputShutdown();
}

Recorder* Recorder::active = nullptr;

namespace {

thread_local uint64_t consumed = 0;

MRESULT recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Recorder* r = Recorder::active;
  if (!r) return nullptr;
  r->record(hwnd, msg, mp1, mp2);
  PFNWP previous = r->previous(hwnd);
  return previous ? previous(hwnd, msg, mp1, mp2) : nullptr;
}

}  // namespace

Recorder::Recorder() { active = this; }

Recorder::~Recorder() {
  for (const Watched& w : watched_)
    if (WinIsWindow(0, w.hwnd)) WinSubclassWindow(w.hwnd, w.previous);
  active = nullptr;
}

void Recorder::watch(HWND hwnd, const std::string& name) {
  PFNWP previous = WinSubclassWindow(hwnd, recordingProc);
  watched_.push_back({hwnd, name, previous});
}

PFNWP Recorder::previous(HWND hwnd) const {
  for (const Watched& w : watched_)
    if (w.hwnd == hwnd) return w.previous;
  return nullptr;
}

void Recorder::record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!only_.empty() && std::find(only_.begin(), only_.end(), msg) == only_.end()) return;
  std::string name;
  for (const Watched& w : watched_)
    if (w.hwnd == hwnd) name = w.name;
  uint64_t serial = 0;
  const QMSG* d = pm::currentDispatchedMessage(&serial);
  bool posted = d && serial != consumed && d->hwnd == hwnd && d->msg == msg && d->mp1 == mp1 && d->mp2 == mp2;
  if (posted) consumed = serial;
  seen_.push_back({name, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), posted, pm::inDefaultProcedure()});
}

std::string messageName(ULONG msg) {
  static const struct {
    ULONG msg;
    const char* name;
  } kNames[] = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SHOW, "WM_SHOW"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ADJUSTWINDOWPOS, "WM_ADJUSTWINDOWPOS"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_CONTROL, "WM_CONTROL"},
      {WM_INITDLG, "WM_INITDLG"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_CHAR, "WM_CHAR"},
      {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
      {WM_QUERYTRACKINFO, "WM_QUERYTRACKINFO"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_BEGINDRAG, "WM_BEGINDRAG"},
      {WM_NULL, "WM_NULL"},
  };
  for (const auto& n : kNames)
    if (n.msg == msg) return n.name;
  std::ostringstream s;
  s << "0x" << std::hex << msg;
  return s.str();
}

namespace {

std::string describe(const Seen& s) {
  std::ostringstream o;
  o << s.window << " " << messageName(s.msg) << " mp1=0x" << std::hex << s.mp1 << " mp2=0x" << s.mp2
    << (s.posted ? " (posted)" : " (sent)") << (s.fromDefault ? " from the default procedure" : "");
  return o.str();
}

std::string describe(const Expect& e) {
  std::ostringstream o;
  o << e.window << " " << messageName(e.msg);
  if (e.mp1 != Expect::kAny) o << " mp1=0x" << std::hex << e.mp1;
  if (e.mp2 != Expect::kAny) o << " mp2=0x" << std::hex << e.mp2;
  if (e.posted >= 0) o << (e.posted ? " (posted)" : " (sent)");
  if (e.from == From::Default) o << " from the default procedure";
  if (e.from == From::Own) o << " not from the default procedure";
  if (e.presence == Presence::Optional) o << " (optional)";
  return o.str();
}

bool matches(const Expect& e, const Seen& s) {
  return e.window == s.window && e.msg == s.msg && (e.mp1 == Expect::kAny || e.mp1 == s.mp1) &&
         (e.mp2 == Expect::kAny || e.mp2 == s.mp2) && (e.posted < 0 || (e.posted == 1) == s.posted) &&
         (e.from == From::Any || (e.from == From::Default) == s.fromDefault);
}

}  // namespace

void Recorder::expect(const std::vector<Expect>& table, const char* file, int line) const {
  std::ostringstream report;
  bool ok = true;
  size_t i = 0, j = 0;  // the next row of the table, the next message seen
  while (i < table.size() || j < seen_.size()) {
    bool rowOk = i < table.size() && j < seen_.size() && matches(table[i], seen_[j]);
    if (!rowOk && i < table.size() && table[i].presence == Presence::Optional) {
      report << "    : expected " << describe(table[i]) << "\n       not seen\n";
      ++i;
      continue;
    }
    ok = ok && rowOk;
    report << (rowOk ? "   " : "!! ") << j << ": expected "
           << (i < table.size() ? describe(table[i]) : "(nothing)") << "\n       got      "
           << (j < seen_.size() ? describe(seen_[j]) : "(nothing)") << "\n";
    if (i < table.size()) ++i;
    if (j < seen_.size()) ++j;
  }
  if (!ok) ADD_FAILURE_AT(file, line) << "message trace differs:\n" << report.str();
}

HWND shownDialog(ULONG id) {
  for (HWND top : pm::queryChildren(HWND_DESKTOP)) {
    pm::WindowView v;
    if (pm::queryWindowView(top, &v) && v.dialogId == id && v.visible) return top;
  }
  return 0;
}

pm::WindowView viewOf(HWND hwnd) {
  pm::WindowView v;
  EXPECT_TRUE(pm::queryWindowView(hwnd, &v));
  return v;
}

}  // namespace testing_pm
