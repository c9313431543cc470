#include "platform/display/qt/input_filter.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include "platform/display/input.h"
#include "platform/display/qt/drag_tracker.h"
#include "platform/display/qt/key_map.h"
#include "platform/display/qt/palettes.h"
#include "platform/display/qt/primary_selection.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/top_window.h"
#include "platform/display/qt/window_mirror.h"
#include "platform/pm_win.h"

namespace pm::qt {

namespace {

bool isContextMenuKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier);
}

bool isMouseEvent(QEvent::Type t) {
  return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
         t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
}

bool isDropEvent(QEvent::Type t) {
  return t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::DragLeave || t == QEvent::Drop;
}

std::vector<std::string> localFiles(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  return paths;
}

}  // namespace

InputFilter::InputFilter(WindowMirror& table) : table_(table) {}

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  QEvent::Type type = event->type();
  bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  bool interesting = key || isMouseEvent(type) || isDropEvent(type) || type == QEvent::ShortcutOverride ||
                     type == QEvent::InputMethod || type == QEvent::Wheel || type == QEvent::ContextMenu;
  if (!interesting || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // A window on its way out takes nothing more.
  if (table_.isLeavingWidget(widget)) return true;
  if (!table_.isLayerWidget(widget)) return false;
  // A menu bar hears keys only while a person walks it: from its open
  // pulldown (which hands on Left and Right, to open the pulldown beside
  // it) or with an item highlighted. It takes them itself.
  if (key && qobject_cast<QMenuBar*>(widget)) return false;
  HWND hwnd = hwndOfWidget(widget);
  TopMirror* top = table_.topOf(hwnd);
  if (!hwnd || !top) return false;
  switch (type) {
    case QEvent::ShortcutOverride:
      // No shortcut of Qt's: every key goes to the layer.
      event->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return keyEvent(top, static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
      if (!top->blocked()) typeText(static_cast<QInputMethodEvent*>(event)->commitString());
      return true;
    case QEvent::ContextMenu:
      return true;  // made from the right button and the keys ourselves
    case QEvent::Wheel: {
      Mirror* m = table_.mirrorOf(hwnd);
      return top->blocked() || (m && !m->takesWheel());
    }
    default:
      break;
  }
  if (isMouseEvent(type)) return mouseEvent(widget, hwnd, top, static_cast<QMouseEvent*>(event));
  return dropEvent(hwnd, top, widget, event);
}

namespace {

// The style draws the keyboard focus once the keyboard is used in a
// window, and no longer after a click, as the desktop does; a window that
// opens takes the last input's (TopMirror).
void showKeyboardFocus(WindowMirror& table, TopMirror* top, bool on) {
  table.setKeyboardInUse(on);
  QWidget* window = top->widget();
  if (!window || window->testAttribute(Qt::WA_KeyboardFocusChange) == on) return;
  window->setAttribute(Qt::WA_KeyboardFocusChange, on);
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window) focus->update();
}

// A middle click on a field or editor pastes the primary selection where
// it clicks, weighed as a text dropped there.
void pastePrimarySelection(Mirror* m, HWND hwnd, QPoint global) {
  LONG at = 0;
  if (!m || !m->textDropPosition(global, &at)) return;
  QString text = primarySelectionText();
  if (text.isEmpty()) return;
  if (inputEditSelection(hwnd, at, at)) inputDropText(hwnd, layerTextOf(text));
}

}  // namespace

bool InputFilter::keyEvent(TopMirror* top, QKeyEvent* event) {
  if (top->blocked()) return true;
  bool press = event->type() == QEvent::KeyPress;
  if (press) showKeyboardFocus(table_, top, true);
  DragTracker& drags = table_.drags();
  if (drags.tracking() && event->key() == Qt::Key_Escape) {
    if (press) drags.cancel();
    return true;
  }
  if (isContextMenuKey(event)) {
    if (press && !event->isAutoRepeat()) openMenuFromKeyboard();
    return true;
  }
  if (press)
    if (Mirror* bar = table_.menuBarOf(top->hwnd()); bar && bar->keyEvent(event)) return true;
  if (Mirror* focus = table_.mirrorOf(queryFocusWindow()); focus && focus->keyEvent(event)) return true;
  PmKey k;
  QtKey key = QtKey::from(*event);
  if (translateKey(key, &k))
    inputRawChar(0, keyChar(k.ch), virtualKey(k.vk), keyFlags(k.fs), k.scan);
  else if (QString several = typedText(key); !several.isEmpty())
    typeText(several);
  return true;
}

// What an input method commits, or a key that types several characters:
// each character as a typed key (dead keys and compose end in one of
// these or in a key of one character).
void InputFilter::typeText(const QString& text) {
  if (!text.isEmpty()) inputText(0, fromQt(text));
}

void InputFilter::openMenuFromKeyboard() {
  HWND focus = queryFocusWindow();
  Mirror* m = table_.mirrorOf(focus);
  if (!m || !m->widget()) return;
  QPoint global = m->widget()->mapToGlobal(m->keyboardMenuPoint());
  POINTL p = table_.toWindowPoint(focus, global);
  inputContextMenu(focus, p.x, p.y, MenuFrom::Keyboard);
}

void InputFilter::reportMove(HWND hwnd, QPoint global) {
  POINTL p = table_.toWindowPoint(hwnd, global);
  if (hwnd == lastMoveHwnd_ && p.x == lastMove_.x && p.y == lastMove_.y) return;
  lastMoveHwnd_ = hwnd;
  lastMove_ = p;
  inputMouseMove(hwnd, p.x, p.y);
}

bool InputFilter::mouseEvent(QWidget* receiver, HWND hwnd, TopMirror* top, QMouseEvent* event) {
  QPoint global = event->globalPosition().toPoint();
  DragTracker& drags = table_.drags();
  if (drags.tracking()) {
    if (event->type() == QEvent::MouseMove) drags.move(global);
    if (event->type() == QEvent::MouseButtonRelease) drags.release(global);
    return true;
  }
  if (event->type() == QEvent::MouseMove) {
    // The pointer moves over disabled windows too.
    HWND under = table_.hwndAtGlobal(global);
    reportMove(under ? under : hwnd, global);
    if (top->blocked()) return true;
    if (drags.pressedButton() != Qt::NoButton && drags.moveWhilePressed(global)) return true;
    if (event->buttons() & (Qt::RightButton | Qt::MiddleButton)) return true;
  } else if (top->blocked()) {
    // A modal window runs: a click brings it to the front instead.
    if (event->type() == QEvent::MouseButtonPress)
      if (TopMirror* active = table_.topOf(queryActiveWindow()); active && active != top) active->activate();
    return true;
  }
  if (event->button() == Qt::RightButton) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      drags.press(hwnd, Qt::RightButton, global);
    } else if (event->type() == QEvent::MouseButtonRelease && drags.releasePress(Qt::RightButton)) {
      POINTL p = table_.toWindowPoint(hwnd, global);
      inputContextMenu(hwnd, p.x, p.y, MenuFrom::Pointer);
    }
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) showKeyboardFocus(table_, top, false);
  Mirror* m = table_.mirrorOf(hwnd);
  if (event->button() == Qt::MiddleButton || (event->buttons() & Qt::MiddleButton)) {
    if (event->type() == QEvent::MouseButtonPress) pastePrimarySelection(m, hwnd, global);
    return true;
  }
  if (m && m->mouseEvent(receiver, event)) return true;
  return false;
}

bool InputFilter::dropEvent(HWND hwnd, TopMirror* top, QWidget* receiver, QEvent* event) {
  if (event->type() == QEvent::DragLeave) return true;
  auto* drop = static_cast<QDropEvent*>(event);
  const QMimeData* mime = drop->mimeData();
  bool palette = mime && mime->hasFormat(kPresParamMime);
  std::vector<std::string> files = localFiles(mime);
  // A text (not files) on a field or editor that takes it lands where it
  // is dropped.
  LONG at = 0;
  Mirror* m = table_.mirrorOf(hwnd);
  QPoint global = receiver->mapToGlobal(drop->position().toPoint());
  bool text =
      !palette && mime && mime->hasText() && !mime->hasUrls() && m && m->textDropPosition(global, &at);
  // Our own drag to the desktop does not land on us.
  bool wanted = !top->blocked() && !table_.drags().draggingOut() && (palette || !files.empty() || text);
  if (!wanted) {
    drop->ignore();
    return true;
  }
  if (event->type() != QEvent::Drop) {
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
  }
  bool taken = false;
  if (palette) {
    ULONG id = 0;
    std::vector<BYTE> value;
    if (decodePresParam(mime->data(kPresParamMime), &id, &value)) {
      if (id == PP_BACKGROUNDCOLOR && (drop->modifiers() & Qt::ControlModifier)) id = PP_FOREGROUNDCOLOR;
      taken = inputPresParam(hwnd, id, value);
    }
  } else if (text) {
    taken = inputEditSelection(hwnd, at, at) && inputDropText(hwnd, layerTextOf(mime->text()));
  } else {
    taken = inputDropFiles(hwnd, files);
  }
  if (taken) {
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
  } else {
    drop->ignore();
  }
  return true;
}

}  // namespace pm::qt
