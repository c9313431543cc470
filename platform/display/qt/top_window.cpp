#include "platform/display/qt/top_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QWindow>

#include "platform/display/input.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/screenshots.h"
#include "platform/display/qt/window_mirror.h"
#include "platform/pm_win.h"

namespace pm::qt {

namespace {

// The width of the layer's frame border around the client.
int borderOf(HWND hwnd) {
  RECTL r{0, 0, 1000, 1000};
  if (!WinCalcFrameRect(hwnd, &r, TRUE)) return 0;
  return std::max<LONG>(0, r.xLeft);
}

}  // namespace

TopWindow::TopWindow(TopMirror& mirror) : mirror_(mirror) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
}

void TopWindow::closeEvent(QCloseEvent* event) {
  // The layer decides; the window stays until the layer destroys it.
  event->ignore();
  mirror_.userClosed();
}

void TopWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  mirror_.userMovedOrSized();
}

void TopWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mirror_.userMovedOrSized();
}

void TopWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) mirror_.userChangedState();
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) mirror_.userActivated();
}

void TopWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!mirror_.drawsOwnBorder()) return;
  int border = borderOf(mirror_.hwnd());
  if (border <= 0) return;
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::Dark));
  QRect r = rect();
  painter.drawRect(0, 0, r.width(), border);
  painter.drawRect(0, r.height() - border, r.width(), border);
  painter.drawRect(0, 0, border, r.height());
  painter.drawRect(r.width() - border, 0, border, r.height());
}

TopMirror::TopMirror(HWND hwnd, const WindowView& view, WindowMirror& table)
    : Mirror(hwnd, table), window_(new TopWindow(*this)), view_(view) {
  adopt(window_);
  inset_ = insetFor(view);
  inTaskbar_ = table.hasSwitchEntry(hwnd);
  window_->setWindowFlags(flagsFor(view, inTaskbar_));
}

TopMirror::~TopMirror() = default;

bool TopMirror::decorated() const { return (view_.frameFlags & FCF_TITLEBAR) != 0; }

bool TopMirror::sizeable() const {
  return (view_.frameFlags & FCF_SIZEBORDER) || (view_.style & FS_SIZEBORDER);
}

QMargins TopMirror::insetFor(const WindowView& view) const {
  if (!(view.frameFlags & FCF_TITLEBAR)) return {};
  int border = borderOf(hwnd_);
  return QMargins(border, border + table_.metrics().titleBarHeight, border, border);
}

Qt::WindowFlags TopMirror::flagsFor(const WindowView& view, bool inTaskbar) const {
  Qt::WindowFlags flags = inTaskbar ? Qt::Window : Qt::Tool;
  if (!(view.frameFlags & FCF_TITLEBAR)) return flags | Qt::FramelessWindowHint;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (view.frameFlags & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (view.frameFlags & FCF_MINBUTTON) flags |= Qt::WindowMinimizeButtonHint;
  if (view.frameFlags & FCF_MAXBUTTON) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

QRect TopMirror::contentRect(const WindowView& view) const {
  int screenHeight = table_.metrics().screenHeight;
  QMargins in = inset_;
  return QRect(view.x + in.left(), screenHeight - (view.y + view.cy) + in.top(),
               std::max(1, view.cx - in.left() - in.right()), std::max(1, view.cy - in.top() - in.bottom()));
}

void TopMirror::apply(const WindowView& view, uint32_t changes) {
  view_ = view;
  if (changes & kText) window_->setWindowTitle(toQt(view.text, view.encoding));
  if (changes & kPosition) {
    lastReported_ = QRect();
    applyGeometry();
  }
  // A window shows once it is visible and has a size, whichever comes last.
  if (changes & (kVisibility | kPosition)) applyVisibility();
  if (changes & kEnabled) window_->update();
}

void TopMirror::applyLook(const Look& look) {
  applyLookTo(window_, look, ColorUse::Panel);
  window_->setAutoFillBackground(true);
}

void TopMirror::applyGeometry() {
  applying_ = true;
  bool shown = window_->isVisible();
  if (view_.minimized) {
    if (shown && !window_->isMinimized()) window_->showMinimized();
  } else if (view_.maximized) {
    if (shown && !window_->isMaximized()) window_->showMaximized();
  } else {
    if (shown && (window_->isMinimized() || window_->isMaximized())) window_->showNormal();
    QRect r = contentRect(view_);
    if (sizeable()) {
      window_->setMinimumSize(1, 1);
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
      window_->setFixedSize(r.size());
    }
    if (window_->geometry() != r) window_->setGeometry(r);
  }
  applying_ = false;
}

void TopMirror::applyVisibility() {
  bool show = view_.visible && view_.cx > 0 && view_.cy > 0;
  if (show == window_->isVisible()) return;
  // With the keyboard, it goes once the keyboard is handed on.
  if (!show && !lettingGo_ && table_.holdWhileActive(this)) return;
  applying_ = true;
  if (!show) {
    window_->hide();
  } else {
    everShown_ = true;
    setOwnerWindow();
    if (view_.minimized)
      window_->showMinimized();
    else if (view_.maximized)
      window_->showMaximized();
    else
      window_->show();
    // Opened from the keyboard, it shows its focus before the next key
    // (showing drops the mark).
    window_->setAttribute(Qt::WA_KeyboardFocusChange, table_.keyboardInUse());
  }
  applying_ = false;
}

void TopMirror::setOwnerWindow() {
  TopMirror* owner = view_.owner ? table_.topOf(view_.owner) : nullptr;
  if (!owner || owner == this || !owner->widget()) return;
  window_->winId();
  owner->widget()->winId();
  if (window_->windowHandle() && owner->widget()->windowHandle())
    window_->windowHandle()->setTransientParent(owner->widget()->windowHandle());
}

void TopMirror::letGo() {
  lettingGo_ = true;
  applyVisibility();
  lettingGo_ = false;
}

void TopMirror::activate() {
  if (!window_->isVisible()) return;
  expectActivation_ = true;
  window_->raise();
  window_->activateWindow();
}

void TopMirror::setInTaskbar(bool inTaskbar) {
  if (inTaskbar == inTaskbar_) return;
  inTaskbar_ = inTaskbar;
  Qt::WindowFlags flags = flagsFor(view_, inTaskbar);
  applying_ = true;
  if (window_->isVisible() && window_->windowHandle()) {
    // Changed in place: hiding and showing again would move the window.
    window_->overrideWindowFlags(flags);
    window_->windowHandle()->setFlags(flags);
  } else {
    window_->setWindowFlags(flags);
  }
  applying_ = false;
}

QString TopMirror::screenshotName() const {
  QString name;
  if (view_.messageBox)
    name = "msgbox";
  else if (view_.dialogId)
    name = QString("dialog%1").arg(view_.dialogId);
  else
    name = "frame";
  QString title = toQt(view_.text, view_.encoding).trimmed();
  QString safe;
  for (QChar c : title) safe += (c.isLetterOrNumber() && c.unicode() < 0x80) ? c : QChar('_');
  if (!safe.isEmpty()) name += "-" + safe.left(40);
  return name;
}

bool TopMirror::saveScreenshot(const QString& dir) const {
  if (!QDir().mkpath(dir)) return false;
  return savePicture(window_, QDir(dir).filePath(screenshotName() + ".png"));
}

void TopMirror::userClosed() { inputSysCommand(hwnd_, SC_CLOSE); }

void TopMirror::userMovedOrSized() {
  if (applying_ || !window_->isVisible() || window_->isMinimized() || window_->isMaximized()) return;
  QRect g = window_->geometry();
  int screenHeight = table_.metrics().screenHeight;
  LONG cx = g.width() + inset_.left() + inset_.right();
  LONG cy = g.height() + inset_.top() + inset_.bottom();
  LONG x = g.x() - inset_.left();
  LONG y = screenHeight - (g.y() - inset_.top()) - cy;
  QRect layer(x, y, cx, cy);
  if (layer == QRect(view_.x, view_.y, view_.cx, view_.cy) || layer == lastReported_) return;
  if (inputMoveSize(hwnd_, x, y, cx, cy)) lastReported_ = layer;
}

void TopMirror::userChangedState() {
  if (applying_) return;
  Qt::WindowStates state = window_->windowState();
  USHORT command = 0;
  if ((state & Qt::WindowMinimized) && !view_.minimized)
    command = SC_MINIMIZE;
  else if ((state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized) && !view_.maximized)
    command = SC_MAXIMIZE;
  else if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized)) && (view_.minimized || view_.maximized))
    command = SC_RESTORE;
  if (!command) return;
  // Refused (the frame has no such button): back to the layer's state.
  if (!inputSysCommand(hwnd_, command)) applyGeometry();
}

void TopMirror::userActivated() {
  if (expectActivation_) {
    expectActivation_ = false;
    return;
  }
  HWND active = queryActiveWindow();
  TopMirror* activeTop = table_.topOf(active);
  if (blocked()) {
    // A modal window runs: it comes to the front instead.
    if (activeTop && activeTop != this) activeTop->activate();
    return;
  }
  if (activeTop == this) return;
  inputFocus(table_.lastFocusIn(hwnd_));
}

std::unique_ptr<Mirror> makeTopWindow(const MirrorArgs& a) {
  return std::make_unique<TopMirror>(a.hwnd, a.view, a.table);
}

}  // namespace pm::qt
