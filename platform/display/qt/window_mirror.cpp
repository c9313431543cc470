#include "platform/display/qt/window_mirror.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <functional>

#include "platform/display/qt/accessibility.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/top_window.h"
#include "platform/pm_win.h"

namespace pm::qt {

namespace {

constexpr uint32_t kEverything = ~0u;
// The longest a window that went away waits for the keyboard to be handed
// on before it goes all the same.
constexpr int kLeavingHoldMs = 300;

std::unique_ptr<Mirror> makeMirror(const MirrorArgs& a) {
  if (!a.parentView) return a.view.kind == WindowKind::Menu ? makePopupMenu(a) : makeTopWindow(a);
  switch (a.view.kind) {
    case WindowKind::Frame:
    case WindowKind::Other:
      return makePane(a);
    case WindowKind::Button:
      return makeButton(a);
    case WindowKind::Static:
      return makeStatic(a);
    case WindowKind::EntryField:
      return makeEntryField(a);
    case WindowKind::SpinButton:
      return makeSpinButton(a);
    case WindowKind::Mle:
      return makeMle(a);
    case WindowKind::ListBox:
      return makeListBox(a);
    case WindowKind::ComboBox:
      return makeComboBox(a);
    case WindowKind::ScrollBar:
      return makeScrollBar(a);
    case WindowKind::Menu:
      return makeMenuBar(a);
    default:
      // Title bars, system menus and min/max buttons: the desktop's
      // decoration shows them.
      return nullptr;
  }
}

Qt::CursorShape cursorShape(const std::string& name) {
  struct Shape {
    const char* name;
    Qt::CursorShape shape;
  };
  static constexpr Shape kShapes[] = {
      {"arrow", Qt::ArrowCursor},        {"wait", Qt::WaitCursor},
      {"busy", Qt::BusyCursor},          {"text", Qt::IBeamCursor},
      {"ibeam", Qt::IBeamCursor},        {"size", Qt::SizeAllCursor},
      {"move", Qt::SizeAllCursor},       {"size-all", Qt::SizeAllCursor},
      {"illegal", Qt::ForbiddenCursor},  {"forbidden", Qt::ForbiddenCursor},
      {"drag-copy", Qt::DragCopyCursor}, {"drag-move", Qt::DragMoveCursor},
      {"drag-link", Qt::DragLinkCursor}, {"pointing-hand", Qt::PointingHandCursor},
      {"open-hand", Qt::OpenHandCursor}, {"closed-hand", Qt::ClosedHandCursor},
      {"cross", Qt::CrossCursor},        {"help", Qt::WhatsThisCursor},
      {"up-arrow", Qt::UpArrowCursor},
  };
  for (const Shape& s : kShapes)
    if (name == s.name) return s.shape;
  return Qt::ArrowCursor;
}

}  // namespace

WindowMirror::WindowMirror(const Metrics& metrics, DragTracker& drags) : metrics_(metrics), drags_(drags) {
  leavingTimer_.setSingleShot(true);
  QObject::connect(&leavingTimer_, &QTimer::timeout, [this] {
    syncActive();
    settleLeaving(true);
  });
}

WindowMirror::~WindowMirror() {
  std::vector<HWND> tops;
  for (const auto& [hwnd, node] : nodes_)
    if (node->parent == HWND_DESKTOP || node->parent == 0) tops.push_back(hwnd);
  for (HWND top : tops) remove(top);
}

WindowMirror::Node* WindowMirror::find(HWND hwnd) const {
  auto it = nodes_.find(hwnd);
  return it == nodes_.end() ? nullptr : it->second.get();
}

Mirror* WindowMirror::mirrorOf(HWND hwnd) const {
  Node* n = find(hwnd);
  return n ? n->mirror.get() : nullptr;
}

const WindowView* WindowMirror::viewOf(HWND hwnd) const {
  Node* n = find(hwnd);
  return n ? &n->view : nullptr;
}

QWidget* WindowMirror::widgetOf(HWND hwnd) const {
  Mirror* m = mirrorOf(hwnd);
  return m ? m->widget() : nullptr;
}

TopMirror* WindowMirror::topOf(HWND hwnd) const {
  for (Node* n = find(hwnd); n; n = find(n->parent))
    if (n->parent == HWND_DESKTOP) return dynamic_cast<TopMirror*>(n->mirror.get());
  return nullptr;
}

std::vector<TopMirror*> WindowMirror::topMirrors() const {
  std::vector<TopMirror*> result;
  for (const auto& [hwnd, node] : nodes_)
    if (node->parent == HWND_DESKTOP)
      if (auto* top = dynamic_cast<TopMirror*>(node->mirror.get())) result.push_back(top);
  return result;
}

Mirror* WindowMirror::menuBarOf(HWND top) const {
  Node* n = find(top);
  if (!n) return nullptr;
  for (HWND child : n->children)
    if (Node* c = find(child); c && c->view.kind == WindowKind::Menu && c->view.id == FID_MENU)
      return c->mirror.get();
  return nullptr;
}

std::vector<Mirror*> WindowMirror::popupMirrors() const {
  std::vector<Mirror*> result;
  for (const auto& [hwnd, node] : nodes_)
    if (node->parent == HWND_DESKTOP && node->view.kind == WindowKind::Menu && node->mirror)
      result.push_back(node->mirror.get());
  return result;
}

bool WindowMirror::isLayerWidget(const QWidget* widget) const {
  if (!widget) return false;
  HWND hwnd = hwndOfWidget(widget->window());
  TopMirror* top = hwnd ? topOf(hwnd) : nullptr;
  return top && top->widget() == widget->window();
}

void WindowMirror::apply(HWND hwnd, uint32_t changes) {
  if (hwnd == HWND_DESKTOP) {
    if (changes & kPointer) syncPointer();
    return;
  }
  WindowView view;
  if ((changes & kDestroyed) || !queryWindowView(hwnd, &view)) {
    remove(hwnd);
    return;
  }
  Node* node = find(hwnd);
  if (node && node->parent != view.parent) {
    remove(hwnd);  // moved to another parent: made anew there
    node = nullptr;
  }
  if (!node) {
    create(hwnd, view);
    return;
  }
  update(hwnd, *node, view, changes);
}

WindowMirror::Node* WindowMirror::ensure(HWND hwnd) {
  if (Node* n = find(hwnd)) return n;
  WindowView view;
  if (!queryWindowView(hwnd, &view)) return nullptr;
  return create(hwnd, view);
}

WindowMirror::Node* WindowMirror::create(HWND hwnd, const WindowView& view) {
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return nullptr;
  Node* parent = nullptr;
  if (view.parent != HWND_DESKTOP) {
    parent = (view.parent == HWND_OBJECT || view.parent == 0) ? nullptr : ensure(view.parent);
    if (Node* again = find(hwnd)) return again;  // made while its parent was
  }
  auto node = std::make_unique<Node>();
  node->parent = view.parent;
  if (view.parent == HWND_DESKTOP) {
    node->mirror = makeMirror(MirrorArgs{hwnd, view, nullptr, nullptr, *this});
  } else if (parent && parent->mirror && parent->mirror->container()) {
    node->mirror = makeMirror(MirrorArgs{hwnd, view, parent->mirror->container(), &parent->view, *this});
  }
  // Focusable for the screen reader; Qt never moves the focus itself, as
  // every key goes to the layer.
  if (node->mirror && node->mirror->focusTarget() && takesFocus(view.kind))
    node->mirror->focusTarget()->setFocusPolicy(Qt::TabFocus);
  Node* raw = node.get();
  nodes_[hwnd] = std::move(node);
  if (parent) parent->children.push_back(hwnd);
  update(hwnd, *raw, view, kEverything);
  if (parent) restack_.push_back(view.parent);
  for (HWND child : queryChildren(hwnd)) ensure(child);
  restack_.push_back(hwnd);
  return raw;
}

void WindowMirror::remove(HWND hwnd) {
  Node* node = find(hwnd);
  if (!node) return;
  // A top window with the desktop's keyboard stays up, whole, until the
  // keyboard is handed on.
  bool hold = false;
  if (node->parent == HWND_DESKTOP && node->mirror && node->mirror->widget() &&
      node->mirror->widget()->isVisible() && QApplication::activeWindow() == node->mirror->widget()) {
    hold = true;
    activeDirty_ = true;
  }
  std::vector<HWND> children = node->children;
  if (hold) {
    std::vector<std::unique_ptr<Node>> gone;
    std::function<void(HWND)> detach = [&](HWND h) {
      auto it = nodes_.find(h);
      if (it == nodes_.end()) return;
      for (HWND child : it->second->children) detach(child);
      lastFocus_.erase(h);
      gone.push_back(std::move(it->second));
      nodes_.erase(it);
    };
    detach(hwnd);
    hiding_.erase(std::remove(hiding_.begin(), hiding_.end(), hwnd), hiding_.end());
    for (auto& n : gone) leaving_.push_back(std::move(n));
    return;
  }
  for (HWND child : children) remove(child);
  if (Node* parent = find(node->parent)) {
    auto& c = parent->children;
    c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
  }
  hiding_.erase(std::remove(hiding_.begin(), hiding_.end(), hwnd), hiding_.end());
  lastFocus_.erase(hwnd);
  nodes_.erase(hwnd);  // the mirror hides and lets go of its widget
}

bool WindowMirror::holdWhileActive(TopMirror* top) {
  if (!top || !top->widget() || QApplication::activeWindow() != top->widget()) return false;
  if (std::find(hiding_.begin(), hiding_.end(), top->hwnd()) == hiding_.end()) hiding_.push_back(top->hwnd());
  activeDirty_ = true;
  return true;
}

bool WindowMirror::isLeavingWidget(const QWidget* widget) const {
  if (!widget) return false;
  const QWidget* window = widget->window();
  for (const auto& n : leaving_)
    if (n->mirror && n->mirror->widget() == window) return true;
  return false;
}

// Lets the windows held by holdWhileActive and remove go once the layer's
// active window, another one, shows and has been activated (syncActive
// runs first), when no window of ours is to have the keyboard, or when
// time is up.
void WindowMirror::settleLeaving(bool timeUp) {
  if (leaving_.empty() && hiding_.empty()) return;
  TopMirror* top = topOf(queryActiveWindow());
  bool waiting = top && (!top->view().visible ||
                         std::find(hiding_.begin(), hiding_.end(), top->hwnd()) != hiding_.end());
  if (waiting && !timeUp) {
    if (!leavingTimer_.isActive()) leavingTimer_.start(kLeavingHoldMs);
    return;
  }
  leavingTimer_.stop();
  std::vector<HWND> hiding;
  hiding.swap(hiding_);
  for (HWND h : hiding)
    if (TopMirror* held = topOf(h); held && held->hwnd() == h) held->letGo();
  leaving_.clear();  // children first, as they were detached
}

void WindowMirror::update(HWND hwnd, Node& node, const WindowView& view, uint32_t changes) {
  QSize oldSize(node.view.cx, node.view.cy);
  node.view = view;
  Mirror* m = node.mirror.get();
  // A window that comes into view may be the one the layer made active.
  if (changes & (kFocus | kVisibility)) focusDirty_ = true;
  if (changes & (kActive | kVisibility)) activeDirty_ = true;
  if (changes & (kState | kVisibility | kCreated)) taskbarDirty_ = true;
  if (!m) return;
  QWidget* w = m->widget();
  if (changes & kPresParams) m->applyLook(queryLook(hwnd));
  if (w && !m->isTopLevel()) {
    if (changes & kPosition) {
      place(node);
      restack_.push_back(node.parent);
    }
    if (changes & kEnabled) w->setEnabled(view.enabled);
  }
  if (w && (changes & kUpdate)) w->setUpdatesEnabled(view.updateEnabled);
  if (w && !m->isTopLevel() && (changes & (kState | kText | kCreated))) nameForReader(hwnd, node);
  m->apply(view, changes);
  if (w && !m->isTopLevel() && (changes & kVisibility)) w->setVisible(view.visible);
  if ((changes & kPosition) && oldSize != QSize(view.cx, view.cy)) placeChildren(node);
}

QRect WindowMirror::childRect(HWND parent, const WindowView& child) const {
  Node* p = find(parent);
  if (!p || !p->mirror) return {};
  QMargins in = p->mirror->inset();
  int top = p->view.cy - in.top();
  return QRect(child.x - in.left(), top - (child.y + child.cy), std::max<LONG>(0, child.cx),
               std::max<LONG>(0, child.cy));
}

void WindowMirror::place(Node& node) {
  QWidget* w = node.mirror ? node.mirror->widget() : nullptr;
  if (!w) return;
  w->setGeometry(node.mirror->fit(childRect(node.parent, node.view)));
}

void WindowMirror::placeChildren(Node& node) {
  for (HWND child : node.children)
    if (Node* c = find(child); c && c->mirror && !c->mirror->isTopLevel()) place(*c);
}

void WindowMirror::restack(HWND parent) {
  std::vector<HWND> order = queryChildren(parent);  // front first
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Mirror* m = mirrorOf(*it); m && !m->isTopLevel() && m->widget()) m->widget()->raise();
}

void WindowMirror::nameForReader(HWND hwnd, const Node& node) {
  const WindowView& view = node.view;
  QString name;
  if (!view.accessibleName.empty()) {
    name = QString::fromStdString(view.accessibleName);
  } else if (view.label) {
    WindowView label;
    if (queryWindowView(view.label, &label)) name = nameFromLabel(label.text, label.encoding);
    if (std::find(unlinked_.begin(), unlinked_.end(), hwnd) == unlinked_.end()) unlinked_.push_back(hwnd);
  }
  if (name.isEmpty()) return;
  QWidget* w = node.mirror->widget();
  QWidget* target = node.mirror->focusTarget();
  w->setAccessibleName(name);
  if (target && target != w) target->setAccessibleName(name);
}

// A label names its control for the screen reader once both show.
void WindowMirror::linkLabels() {
  std::vector<HWND> waiting;
  for (HWND hwnd : unlinked_) {
    Node* n = find(hwnd);
    if (!n || !n->mirror || !n->view.label) continue;
    auto* label = dynamic_cast<QLabel*>(widgetOf(n->view.label));
    QWidget* target = n->mirror->focusTarget();
    if (!label || !target) {
      if (find(n->view.label)) waiting.push_back(hwnd);
      continue;
    }
    label->setBuddy(target);
  }
  unlinked_ = std::move(waiting);
}

void WindowMirror::finishBatch() {
  std::sort(restack_.begin(), restack_.end());
  restack_.erase(std::unique(restack_.begin(), restack_.end()), restack_.end());
  for (HWND parent : restack_)
    if (find(parent)) restack(parent);
  restack_.clear();
  if (!unlinked_.empty()) linkLabels();
  if (taskbarDirty_) syncTaskbar();
  if (focusDirty_) syncFocus();
  if (activeDirty_) syncActive();
  focusDirty_ = activeDirty_ = taskbarDirty_ = false;
  settleLeaving(false);
}

void WindowMirror::syncFocus() {
  HWND focus = queryFocusWindow();
  Node* node = find(focus);
  if (!node) return;
  if (TopMirror* top = topOf(focus)) lastFocus_[top->hwnd()] = focus;
  QWidget* target = node->mirror ? node->mirror->focusTarget() : nullptr;
  if (!target) {
    TopMirror* top = topOf(focus);
    target = top ? top->widget() : nullptr;
  }
  if (target && QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

void WindowMirror::syncActive() {
  HWND active = queryActiveWindow();
  TopMirror* top = topOf(active);
  if (top && top->widget() && top->widget()->isVisible() && QApplication::activeWindow() != top->widget())
    top->activate();
}

void WindowMirror::syncTaskbar() {
  std::vector<SwitchEntryView> entries = querySwitchList();
  for (TopMirror* top : topMirrors()) {
    bool shown = false;
    for (const SwitchEntryView& e : entries)
      if (e.visible && topOf(e.hwnd) == top) shown = true;
    top->setInTaskbar(shown);
  }
}

bool WindowMirror::hasSwitchEntry(HWND top) const {
  for (const SwitchEntryView& e : querySwitchList()) {
    if (!e.visible) continue;
    if (e.hwnd == top) return true;
    TopMirror* t = topOf(e.hwnd);
    if (t && t->hwnd() == top) return true;
  }
  return false;
}

HWND WindowMirror::lastFocusIn(HWND top) const {
  auto it = lastFocus_.find(top);
  return (it != lastFocus_.end() && find(it->second)) ? it->second : top;
}

void WindowMirror::syncPointer() {
  std::string shape = pointerShape(queryPointer());
  bool overridden = QGuiApplication::overrideCursor() != nullptr;
  if (shape == "arrow") {
    // Each widget's own pointer (the text cursor over editors).
    if (overridden) QGuiApplication::restoreOverrideCursor();
    return;
  }
  QCursor cursor(cursorShape(shape));
  if (QFileInfo(QString::fromStdString(shape)).isFile()) {
    QPixmap image(QString::fromStdString(shape));
    if (!image.isNull()) cursor = QCursor(image);
  }
  if (overridden)
    QGuiApplication::changeOverrideCursor(cursor);
  else
    QGuiApplication::setOverrideCursor(cursor);
}

HWND WindowMirror::hwndAtGlobal(QPoint global) const {
  QWidget* w = QApplication::widgetAt(global);
  if (!w || !isLayerWidget(w)) return 0;
  return hwndOfWidget(w);
}

POINTL WindowMirror::toWindowPoint(HWND hwnd, QPoint global) const {
  Node* n = find(hwnd);
  QWidget* w = n && n->mirror ? n->mirror->widget() : nullptr;
  if (!w) return POINTL{0, 0};
  QPoint p = w->mapFromGlobal(global);
  QMargins in = n->mirror->inset();
  return POINTL{p.x() + in.left(), n->view.cy - in.top() - 1 - p.y()};
}

QPoint WindowMirror::toGlobal(HWND hwnd, POINTL point) const {
  Node* n = find(hwnd);
  QWidget* w = n && n->mirror ? n->mirror->widget() : nullptr;
  if (!w) return {};
  QMargins in = n->mirror->inset();
  return w->mapToGlobal(QPoint(point.x - in.left(), n->view.cy - in.top() - 1 - point.y));
}

}  // namespace pm::qt
