// List boxes.
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include "platform/display/qt/controls.h"
#include "platform/display/qt/item_list_sync.h"
#include "platform/pm_controls.h"

namespace pm::qt {

namespace {

class ListBoxMirror final : public Mirror {
 public:
  explicit ListBoxMirror(const MirrorArgs& a)
      : Mirror(a.hwnd, a.table),
        list_(new QListWidget(a.parent)),
        sync_(a.hwnd, list_, a.table, LeftDrag::Yes) {
    adopt(list_);
    tag(list_->viewport());
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & kState) {
      horizontal_ = view.style & LS_HORZSCROLL;
      list_->setHorizontalScrollBarPolicy(horizontal_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    sync_.apply(view, changes);
  }

  void applyLook(const Look& look) override { applyLookTo(list_, look, ColorUse::Field); }
  bool mouseEvent(QWidget* receiver, QMouseEvent* event) override {
    return sync_.mouseEvent(receiver, event);
  }
  QPoint keyboardMenuPoint() const override { return sync_.keyboardMenuPoint(); }

  // Left and right scroll a list with a horizontal scroll bar sideways;
  // the layer hears of the key as well.
  bool keyEvent(QKeyEvent* event) override {
    if (!horizontal_ || event->type() != QEvent::KeyPress) return false;
    QScrollBar* bar = list_->horizontalScrollBar();
    int step = list_->fontMetrics().averageCharWidth() * 4;
    if (event->key() == Qt::Key_Left) bar->setValue(bar->value() - step);
    if (event->key() == Qt::Key_Right) bar->setValue(bar->value() + step);
    return false;
  }

 private:
  QListWidget* list_;
  ItemListSync sync_;
  bool horizontal_ = false;
};

}  // namespace

std::unique_ptr<Mirror> makeListBox(const MirrorArgs& a) { return std::make_unique<ListBoxMirror>(a); }

}  // namespace pm::qt
