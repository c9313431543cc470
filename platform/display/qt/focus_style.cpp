#include "platform/display/qt/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace pm::qt {

namespace {

class FocusStyle final : public QProxyStyle {
 public:
  explicit FocusStyle(const QString& base) : QProxyStyle(base) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect) {
      // Asked for where the focus is (a check box's text, a list's item).
      if (keyboardInUse(option, widget)) drawRing(option->rect, option->palette, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A field (a spin button's too): its frame, and the ring on it.
    if (element == PE_FrameLineEdit && keyboardFocus(option, widget))
      drawRing(option->rect, option->palette, painter);
  }

  // A push button: the style's own mark of the focus, which may be the
  // default button's, gives way to the ring inside the button's edge.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || !keyboardFocus(option, widget)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QStyleOptionButton unfocused = *button;
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unfocused, painter, widget);
    drawRing(button->rect.adjusted(kInset, kInset, -kInset, -kInset), button->palette, painter);
  }

  // A combination box: the ring on its edge.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && keyboardFocus(option, widget))
      drawRing(option->rect, option->palette, painter);
  }

 private:
  static constexpr int kWidth = 2;
  static constexpr int kInset = 3;  // within a push button's border

  // After a click the focus is where the pointer is: no ring. The
  // window's own word where there is one: a list's items are drawn with
  // the state of the keyboard's last visit.
  static bool keyboardInUse(const QStyleOption* option, const QWidget* widget) {
    if (widget) return widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    return option->state & State_KeyboardFocusChange;
  }
  static bool keyboardFocus(const QStyleOption* option, const QWidget* widget) {
    return (option->state & State_HasFocus) && keyboardInUse(option, widget);
  }

  static void drawRing(const QRect& rect, const QPalette& palette, QPainter* painter) {
    // Darker than the highlight, so it shows on a selected item too.
    QColor ring = palette.color(QPalette::Highlight).darker(140);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ring, kWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen's middle half a width inside the rectangle: all of it inside.
    painter->drawRect(QRectF(rect).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    painter->restore();
  }
};

}  // namespace

void installFocusStyle() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QApplication::setStyle(new FocusStyle(QApplication::style()->name()));
}

}  // namespace pm::qt
