// Entry fields and spin buttons: one-line fields whose text the layer
// holds; keys go to the layer, the field shows what it answers.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>

#include "platform/display/input.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/line_field.h"
#include "platform/pm_controls.h"

namespace pm::qt {

namespace {

// An input method commits its text to the layer (see InputFilter); the
// field takes no text of its own.
void prepareField(QLineEdit* edit) {
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setDragEnabled(false);
}

class EntryFieldMirror final : public Mirror {
 public:
  explicit EntryFieldMirror(const MirrorArgs& a)
      : Mirror(a.hwnd, a.table), edit_(new QLineEdit(a.parent)), sync_(a.hwnd, edit_) {
    prepareField(edit_);
    adopt(edit_);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & kState) {
      edit_->setReadOnly(view.readOnly);
      edit_->setFrame((view.style & ES_MARGIN) != 0);
      Qt::Alignment h = (view.style & ES_CENTER)  ? Qt::AlignHCenter
                        : (view.style & ES_RIGHT) ? Qt::AlignRight
                                                  : Qt::AlignLeft;
      edit_->setAlignment(h | Qt::AlignVCenter);
    }
    sync_.apply(view, changes);
  }

  void applyLook(const Look& look) override { applyLookTo(edit_, look, ColorUse::Field); }
  bool mouseEvent(QWidget*, QMouseEvent* event) override { return sync_.mouseEvent(event); }
  QPoint keyboardMenuPoint() const override {
    return edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
  }
  bool textDropPosition(QPoint global, LONG* position) const override {
    return sync_.textDropPosition(global, position);
  }

 private:
  QLineEdit* edit_;
  LineFieldSync sync_;
};

// A field with an up and a down arrow. The arrows ask the layer for the
// next or previous value (wrapping at the ends); the field shows the
// layer's text.
class SpinWidget final : public QWidget {
 public:
  SpinWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    field_ = new QLineEdit(this);
    prepareField(field_);
    up_ = arrow(Qt::UpArrow, +1);
    down_ = arrow(Qt::DownArrow, -1);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(field_, 1);
    row->addLayout(arrows);
  }

  QLineEdit* field() const { return field_; }
  QToolButton* upArrow() const { return up_; }
  QToolButton* downArrow() const { return down_; }

  // The layer's limits and value. A value the arrows asked for confirms
  // them; any other value comes from elsewhere and the arrows start again
  // from it.
  void setValue(LONG lower, LONG upper, LONG value) {
    lower_ = lower;
    upper_ = upper;
    auto it = std::find(pending_.begin(), pending_.end(), value);
    if (it == pending_.end()) {
      pending_.clear();
      expected_ = value;
    } else {
      pending_.erase(pending_.begin(), it + 1);
      if (pending_.empty()) expected_ = value;
    }
    bool any = upper_ >= lower_;
    up_->setEnabled(any);
    down_->setEnabled(any);
  }

  void step(int steps) {
    if (upper_ < lower_) return;
    int64_t span = static_cast<int64_t>(upper_) - lower_ + 1;
    int64_t at = (static_cast<int64_t>(expected_) - lower_ + steps) % span;
    if (at < 0) at += span;
    LONG target = static_cast<LONG>(lower_ + at);
    if (!inputSpinTo(hwnd_, target)) return;
    expected_ = target;
    pending_.push_back(target);
  }

 private:
  QToolButton* arrow(Qt::ArrowType type, int steps) {
    auto* b = new QToolButton(this);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setFixedWidth(16);
    QObject::connect(b, &QToolButton::clicked, this, [this, steps] { step(steps); });
    return b;
  }

  HWND hwnd_;
  QLineEdit* field_;
  QToolButton* up_;
  QToolButton* down_;
  LONG lower_ = 0;
  LONG upper_ = -1;
  LONG expected_ = 0;         // the value the arrows pressed so far lead to
  std::deque<LONG> pending_;  // values asked for, not yet seen from the layer
};

class SpinButtonMirror final : public Mirror {
 public:
  explicit SpinButtonMirror(const MirrorArgs& a)
      : Mirror(a.hwnd, a.table), spin_(new SpinWidget(a.hwnd, a.parent)), sync_(a.hwnd, spin_->field()) {
    adopt(spin_);
    tag(spin_->field());
    tag(spin_->upArrow());
    tag(spin_->downArrow());
  }

  QWidget* focusTarget() const override { return spin_->field(); }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & kState) {
      spin_->field()->setReadOnly(view.readOnly);
      spin_->field()->setFrame(!(view.style & SPBS_NOBORDER));
      ULONG just = view.style & SPBS_JUSTCENTER;
      Qt::Alignment h = just == SPBS_JUSTCENTER  ? Qt::AlignHCenter
                        : just == SPBS_JUSTRIGHT ? Qt::AlignRight
                                                 : Qt::AlignLeft;
      spin_->field()->setAlignment(h | Qt::AlignVCenter);
    }
    if (changes & (kState | kContent | kText)) spin_->setValue(view.lower, view.upper, view.value);
    sync_.apply(view, changes);
  }

  void applyLook(const Look& look) override {
    applyLookTo(spin_, look, ColorUse::Button);
    applyLookTo(spin_->field(), look, ColorUse::Field);
  }

  bool mouseEvent(QWidget* receiver, QMouseEvent* event) override {
    if (receiver == spin_->field() || receiver->parentWidget() == spin_->field())
      return sync_.mouseEvent(event);
    return false;
  }

 private:
  SpinWidget* spin_;
  LineFieldSync sync_;
};

}  // namespace

std::unique_ptr<Mirror> makeEntryField(const MirrorArgs& a) { return std::make_unique<EntryFieldMirror>(a); }

std::unique_ptr<Mirror> makeSpinButton(const MirrorArgs& a) { return std::make_unique<SpinButtonMirror>(a); }

}  // namespace pm::qt
