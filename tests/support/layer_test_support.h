// Shared helpers of the layer's tests: a thread with a queue, pumping
// until the queue is empty, and a recorder of the messages a window sees.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/view.h"
#include "platform/pm.h"

namespace testing_pm {

// WinInitialize and WinCreateMsgQueue for the scope of a test.
class QueueScope {
 public:
  QueueScope() {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
  }
  ~QueueScope() {
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }
  HAB hab() const { return hab_; }
  HMQ hmq() const { return hmq_; }

 private:
  HAB hab_ = 0;
  HMQ hmq_ = 0;
};

// Dispatches posted messages until the calling thread's queue is empty.
// Returns how many were dispatched.
int pump();

// A person at the screen: runs `steps` on a thread of its own once the
// program waits for input; `waitForInput()` inside the steps waits again.
class Person {
 public:
  explicit Person(std::function<void()> steps);
  ~Person();
  static void waitForInput();

 private:
  std::thread thread_;
};

// One message as a window saw it.
struct Seen {
  std::string window;  // the name the recorder was given
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
  bool posted;               // dispatched from the queue rather than sent
  bool fromDefault = false;  // sent while a default procedure ran on the thread
  bool operator==(const Seen& o) const {
    return window == o.window && msg == o.msg && mp1 == o.mp1 && mp2 == o.mp2 && posted == o.posted &&
           fromDefault == o.fromDefault;
  }
};

// Where an expected message comes from: any code, the window's own, or a
// default window or dialog procedure (WinDefWindowProc, WinDefDlgProc).
enum class From { Any, Own, Default };
// Whether an expected message must come: an optional one may be missing
// from the trace (a message some paths send and others do not).
enum class Presence { Required, Optional };

// An expected message; fields marked `any` are not compared.
struct Expect {
  std::string window;
  ULONG msg;
  ULONG mp1 = kAny;
  ULONG mp2 = kAny;
  int posted = -1;  // -1 any, 0 sent, 1 posted
  From from = From::Any;
  Presence presence = Presence::Required;
  static constexpr ULONG kAny = 0xFFFFFFFFu;
};

// Records every message of the windows it watches (by subclassing), in
// order, across all of them.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  void watch(HWND hwnd, const std::string& name);
  // Names a window whose own procedure calls record().
  void name(HWND hwnd, const std::string& name) { watched_.push_back({hwnd, name, nullptr}); }
  // The messages with these numbers only (all when empty).
  void only(std::vector<ULONG> messages) { only_ = std::move(messages); }
  const std::vector<Seen>& seen() const { return seen_; }
  void clear() { seen_.clear(); }
  // Compares with an expected table, row by row; an optional row that does
  // not match the message seen is passed over. Reports file and line and
  // both sides.
  void expect(const std::vector<Expect>& table, const char* file, int line) const;

  static Recorder* active;
  void record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
  PFNWP previous(HWND hwnd) const;

 private:
  struct Watched {
    HWND hwnd;
    std::string name;
    PFNWP previous;
  };
  std::vector<Watched> watched_;
  std::vector<Seen> seen_;
  std::vector<ULONG> only_;
};

std::string messageName(ULONG msg);

// The showing top-level window loaded from dialog template `id`, or 0.
HWND shownDialog(ULONG id);
// What a window shows now (the test fails for a stale handle).
pm::WindowView viewOf(HWND hwnd);

}  // namespace testing_pm

#define EXPECT_TRACE(recorder, ...) (recorder).expect(__VA_ARGS__, __FILE__, __LINE__)
