#include "platform/display/qt/line_field.h"

#include <QMouseEvent>
#include <QTimer>

#include "platform/display/input.h"
#include "platform/display/qt/primary_selection.h"
#include "platform/display/qt/qt_text.h"

namespace pm::qt {

void LineFieldSync::apply(const WindowView& view, uint32_t changes) {
  if (!edit_ || !(changes & (kContent | kText | kSelection))) return;
  text_ = TextPositions(view.editText, view.encoding);
  if (edit_->text() != text_.text()) edit_->setText(text_.text());
  bool moved = view.anchor != anchor_ || view.cursor != cursor_;
  anchor_ = view.anchor;
  cursor_ = view.cursor;
  // The person's own selection stays until the button comes up.
  if (!pressed_) showSelection();
  // A hidden text is never offered.
  if (moved && anchor_ != cursor_ && edit_->echoMode() == QLineEdit::Normal) {
    int from = text_.qtIndex(std::min(anchor_, cursor_));
    int to = text_.qtIndex(std::max(anchor_, cursor_));
    offerPrimarySelection(text_.text().mid(from, to - from));
  }
}

void LineFieldSync::showSelection() {
  int anchor = text_.qtIndex(anchor_);
  int cursor = text_.qtIndex(cursor_);
  if (anchor == cursor)
    edit_->setCursorPosition(cursor);
  else
    edit_->setSelection(anchor, cursor - anchor);
}

void LineFieldSync::reportSelection() {
  if (!edit_) return;
  int qtCursor = edit_->cursorPosition();
  int qtAnchor = qtCursor;
  if (edit_->hasSelectedText()) {
    int start = edit_->selectionStart();
    int end = edit_->selectionEnd();
    qtAnchor = qtCursor == start ? end : start;
  }
  LONG anchor = text_.layerPos(qtAnchor);
  LONG cursor = text_.layerPos(qtCursor);
  // Reported even when unchanged: the click gives the field the focus.
  // Refused (the field went away or is disabled): the layer's selection.
  if (!inputEditSelection(hwnd_, anchor, cursor)) showSelection();
}

bool LineFieldSync::textDropPosition(QPoint global, LONG* position) const {
  if (!edit_ || edit_->isReadOnly()) return false;
  *position = text_.layerPos(edit_->cursorPositionAt(edit_->mapFromGlobal(global)));
  return true;
}

bool LineFieldSync::mouseEvent(QMouseEvent* event) {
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
