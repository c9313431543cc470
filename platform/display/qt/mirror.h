// A window of the layer as Qt widgets. The table (WindowMirror) places,
// shows, enables and colours every mirror's widget; the mirror itself shows
// the control's own state (texts, items, checks, selection) and turns
// pointer input on its widget into the layer's input calls.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/driver.h"
#include "platform/display/qt/look.h"
#include "platform/display/view.h"

class QKeyEvent;
class QMouseEvent;

namespace pm::qt {

class WindowMirror;

class Mirror {
 public:
  Mirror(HWND hwnd, WindowMirror& table) : hwnd_(hwnd), table_(table) {}
  virtual ~Mirror();
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The widget that shows the window; null for windows that show nothing.
  QWidget* widget() const { return widget_; }
  // Where the widgets of child windows go.
  virtual QWidget* container() const { return widget_; }
  // The widget that takes the keyboard focus for the window.
  virtual QWidget* focusTarget() const { return widget_; }
  // The part of the layer's rectangle the widget does not show (a top
  // window's border and title bar, which the desktop draws).
  virtual QMargins inset() const { return {}; }
  virtual bool isTopLevel() const { return false; }
  // The widget's rectangle for the layer's (a drop-down combination box
  // shows its field only).
  virtual QRect fit(const QRect& layerRect) const { return layerRect; }

  // Shows the window's own state for the changes (pm::Change bits).
  virtual void apply(const WindowView& view, uint32_t changes) = 0;
  // Font and colours.
  virtual void applyLook(const Look& look);
  // Pointer input on the widget or one of its parts (right-button clicks,
  // drags and moves are the table's): true when the event is used up.
  virtual bool mouseEvent(QWidget* receiver, QMouseEvent* event);
  // A key for the window while it has the layer's focus, before the key
  // goes to the layer as WM_CHAR: true when the key is used up here.
  virtual bool keyEvent(QKeyEvent* event);
  // The mouse wheel may act on the widget (scrolling); a widget on which
  // it would change a value the layer holds says no.
  virtual bool takesWheel() const { return true; }
  // The point where a context menu opened from the keyboard shows, in the
  // widget's coordinates.
  virtual QPoint keyboardMenuPoint() const;
  // Where a text dropped at a point of the screen lands, as the layer's
  // position; false when the window takes no dropped text (it is not a
  // field or editor, or it is read-only).
  virtual bool textDropPosition(QPoint /*global*/, LONG* /*position*/) const { return false; }

 protected:
  // Makes `widget` the mirror's widget: tagged with the handle so input on
  // it and its parts finds the window. A mirror's connections to the
  // widget's signals take the widget as their context; they end with the
  // mirror.
  void adopt(QWidget* widget);
  // Tags a part of the widget (a viewport, an inner field).
  void tag(QWidget* part) const;
  // Runs `step` once the events now waiting are handled, unless the
  // mirror is gone by then.
  void later(std::function<void()> step) const;

  HWND hwnd_;
  WindowMirror& table_;

 private:
  QPointer<QWidget> widget_;
  std::shared_ptr<int> alive_ = std::make_shared<int>();
};

// How the look's colours land on a widget's palette.
enum class ColorUse {
  Panel,   // text on the window colour (statics, check boxes, containers)
  Field,   // text on the base colour (entry fields, lists, editors)
  Button,  // the text colour only
};
void applyLookTo(QWidget* widget, const Look& look, ColorUse use);

// The window handle a widget (or one of its parts) shows; 0 for none.
HWND hwndOfWidget(const QWidget* widget);

}  // namespace pm::qt
