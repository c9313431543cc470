// Helpers of the Qt driver's tests: one QApplication and driver for the
// process (offscreen), a program thread with a layer queue that runs steps
// for the test, and settling until the layer and Qt are both quiet.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/qt/qt_driver.h"
#include "platform/display/view.h"
#include "platform/pm.h"

namespace testing_qt {

// The driver, made on first use with the QApplication on this thread
// (the test's main thread) and installed for the layer.
pm::qt::QtDriver& driver();

// Handles Qt's events and the driver's queue and waits for the layer,
// until none of them has anything left to do. False when that does not
// happen within a few seconds.
bool settle();

// Where the tests write their screenshots.
QString screenshotDir();

// A thread of the program: a layer queue and a message loop. Steps run on
// it in order; run() waits for the step (handling Qt's events meanwhile),
// post() does not (for steps that run a modal loop).
class ProgramThread {
 public:
  ProgramThread();
  ~ProgramThread();
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  void run(std::function<void()> step);
  void post(std::function<void()> step);
  template <typename T>
  T get(std::function<T()> step) {
    T value{};
    run([&] { value = step(); });
    return value;
  }

 private:
  static MRESULT runnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
  std::thread thread_;
  HWND runner_ = 0;
};

// What a window's procedure saw, recorded by subclassing it; callable
// from the program thread (recording) and the test (reading) alike.
struct Seen {
  HWND hwnd;
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
};

class MessageLog {
 public:
  MessageLog() = default;
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  // Subclasses the window (call on its thread) and records `messages` of it.
  void watch(HWND hwnd, std::vector<ULONG> messages);
  std::vector<Seen> seen() const;
  std::vector<Seen> seen(ULONG msg) const;
  void clear();
  // Asked for each recorded message; true swallows it (answer 0).
  void setRefuse(std::function<bool(HWND, ULONG, MPARAM, MPARAM)> refuse);

 private:
  friend struct LogRegistry;
  bool record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::vector<std::pair<HWND, std::vector<ULONG>>> watched_;
  std::function<bool(HWND, ULONG, MPARAM, MPARAM)> refuse_;
};

// The widget of the control `id` of a dialog, cast to W.
template <typename W>
W* widgetOf(HWND dlg, ULONG id) {
  return dynamic_cast<W*>(driver().widgetOf(WinWindowFromID(dlg, id)));
}

}  // namespace testing_qt
