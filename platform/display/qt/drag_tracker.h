// Drags with the pointer. A press of the drag button (the right one, or
// the left one on lists and editors) that moves far enough begins a drag
// (WM_BEGINDRAG); while the program's drag runs, the pointer carries it
// over our windows, drops it, or hands it to the desktop when it leaves
// them. Files offered to other programs leave as a desktop drag.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "platform/display/driver.h"

namespace pm::qt {

class WindowMirror;

class DragTracker {
 public:
  DragTracker();
  void setTable(WindowMirror* table) { table_ = table; }

  // A press that may become a drag or stay a click.
  void press(HWND source, Qt::MouseButton button, QPoint global);
  // The pointer moved with the button down: true when that began a drag.
  bool moveWhilePressed(QPoint global);
  // The button came up: true when the press was a plain click (no drag).
  bool releasePress(Qt::MouseButton button);
  Qt::MouseButton pressedButton() const { return pressed_ ? button_ : Qt::NoButton; }

  // A drag began by us follows the pointer while the button is down.
  bool tracking() const { return state_ == State::Tracking; }
  void move(QPoint global);
  void release(QPoint global);
  // Escape while the drag runs.
  void cancel();

  // Offers the files to other programs as a desktop drag (Qt thread);
  // true when another program took the drop.
  bool dragOut(const std::vector<ExternalFile>& files);
  bool draggingOut() const { return draggingOut_; }

 private:
  enum class State { Idle, Tracking, Releasing };

  void begin();
  void finish(QPoint global);
  void pollRelease();

  WindowMirror* table_ = nullptr;
  QObject source_;        // the drag source object of desktop drags
  bool pressed_ = false;  // a press that may still become a drag
  HWND pressHwnd_ = 0;
  Qt::MouseButton button_ = Qt::NoButton;
  QPoint pressAt_;
  State state_ = State::Idle;
  HWND lastTarget_ = 0;  // where the last DM_DRAGOVER went
  QPoint releasedAt_;    // a release that came before the drag ran
  int polls_ = 0;
  QTimer poll_;
  bool draggingOut_ = false;
};

}  // namespace pm::qt
