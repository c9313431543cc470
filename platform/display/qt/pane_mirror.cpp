// Windows that only hold others: a frame inside another window (a dialog
// as a frame's client), the program's own window classes, scroll bars.
#include <QScrollBar>

#include "platform/display/qt/controls.h"
#include "platform/display/qt/window_mirror.h"
#include "platform/pm_win.h"

namespace pm::qt {

namespace {

class PaneMirror final : public Mirror {
 public:
  explicit PaneMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table) {
    auto* pane = new QWidget(a.parent);
    pane->setAutoFillBackground(true);
    adopt(pane);
  }

  void apply(const WindowView&, uint32_t) override {}

  void applyLook(const Look& look) override {
    applyLookTo(widget(), look, ColorUse::Panel);
    widget()->setAutoFillBackground(true);
  }
};

// A scroll bar of the program's own: the layer keeps no position for it,
// so it shows its arrows and an empty track.
class ScrollBarMirror final : public Mirror {
 public:
  explicit ScrollBarMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table) {
    auto* bar = new QScrollBar(a.view.cx >= a.view.cy ? Qt::Horizontal : Qt::Vertical, a.parent);
    bar->setRange(0, 0);
    adopt(bar);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & kPosition)
      static_cast<QScrollBar*>(widget())->setOrientation(view.cx >= view.cy ? Qt::Horizontal : Qt::Vertical);
  }
};

}  // namespace

std::unique_ptr<Mirror> makePane(const MirrorArgs& a) { return std::make_unique<PaneMirror>(a); }

std::unique_ptr<Mirror> makeScrollBar(const MirrorArgs& a) { return std::make_unique<ScrollBarMirror>(a); }

}  // namespace pm::qt
