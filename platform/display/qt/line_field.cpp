#include "platform/display/qt/line_field.h"

#include <QMouseEvent>
#include <QTimer>

#include "platform/display/input.h"
#include "platform/display/qt/qt_text.h"

namespace pm::qt {

void LineFieldSync::apply(const WindowView& view, uint32_t changes) {
  if (!edit_ || !(changes & (kContent | kText | kSelection))) return;
  QString text = toQt(view.editText);
  if (edit_->text() != text) edit_->setText(text);
  anchor_ = view.anchor;
  cursor_ = view.cursor;
  // The person's own selection stays until the button comes up.
  if (!pressed_) showSelection();
}

void LineFieldSync::showSelection() {
  qsizetype length = edit_->text().size();
  int anchor = static_cast<int>(std::clamp<qsizetype>(anchor_, 0, length));
  int cursor = static_cast<int>(std::clamp<qsizetype>(cursor_, 0, length));
  if (anchor == cursor)
    edit_->setCursorPosition(cursor);
  else
    edit_->setSelection(anchor, cursor - anchor);
}

void LineFieldSync::reportSelection() {
  if (!edit_) return;
  LONG cursor = edit_->cursorPosition();
  LONG anchor = cursor;
  if (edit_->hasSelectedText()) {
    LONG start = edit_->selectionStart();
    LONG end = edit_->selectionEnd();
    anchor = cursor == start ? end : start;
  }
  // Reported even when unchanged: the click gives the field the focus.
  // Refused (the field went away or is disabled): the layer's selection.
  if (!inputEditSelection(hwnd_, anchor, cursor)) showSelection();
}

bool LineFieldSync::mouseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton || (event->buttons() & Qt::MiddleButton)) return true;
  if (event->button() != Qt::LeftButton) return false;
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    pressed_ = true;
  } else if (event->type() == QEvent::MouseButtonRelease) {
    pressed_ = false;
    // After the field has taken the release.
    std::weak_ptr<int> alive = alive_;
    QTimer::singleShot(0, edit_, [this, alive] {
      if (!alive.expired()) reportSelection();
    });
  }
  return false;
}

}  // namespace pm::qt
