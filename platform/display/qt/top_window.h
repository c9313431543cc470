// A frame or dialog on the desktop as a window of the desktop: its title
// bar, system menu and min/max buttons are the window manager's
// decoration; what the user does with them goes to the layer, and the
// layer's answer decides where the window is and how it looks.
#pragma once

#include <QWidget>

#include "platform/display/qt/mirror.h"

namespace pm::qt {

class TopMirror;

class TopWindow final : public QWidget {
 public:
  explicit TopWindow(TopMirror& mirror);
  const TopMirror& mirror() const { return mirror_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TopMirror& mirror_;
};

class TopMirror final : public Mirror {
 public:
  TopMirror(HWND hwnd, const WindowView& view, WindowMirror& table);
  ~TopMirror() override;

  QMargins inset() const override { return inset_; }
  bool isTopLevel() const override { return true; }
  void apply(const WindowView& view, uint32_t changes) override;
  void applyLook(const Look& look) override;

  const WindowView& view() const { return view_; }
  // Disabled by the layer (a modal dialog runs above it): input is not
  // taken, and a click brings the layer's active window to the front.
  bool blocked() const { return !view_.enabled; }
  // Brings the window to the front and gives it the keyboard.
  void activate();
  // Hides the window the layer hid while it had the keyboard (held until
  // the keyboard was handed on).
  void letGo();
  // Shows the window in the taskbar, or as a tool window.
  void setInTaskbar(bool inTaskbar);
  // A short name for the window's screenshot file.
  QString screenshotName() const;
  // Writes the window's picture into the directory; false on failure.
  bool saveScreenshot(const QString& dir) const;
  bool everShown() const { return everShown_; }
  // Its last look, as it went away, has been pictured.
  bool lastLookTaken() const { return lastLookTaken_; }
  void setLastLookTaken() { lastLookTaken_ = true; }
  // The frame has a sizing border (else it has a fixed size).
  bool sizeable() const;

  // From the window's events.
  void userClosed();
  void userMovedOrSized();
  void userChangedState();
  void userActivated();
  bool drawsOwnBorder() const { return !decorated(); }

 private:
  bool decorated() const;
  QMargins insetFor(const WindowView& view) const;
  Qt::WindowFlags flagsFor(const WindowView& view, bool inTaskbar) const;
  QRect contentRect(const WindowView& view) const;
  void applyFlags();
  void applyGeometry();
  void applyVisibility();
  void setOwnerWindow();

  TopWindow* window_;
  WindowView view_;
  QMargins inset_;
  bool inTaskbar_ = false;
  bool everShown_ = false;
  bool lettingGo_ = false;  // hiding now, the keyboard handed on
  bool lastLookTaken_ = false;
  bool applying_ = false;          // our own geometry or state change runs
  bool expectActivation_ = false;  // we asked for the activation that comes
  QRect lastReported_;             // the last rectangle sent to the layer
};

}  // namespace pm::qt
