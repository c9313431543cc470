// The Qt6 display driver: the layer's windows as desktop windows.
//
// Qt runs on the thread that made the QApplication (the process's main
// thread); the program runs on threads of its own. The layer's change
// notices, from any thread, are queued and coalesced by window and shown
// on the Qt thread; input is posted to the layer, never sent. The only
// waits are an application thread waiting for the Qt thread (the
// clipboard, a drag to the desktop), never the other way round.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/display/driver.h"
#include "platform/display/qt/beeper.h"
#include "platform/display/qt/drag_tracker.h"
#include "platform/display/qt/palettes.h"

class QWidget;

namespace pm::qt {

class InputFilter;
class WindowMirror;

class QtDriver final : public QObject, public DisplayDriver {
 public:
  // On the Qt thread, once the QApplication exists; install it with
  // pm::setDisplayDriver before the program makes its first window.
  QtDriver();
  ~QtDriver() override;

  Metrics metrics() const override { return metrics_; }
  void windowChanged(HWND hwnd, uint32_t changes) override;
  void beep(ULONG frequency, ULONG duration) override;
  bool clipboardText(std::string* text) override;
  void setClipboardText(const std::string& text) override;
  void showPalette(PaletteKind kind) override;
  bool dragOut(const std::vector<ExternalFile>& files) override;

  // The Qt thread's side; tests call these too.
  // Shows every change (and runs every task) waiting now.
  void flush();
  // True while changes or tasks wait to be shown.
  bool pending() const;
  // The event loop ends: tasks that wait are dropped and nobody waits for
  // the Qt thread any more.
  void stop();
  // Ends the event loop with the status, from any thread.
  void requestExit(int status);

  WindowMirror& windows() { return *windows_; }
  QWidget* widgetOf(HWND hwnd) const;
  QWidget* paletteWindow(PaletteKind kind) const { return palettes_.window(kind); }
  const Beeper& beeper() const { return beeper_; }
  // PNG pictures of the windows that show; the files written.
  QStringList writeScreenshots(const QString& dir);
  // With a directory, every top window is also pictured as it goes away
  // (its last look), so the pictures outlive the windows.
  void setScreenshotDir(const QString& dir) { screenshotDir_ = dir; }

 protected:
  bool event(QEvent* event) override;

 private:
  void post(std::function<void()> task);
  // Runs the task on the Qt thread and waits for it; false when the event
  // loop has ended and it did not run.
  bool runOnQt(const std::function<void()>& task);
  void wake();
  void pictureLastLooks(const std::vector<std::pair<HWND, uint32_t>>& changes);

  const Metrics metrics_;
  const std::thread::id qtThread_;
  DragTracker drags_;
  std::unique_ptr<WindowMirror> windows_;
  std::unique_ptr<InputFilter> filter_;
  Beeper beeper_;
  Palettes palettes_;
  QString screenshotDir_;

  mutable std::mutex mutex_;
  std::condition_variable taskDone_;
  std::vector<std::pair<HWND, uint32_t>> changes_;  // in the order first noticed
  std::unordered_map<HWND, size_t> changeIndex_;    // window -> its place in changes_
  std::deque<std::function<void()>> tasks_;
  bool wakePosted_ = false;
  bool stopped_ = false;
};

// True when there is a display to show windows on: DISPLAY or
// WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM names a platform.
bool displayAvailable();

// Runs a program under the Qt driver: makes the QApplication on the
// calling thread (the process's main thread), installs the driver, starts
// `programMain` on a thread of its own and runs the Qt event loop until
// the program ends, by returning from its main or by DosExit. Then writes
// the screenshots QUILLET_SCREENSHOTS asks for (also on SIGUSR1) and ends
// the process with the program's status; it does not return (the int
// lets a main write `return runWithDisplay(...)`).
[[noreturn]] int runWithDisplay(int argc, char** argv, int (*programMain)(int, char**));

}  // namespace pm::qt
