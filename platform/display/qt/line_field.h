// A one-line field of the layer (entry field, a combination box's or spin
// button's field) shown in a QLineEdit: the layer's text and selection,
// and the selection a person makes with the pointer reported back.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <string>

#include "platform/display/driver.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/view.h"

class QMouseEvent;

namespace pm::qt {

class LineFieldSync {
 public:
  LineFieldSync(HWND hwnd, QLineEdit* edit) : hwnd_(hwnd), edit_(edit) {}

  // Shows the view's field (text and selection) when it changed.
  void apply(const WindowView& view, uint32_t changes);
  // Pointer input on the field: a selection made with the left button is
  // reported when the button comes up (the middle button's paste of the
  // primary selection is the input filter's). A selection the layer shows
  // is offered as the primary selection.
  bool mouseEvent(QMouseEvent* event);
  // Where a text dropped at a point of the screen lands (the layer's
  // position); false for a read-only field.
  bool textDropPosition(QPoint global, LONG* position) const;

 private:
  void showSelection();
  void reportSelection();

  HWND hwnd_;
  QPointer<QLineEdit> edit_;
  TextPositions text_;  // the layer's text as shown, and its positions
  LONG anchor_ = 0;     // the layer's selection (bytes)
  LONG cursor_ = 0;
  bool pressed_ = false;                                  // the left button is down in the field
  std::shared_ptr<int> alive_ = std::make_shared<int>();  // for deferred reports
};

}  // namespace pm::qt
