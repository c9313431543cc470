#include "platform/display/qt/mirror.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <QVariant>

namespace pm::qt {

namespace {
constexpr const char* kHwndProperty = "pmHwnd";
}

Mirror::~Mirror() {
  if (widget_) {
    // Nothing the widget still does reaches a mirror that is gone: the
    // mirrors connect to their widget's signals with the widget as the
    // context. Qt's own watchers stay: the accessibility cache must hear
    // of the widget's end, or a widget made later at the same address is
    // taken for this one, dead, and the screen reader never sees it.
    QObject::disconnect(widget_, nullptr, widget_, nullptr);
    widget_->hide();
    widget_->deleteLater();
  }
}

void Mirror::adopt(QWidget* widget) {
  widget_ = widget;
  tag(widget);
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setMouseTracking(true);
  widget->setAcceptDrops(true);
}

void Mirror::tag(QWidget* part) const {
  part->setProperty(kHwndProperty, QVariant::fromValue<qulonglong>(hwnd_));
  part->setFocusPolicy(Qt::NoFocus);
  part->setMouseTracking(true);
  part->setAcceptDrops(true);
}

void Mirror::later(std::function<void()> step) const {
  std::weak_ptr<int> alive = alive_;
  QTimer::singleShot(0, qApp, [alive, step = std::move(step)] {
    if (!alive.expired()) step();
  });
}

void Mirror::applyLook(const Look& look) { applyLookTo(widget_, look, ColorUse::Panel); }

bool Mirror::mouseEvent(QWidget*, QMouseEvent*) { return false; }

bool Mirror::keyEvent(QKeyEvent*) { return false; }

QPoint Mirror::keyboardMenuPoint() const { return widget_ ? widget_->rect().center() : QPoint(); }

HWND hwndOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kHwndProperty);
    if (v.isValid()) return static_cast<HWND>(v.toULongLong());
    if (w->isWindow()) break;
  }
  return 0;
}

void applyLookTo(QWidget* widget, const Look& look, ColorUse use) {
  if (!widget) return;
  widget->setFont(look.font ? *look.font : QApplication::font());
  QPalette palette = QApplication::palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    if (look.foreground) {
      palette.setColor(group, QPalette::ButtonText, *look.foreground);
      if (use != ColorUse::Button) {
        palette.setColor(group, QPalette::WindowText, *look.foreground);
        palette.setColor(group, QPalette::Text, *look.foreground);
      }
    }
    if (look.background && use != ColorUse::Button)
      palette.setColor(group, use == ColorUse::Field ? QPalette::Base : QPalette::Window, *look.background);
  }
  if (look.background && use == ColorUse::Field)
    palette.setColor(QPalette::Disabled, QPalette::Base, *look.background);
  if (look.background && use == ColorUse::Panel)
    palette.setColor(QPalette::Disabled, QPalette::Window, *look.background);
  widget->setPalette(palette);
  if (use == ColorUse::Panel) widget->setAutoFillBackground(look.background.has_value());
}

}  // namespace pm::qt
