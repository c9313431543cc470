// The table of mirrored windows: one node per window of the layer, made,
// changed and removed as the layer's change notices arrive, on the Qt
// thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/driver.h"
#include "platform/display/qt/mirror.h"
#include "platform/display/view.h"

namespace pm::qt {

class DragTracker;
class TopMirror;

class WindowMirror {
 public:
  WindowMirror(const Metrics& metrics, DragTracker& drags);
  ~WindowMirror();

  // Shows one window's changes; finishBatch settles z-order, focus,
  // activation and taskbar entries after a batch of them.
  void apply(HWND hwnd, uint32_t changes);
  void finishBatch();

  const Metrics& metrics() const { return metrics_; }
  DragTracker& drags() { return drags_; }
  // The person's last input was a key (not a click): a window that opens
  // now shows where its keyboard focus is at once.
  bool keyboardInUse() const { return keyboardInUse_; }
  void setKeyboardInUse(bool inUse) { keyboardInUse_ = inUse; }

  Mirror* mirrorOf(HWND hwnd) const;
  // The last view shown for the window; nullptr when it is not mirrored.
  const WindowView* viewOf(HWND hwnd) const;
  QWidget* widgetOf(HWND hwnd) const;
  // The top window (a frame on the desktop) that holds the window.
  TopMirror* topOf(HWND hwnd) const;
  std::vector<TopMirror*> topMirrors() const;
  // True when the widget is, or lies in, a window of the layer.
  bool isLayerWidget(const QWidget* widget) const;
  // True for a widget of a window that has gone but still shows until the
  // keyboard has been handed on (see holdWhileActive); it takes no input.
  bool isLeavingWidget(const QWidget* widget) const;
  // A top window that the layer hides while it has the desktop's keyboard
  // stays up until the window that takes the keyboard has been activated:
  // the window manager would otherwise give the keyboard to a window of
  // its own choice, or to none. True when it is held (it hides later).
  bool holdWhileActive(TopMirror* top);

  // The deepest window of the layer under a point of the screen; 0 when
  // none of them is there.
  HWND hwndAtGlobal(QPoint global) const;
  // A point of the screen in the window's own coordinates (bottom-left
  // origin, y up), and back.
  POINTL toWindowPoint(HWND hwnd, QPoint global) const;
  QPoint toGlobal(HWND hwnd, POINTL point) const;
  // Desktop coordinates of the layer and the screen's.
  QPoint desktopToGlobal(POINTL point) const { return QPoint(point.x, metrics_.screenHeight - 1 - point.y); }
  POINTL globalToDesktop(QPoint global) const {
    return POINTL{global.x(), metrics_.screenHeight - 1 - global.y()};
  }
  // The menu bar of a top window, nullptr when it has none.
  Mirror* menuBarOf(HWND top) const;
  // Every popup menu's mirror.
  std::vector<Mirror*> popupMirrors() const;
  // The Qt rectangle of a child window inside its parent's container.
  QRect childRect(HWND parent, const WindowView& child) const;

  // The focus the layer last gave inside a top window (the window itself
  // when none is known).
  HWND lastFocusIn(HWND top) const;
  // True when the layer's Window List shows the window or one below it.
  bool hasSwitchEntry(HWND top) const;

 private:
  bool keyboardInUse_ = false;
  struct Node {
    HWND parent = 0;
    WindowView view;                 // as last shown
    std::unique_ptr<Mirror> mirror;  // null for windows that show nothing
    std::vector<HWND> children;
  };

  Node* find(HWND hwnd) const;
  Node* ensure(HWND hwnd);
  Node* create(HWND hwnd, const WindowView& view);
  void remove(HWND hwnd);
  void update(HWND hwnd, Node& node, const WindowView& view, uint32_t changes);
  void place(Node& node);
  void placeChildren(Node& node);
  void restack(HWND parent);
  void syncFocus();
  void syncActive();
  void settleLeaving(bool timeUp);
  void syncTaskbar();
  void syncPointer();
  // The screen reader's name of a control, and the label that names it.
  void nameForReader(HWND hwnd, const Node& node);
  void linkLabels();

  Metrics metrics_;
  DragTracker& drags_;
  std::map<HWND, std::unique_ptr<Node>> nodes_;
  std::vector<HWND> restack_;       // parents whose children need restacking
  std::map<HWND, HWND> lastFocus_;  // top window -> its last focus
  // Top windows gone or hidden while they had the keyboard, until it is
  // handed on (or a short time has passed).
  std::vector<std::unique_ptr<Node>> leaving_;  // gone: children before their window
  std::vector<HWND> hiding_;                    // hidden, still mirrored
  QTimer leavingTimer_;
  std::vector<HWND> unlinked_;  // controls whose label is not linked yet
  bool focusDirty_ = false;
  bool activeDirty_ = false;
  bool taskbarDirty_ = false;
};

}  // namespace pm::qt
