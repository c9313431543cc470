// The multi-line editor. The layer holds the text and the selection; the
// editor shows them, keeps the selection in view, and reports what a
// person selects with the pointer. A press inside the selection drags it
// out (WM_BEGINDRAG) instead of dragging text around.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "platform/display/input.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/drag_tracker.h"
#include "platform/display/qt/primary_selection.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/window_mirror.h"
#include "platform/pm_controls.h"

namespace pm::qt {

namespace {

class MleMirror final : public Mirror {
 public:
  explicit MleMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table), edit_(new QPlainTextEdit(a.parent)) {
    edit_->setUndoRedoEnabled(false);
    edit_->setContextMenuPolicy(Qt::NoContextMenu);
    edit_->setTabStopDistance(edit_->fontMetrics().horizontalAdvance(' ') * 8);
    adopt(edit_);
    tag(edit_->viewport());
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & kState) applyState(view);
    bool textChanged = false;
    if ((changes & (kContent | kText)) && (view.editText != bytes_ || view.encoding != encoding_)) {
      bytes_ = view.editText;
      encoding_ = view.encoding;
      showText(TextPositions(bytes_, encoding_));
      textChanged = true;
    }
    if (changes & (kContent | kText | kSelection | kState)) {
      bool moved = textChanged || view.anchor != anchor_ || view.cursor != cursor_;
      anchor_ = view.anchor;
      cursor_ = view.cursor;
      if (view.firstChar != firstChar_) {
        firstChar_ = view.firstChar;
        scrollToTop(firstChar_);
      }
      if (moved && !pressed_) {
        showSelection();
        edit_->ensureCursorVisible();
      }
      if (moved && anchor_ != cursor_) offerPrimarySelection(selectedText());
    }
  }

  void applyLook(const Look& look) override {
    applyLookTo(edit_, look, ColorUse::Field);
    edit_->setTabStopDistance(edit_->fontMetrics().horizontalAdvance(' ') * 8);
  }

  bool mouseEvent(QWidget* receiver, QMouseEvent* event) override {
    if (receiver != edit_->viewport()) return false;
    if (event->button() != Qt::LeftButton) return false;
    QPoint pos = event->position().toPoint();
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        dragCandidate_ =
            insideSelection(pos) && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        pressed_ = !dragCandidate_;
        if (!dragCandidate_) return false;
        // May become a drag of the selection; the selection stays.
        table_.drags().press(hwnd_, Qt::LeftButton, event->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonDblClick:
        pressed_ = true;
        return false;
      case QEvent::MouseButtonRelease:
        if (dragCandidate_) {
          dragCandidate_ = false;
          if (table_.drags().releasePress(Qt::LeftButton)) {
            edit_->setTextCursor(edit_->cursorForPosition(pos));  // a plain click
            reportSelection();
          }
          return true;
        }
        pressed_ = false;
        later([this] { reportSelection(); });
        return false;
      default:
        return false;
    }
  }

  // Up and down in wrapped text move by the lines the editor shows, which
  // only the editor knows; the layer gets the new selection.
  bool keyEvent(QKeyEvent* event) override {
    if (!wordWrap_ || event->type() != QEvent::KeyPress) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    int lines = 0;
    switch (event->key()) {
      case Qt::Key_Up:
        lines = -1;
        break;
      case Qt::Key_Down:
        lines = 1;
        break;
      case Qt::Key_PageUp:
        lines = -pageLines();
        break;
      case Qt::Key_PageDown:
        lines = pageLines();
        break;
      default:
        return false;
    }
    QTextCursor c = edit_->textCursor();
    auto mode = (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    c.movePosition(lines < 0 ? QTextCursor::Up : QTextCursor::Down, mode, std::abs(lines));
    inputEditSelection(hwnd_, text_.layerPos(c.anchor()), text_.layerPos(c.position()));
    return true;
  }

  QPoint keyboardMenuPoint() const override {
    return edit_->viewport()->mapTo(edit_, edit_->cursorRect().bottomLeft());
  }

  bool textDropPosition(QPoint global, LONG* position) const override {
    if (edit_->isReadOnly()) return false;
    QPoint local = edit_->viewport()->mapFromGlobal(global);
    *position = text_.layerPos(edit_->cursorForPosition(local).position());
    return true;
  }

 private:
  void applyState(const WindowView& view) {
    wordWrap_ = view.wordWrap;
    edit_->setLineWrapMode(view.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit_->setReadOnly(view.readOnly);
    // A read-only editor still shows its cursor and lets the pointer select.
    edit_->setTextInteractionFlags(view.readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                 : Qt::TextEditorInteraction);
    edit_->setVerticalScrollBarPolicy((view.style & MLS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    edit_->setHorizontalScrollBarPolicy(
        (view.style & MLS_HSCROLL) && !view.wordWrap ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit_->setFrameShape((view.style & MLS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
  }

  // Changes only what differs, so the view keeps its place; never half
  // of a UTF-16 pair.
  void showText(TextPositions now) {
    const QString& old = text_.text();
    const QString& fresh = now.text();
    qsizetype limit = std::min(old.size(), fresh.size());
    qsizetype prefix = 0;
    while (prefix < limit && old[prefix] == fresh[prefix]) ++prefix;
    if (prefix > 0 && old[prefix - 1].isHighSurrogate()) --prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && old[old.size() - 1 - suffix] == fresh[fresh.size() - 1 - suffix])
      ++suffix;
    if (suffix > 0 && old[old.size() - suffix].isLowSurrogate()) --suffix;
    QTextCursor c(edit_->document());
    c.setPosition(static_cast<int>(prefix));
    c.setPosition(static_cast<int>(old.size() - suffix), QTextCursor::KeepAnchor);
    c.insertText(fresh.mid(prefix, fresh.size() - prefix - suffix));
    text_ = std::move(now);
  }

  void showSelection() {
    int length = edit_->document()->characterCount() - 1;
    QTextCursor c = edit_->textCursor();
    c.setPosition(std::clamp<int>(text_.qtIndex(anchor_), 0, length));
    c.setPosition(std::clamp<int>(text_.qtIndex(cursor_), 0, length), QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
  }

  QString selectedText() const {
    int from = text_.qtIndex(std::min(anchor_, cursor_));
    int to = text_.qtIndex(std::max(anchor_, cursor_));
    return text_.text().mid(from, to - from);
  }

  void scrollToTop(LONG position) {
    QTextBlock block = edit_->document()->findBlock(text_.qtIndex(position));
    if (block.isValid()) edit_->verticalScrollBar()->setValue(block.firstLineNumber());
  }

  void reportSelection() {
    QTextCursor c = edit_->textCursor();
    // Reported even when unchanged: the click gives the editor the focus.
    if (!inputEditSelection(hwnd_, text_.layerPos(c.anchor()), text_.layerPos(c.position()))) showSelection();
  }

  bool insideSelection(QPoint pos) const {
    QTextCursor c = edit_->textCursor();
    if (!c.hasSelection()) return false;
    int at = edit_->cursorForPosition(pos).position();
    return at >= c.selectionStart() && at < c.selectionEnd();
  }

  int pageLines() const {
    int line = std::max(1, edit_->fontMetrics().lineSpacing());
    return std::max(1, edit_->viewport()->height() / line - 1);
  }

  QPlainTextEdit* edit_;
  std::string bytes_;  // the layer's text and its encoding, as shown
  TextEncoding encoding_ = TextEncoding::Utf8;
  TextPositions text_;  // its Qt form and positions
  LONG anchor_ = -1;    // the layer's selection
  LONG cursor_ = -1;
  LONG firstChar_ = 0;
  bool wordWrap_ = false;
  bool pressed_ = false;        // a person selects with the left button
  bool dragCandidate_ = false;  // a press inside the selection
};

}  // namespace

std::unique_ptr<Mirror> makeMle(const MirrorArgs& a) { return std::make_unique<MleMirror>(a); }

}  // namespace pm::qt
