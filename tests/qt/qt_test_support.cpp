#include "qt_test_support.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <map>

#include "platform/display/view.h"

namespace testing_qt {

namespace {

constexpr ULONG kRunStep = WM_USER + 1;
constexpr PCSZ kRunnerClass = "QtTestRunner";

struct Step {
  std::function<void()> body;
  std::promise<void> done;
  bool waited = false;
};

// Wakes the test's thread out of processEvents(WaitForMoreEvents).
void wakeQt() { QCoreApplication::postEvent(qApp, new QEvent(QEvent::User)); }

}  // namespace

pm::qt::QtDriver& driver() {
  static pm::qt::QtDriver* instance = [] {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    auto* d = new pm::qt::QtDriver();
    pm::setDisplayDriver(d);
    return d;
  }();
  return *instance;
}

bool settle() {
  pm::qt::QtDriver& d = driver();
  int quiet = 0;
  for (int round = 0; round < 400 && quiet < 2; ++round) {
    QCoreApplication::processEvents();
    d.flush();
    bool idle = pm::waitUntilIdle(std::chrono::milliseconds(20));
    QCoreApplication::processEvents();
    d.flush();
    quiet = (idle && pm::isIdle() && !d.pending()) ? quiet + 1 : 0;
  }
  return quiet >= 2;
}

// Made on first use: the tests run in any order, in parallel.
QString screenshotDir() {
  QString dir = QDir(QUILLET_BINARY_DIR).filePath("qt-screenshots");
  QDir().mkpath(dir);
  return dir;
}

ProgramThread::ProgramThread() {
  driver();
  std::promise<HWND> ready;
  std::future<HWND> runner = ready.get_future();
  thread_ = std::thread([&ready] {
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kRunnerClass, runnerProc, 0, 0);
    HWND hwnd =
        WinCreateWindow(HWND_OBJECT, kRunnerClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    ready.set_value(hwnd);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(WinQueryQueue(hab));
    WinTerminate(hab);
    wakeQt();
  });
  runner_ = runner.get();
}

ProgramThread::~ProgramThread() {
  WinPostMsg(runner_, WM_QUIT, nullptr, nullptr);
  settle();
  thread_.join();
  settle();
}

MRESULT ProgramThread::runnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != kRunStep) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  auto* step = static_cast<Step*>(mp1);
  step->body();
  bool waited = step->waited;
  step->done.set_value();
  if (!waited) delete step;
  wakeQt();
  return nullptr;
}

void ProgramThread::run(std::function<void()> body) {
  auto* step = new Step{std::move(body), {}, true};
  std::future<void> done = step->done.get_future();
  WinPostMsg(runner_, kRunStep, step, nullptr);
  // The step may need the Qt thread (the clipboard): keep Qt running.
  while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  delete step;
  settle();
}

void ProgramThread::post(std::function<void()> body) {
  WinPostMsg(runner_, kRunStep, new Step{std::move(body), {}, false}, nullptr);
}

// Every watched window's previous procedure and the logs that watch it.
// The subclass stays when a log goes; it then only passes messages on.
struct LogRegistry {
  std::mutex mutex;
  std::map<HWND, PFNWP> previous;
  std::vector<MessageLog*> logs;

  static LogRegistry& get() {
    static LogRegistry* registry = new LogRegistry();
    return *registry;
  }

  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    LogRegistry& r = get();
    PFNWP previous = nullptr;
    std::vector<MessageLog*> logs;
    {
      std::lock_guard lock(r.mutex);
      previous = r.previous[hwnd];
      logs = r.logs;
    }
    bool refused = false;
    for (MessageLog* log : logs) refused = log->record(hwnd, msg, mp1, mp2) || refused;
    if (refused) return nullptr;
    return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
};

MessageLog::~MessageLog() {
  LogRegistry& r = LogRegistry::get();
  std::lock_guard lock(r.mutex);
  r.logs.erase(std::remove(r.logs.begin(), r.logs.end(), this), r.logs.end());
}

void MessageLog::watch(HWND hwnd, std::vector<ULONG> messages) {
  LogRegistry& r = LogRegistry::get();
  {
    std::lock_guard lock(mutex_);
    watched_.emplace_back(hwnd, std::move(messages));
  }
  bool subclassed;
  {
    std::lock_guard lock(r.mutex);
    if (std::find(r.logs.begin(), r.logs.end(), this) == r.logs.end()) r.logs.push_back(this);
    subclassed = r.previous.count(hwnd) != 0;
  }
  if (subclassed) return;
  PFNWP previous = WinSubclassWindow(hwnd, LogRegistry::proc);
  std::lock_guard lock(r.mutex);
  r.previous[hwnd] = previous;
}

bool MessageLog::record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::function<bool(HWND, ULONG, MPARAM, MPARAM)> refuse;
  {
    std::lock_guard lock(mutex_);
    bool wanted = false;
    for (const auto& [h, messages] : watched_)
      if (h == hwnd && std::find(messages.begin(), messages.end(), msg) != messages.end()) wanted = true;
    if (!wanted) return false;
    seen_.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
    refuse = refuse_;
  }
  return refuse && refuse(hwnd, msg, mp1, mp2);
}

void MessageLog::setRefuse(std::function<bool(HWND, ULONG, MPARAM, MPARAM)> refuse) {
  std::lock_guard lock(mutex_);
  refuse_ = std::move(refuse);
}

std::vector<Seen> MessageLog::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<Seen> MessageLog::seen(ULONG msg) const {
  std::vector<Seen> all = seen();
  all.erase(std::remove_if(all.begin(), all.end(), [msg](const Seen& s) { return s.msg != msg; }), all.end());
  return all;
}

void MessageLog::clear() {
  std::lock_guard lock(mutex_);
  seen_.clear();
}

}  // namespace testing_qt
