// Combination boxes: the drop-down list and the drop-down (a QComboBox,
// the list opening and closing as the layer says), and the simple one (a
// field above a list that always shows).
#include <QComboBox>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>

#include "platform/display/input.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/item_list_sync.h"
#include "platform/display/qt/line_field.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/window_mirror.h"
#include "platform/pm_controls.h"

namespace pm::qt {

namespace {

void prepareField(QLineEdit* edit) {
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setDragEnabled(false);
}

// The height of a combination box's field in the layer.
int fieldHeight(const Metrics& m) { return m.charHeight + 6 + 2 * m.thinBorder; }

class LayerComboBox final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> closedByUser;  // the list closed without the layer asking
  bool applying = false;

  void hidePopup() override {
    QComboBox::hidePopup();
    if (!applying && closedByUser) closedByUser();
  }
};

class ComboMirror final : public Mirror {
 public:
  explicit ComboMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table), combo_(new LayerComboBox(a.parent)) {
    bool editable = a.view.style & CBS_DROPDOWN;
    combo_->setEditable(editable);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(12);
    adopt(combo_);
    if (QLineEdit* edit = combo_->lineEdit()) {
      prepareField(edit);
      edit->setCompleter(nullptr);
      tag(edit);
      field_ = std::make_unique<LineFieldSync>(a.hwnd, edit);
    }
    HWND hwnd = a.hwnd;
    QObject::connect(combo_, &QComboBox::activated, combo_, [this, hwnd](int index) {
      chosen_ = true;
      inputComboSelect(hwnd, index);
      showCurrent();  // the layer's choice until it answers
    });
    combo_->closedByUser = [this] {
      later([this] {
        if (!chosen_ && listShowing_) inputClick(hwnd_);
        chosen_ = false;
      });
    };
  }

  ~ComboMirror() override {
    if (auto* combo = static_cast<LayerComboBox*>(widget())) combo->closedByUser = nullptr;
  }

  QRect fit(const QRect& r) const override {
    return QRect(r.x(), r.y(), r.width(), std::min(r.height(), fieldHeight(table_.metrics())));
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & (kContent | kSelection | kState | kText)) {
      combo_->applying = true;
      QStringList texts;
      for (size_t i = 0; i < view.items.size(); ++i)
        texts.append(
            toQt(view.items[i], i < view.itemEncodings.size() ? view.itemEncodings[i] : view.encoding));
      if (texts != shownItems_) {
        shownItems_ = texts;
        combo_->clear();
        combo_->addItems(texts);
      }
      current_ = view.selected.empty() ? -1 : view.selected.front();
      showCurrent();
      if (field_) field_->apply(view, changes | kText);
      if (view.listShowing != listShowing_) {
        listShowing_ = view.listShowing;
        if (listShowing_)
          combo_->showPopup();
        else
          combo_->hidePopup();
      }
      combo_->applying = false;
    }
  }

  void applyLook(const Look& look) override {
    applyLookTo(combo_, look, ColorUse::Field);
    if (combo_->lineEdit()) applyLookTo(combo_->lineEdit(), look, ColorUse::Field);
  }

  bool mouseEvent(QWidget* receiver, QMouseEvent* event) override {
    if (field_ && receiver == combo_->lineEdit()) return field_->mouseEvent(event);
    if (receiver != combo_ || event->button() != Qt::LeftButton) return false;
    // A press on the button (or a drop-down list's face) opens or closes
    // the list through the layer.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      inputClick(hwnd_);
    return true;
  }

  bool takesWheel() const override { return false; }
  bool textDropPosition(QPoint global, LONG* position) const override {
    return field_ && field_->textDropPosition(global, position);
  }

 private:
  void showCurrent() {
    bool was = combo_->applying;
    combo_->applying = true;
    if (combo_->currentIndex() != current_) combo_->setCurrentIndex(current_);
    combo_->applying = was;
  }

  LayerComboBox* combo_;
  std::unique_ptr<LineFieldSync> field_;
  QStringList shownItems_;
  int current_ = -1;
  bool listShowing_ = false;  // as the layer last said
  bool chosen_ = false;       // an item was picked as the list closed
};

// A field above a list that always shows.
class SimpleComboMirror final : public Mirror {
 public:
  explicit SimpleComboMirror(const MirrorArgs& a)
      : Mirror(a.hwnd, a.table),
        box_(new QWidget(a.parent)),
        edit_(new QLineEdit(box_)),
        list_(new QListWidget(box_)),
        field_(a.hwnd, edit_),
        items_(a.hwnd, list_, a.table, LeftDrag::No) {
    auto* layout = new QVBoxLayout(box_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit_->setFixedHeight(fieldHeight(a.table.metrics()));
    prepareField(edit_);
    layout->addWidget(edit_);
    layout->addWidget(list_, 1);
    adopt(box_);
    tag(edit_);
    tag(list_);
    tag(list_->viewport());
  }

  QWidget* focusTarget() const override { return edit_; }

  void apply(const WindowView& view, uint32_t changes) override {
    field_.apply(view, changes);
    items_.apply(view, changes);
  }

  void applyLook(const Look& look) override {
    applyLookTo(edit_, look, ColorUse::Field);
    applyLookTo(list_, look, ColorUse::Field);
  }

  bool mouseEvent(QWidget* receiver, QMouseEvent* event) override {
    if (receiver == edit_) return field_.mouseEvent(event);
    return items_.mouseEvent(receiver, event);
  }
  bool textDropPosition(QPoint global, LONG* position) const override {
    return edit_->rect().contains(edit_->mapFromGlobal(global)) && field_.textDropPosition(global, position);
  }

 private:
  QWidget* box_;
  QLineEdit* edit_;
  QListWidget* list_;
  LineFieldSync field_;
  ItemListSync items_;
};

}  // namespace

std::unique_ptr<Mirror> makeComboBox(const MirrorArgs& a) {
  if (!(a.view.style & (CBS_DROPDOWN | CBS_DROPDOWNLIST))) return std::make_unique<SimpleComboMirror>(a);
  return std::make_unique<ComboMirror>(a);
}

}  // namespace pm::qt
