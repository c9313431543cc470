// The person's input on our windows, taken before any widget sees it:
// keys go to the layer as WM_CHAR (widgets never apply them themselves),
// the right button gives context menus and drags, the pointer's moves and
// shapes, drops of files and of palette colours and fonts. Native widgets
// keep what the layer lets them do: scrolling, selecting with the pointer,
// opening menus.
#pragma once

#include <QObject>
#include <QPoint>

#include "platform/pm_types.h"

class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace pm::qt {

class TopMirror;
class WindowMirror;

class InputFilter final : public QObject {
 public:
  explicit InputFilter(WindowMirror& table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyEvent(TopMirror* top, QKeyEvent* event);
  bool mouseEvent(QWidget* receiver, HWND hwnd, TopMirror* top, QMouseEvent* event);
  bool dropEvent(HWND hwnd, TopMirror* top, QWidget* receiver, QEvent* event);
  void typeText(const QString& text);
  void openMenuFromKeyboard();
  void reportMove(HWND hwnd, QPoint global);

  WindowMirror& table_;
  HWND lastMoveHwnd_ = 0;  // where the last WM_MOUSEMOVE went
  POINTL lastMove_{-1, -1};
};

}  // namespace pm::qt
