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
      if (keyboardInUse(option, widget)) drawFocusRect(option, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A field (a spin button's too): its frame, and the ring on it.
    if (element == PE_FrameLineEdit && keyboardFocus(option, widget))
      drawRing(option->rect, ringOf(option->palette), painter);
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
    drawRing(button->rect.adjusted(kInset, kInset, -kInset, -kInset), ringOf(button->palette), painter);
  }

  // A combination box: the ring on its edge.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && keyboardFocus(option, widget))
      drawRing(option->rect, ringOf(option->palette), painter);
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

  // Darker than the highlight, so it shows on a light control.
  static QColor ringOf(const QPalette& palette) { return palette.color(QPalette::Highlight).darker(140); }

  // A focus rectangle; on a background too dark for the ring (a selected
  // item's highlight) its inner half in the selected text's colour.
  static void drawFocusRect(const QStyleOption* option, QPainter* painter) {
    QColor ring = ringOf(option->palette);
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    if (!focus || !focus->backgroundColor.isValid() ||
        focus->backgroundColor.lightness() >= ring.lightness() + 60) {
      drawRing(option->rect, ring, painter);
      return;
    }
    drawRing(option->rect, ring, painter, 1);
    drawRing(option->rect.adjusted(1, 1, -1, -1), option->palette.color(QPalette::HighlightedText), painter,
             1);
  }

  static void drawRing(const QRect& rect, const QColor& colour, QPainter* painter, int width = kWidth) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen's middle half a width inside the rectangle: all of it inside.
    painter->drawRect(QRectF(rect).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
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
