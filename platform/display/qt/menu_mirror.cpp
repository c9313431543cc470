// Menu bars and popup menus: the layer's items with their check marks and
// disabled states. Menus open and are walked natively; the item chosen, or
// a popup closed without a choice, goes to the layer.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "platform/display/input.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/window_mirror.h"
#include "platform/pm_win.h"

namespace pm::qt {

namespace {

// The arrangement of items (kinds and nesting, not texts or states): when
// it stays, the menu is changed in place and an open menu stays open.
std::string shapeOf(const std::vector<MenuItemView>& items) {
  std::string shape;
  for (const MenuItemView& i : items) {
    shape += i.separator ? "-" : std::to_string(i.id);
    if (!i.submenu.empty()) shape += "(" + shapeOf(i.submenu) + ")";
    shape += ",";
  }
  return shape;
}

void showAttributes(QAction* action, const MenuItemView& item, TextEncoding encoding) {
  action->setText(mnemonicText(item.text, encoding));
  if (QMenu* sub = action->menu()) sub->setWindowTitle(plainText(item.text, encoding));
  action->setEnabled(!(item.attribute & MIA_DISABLED));
  bool checked = item.attribute & MIA_CHECKED;
  action->setCheckable(checked);
  action->setChecked(checked);
}

// Builds and updates the actions of a QMenu or QMenuBar.
class MenuBuilder {
 public:
  explicit MenuBuilder(std::function<void(USHORT)> chosen) : chosen_(std::move(chosen)) {}

  template <typename Target>
  void show(Target* target, const std::vector<MenuItemView>& items, TextEncoding encoding) {
    encoding_ = encoding;
    std::string shape = shapeOf(items);
    if (shape != shape_) {
      shape_ = shape;
      target->clear();
      // Inner menus first: each belongs to the menu above it.
      for (auto it = submenus_.rbegin(); it != submenus_.rend(); ++it) delete *it;
      submenus_.clear();
      actions_.clear();
      build(target, items);
    }
    size_t next = 0;
    update(items, &next);
  }

 private:
  template <typename Target>
  void build(Target* target, const std::vector<MenuItemView>& items) {
    for (const MenuItemView& item : items) {
      if (item.separator) {
        target->addSeparator();
        continue;
      }
      if (!item.submenu.empty()) {
        auto* sub = new QMenu(target);
        submenus_.push_back(sub);
        target->addMenu(sub);
        actions_.push_back(sub->menuAction());
        build(sub, item.submenu);
        continue;
      }
      QAction* action = target->addAction(QString());
      USHORT id = item.id;
      QObject::connect(action, &QAction::triggered, action, [this, id] { chosen_(id); });
      actions_.push_back(action);
    }
  }

  void update(const std::vector<MenuItemView>& items, size_t* next) {
    for (const MenuItemView& item : items) {
      if (item.separator) continue;
      if (*next < actions_.size()) showAttributes(actions_[*next], item, encoding_);
      ++*next;
      if (!item.submenu.empty()) update(item.submenu, next);
    }
  }

  std::function<void(USHORT)> chosen_;
  TextEncoding encoding_ = TextEncoding::Utf8;  // of the items' texts
  std::string shape_;
  std::vector<QAction*> actions_;  // items in the order of a walk of the tree
  std::vector<QMenu*> submenus_;
};

class MenuBarMirror final : public Mirror {
 public:
  explicit MenuBarMirror(const MirrorArgs& a)
      : Mirror(a.hwnd, a.table), bar_(new QMenuBar(a.parent)), builder_([this](USHORT id) { choose(id); }) {
    bar_->setNativeMenuBar(false);
    adopt(bar_);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & (kContent | kState)) {
      items_ = view.menu;
      encoding_ = view.encoding;
      builder_.show(bar_, items_, encoding_);
    }
  }

  // Alt and an item's mnemonic opens that item; F10 opens the first. While
  // an item without a pulldown is highlighted (walked to from a pulldown),
  // the bar takes the keys that walk it: Enter and Space choose the item,
  // Escape leaves the bar; any other key leaves it and goes on.
  bool keyEvent(QKeyEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    QList<QAction*> actions = bar_->actions();
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
      for (QAction* a : actions)
        if (a->isEnabled() && !a->isSeparator()) return open(a);
      return false;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
      QChar wanted = QChar('a' + (event->key() - Qt::Key_A));
      size_t at = 0;
      for (const MenuItemView& item : items_) {
        if (item.separator) continue;
        QAction* action =
            at < static_cast<size_t>(actions.size()) ? actions[static_cast<qsizetype>(at)] : nullptr;
        ++at;
        if (action && mnemonicOf(item.text, encoding_) == wanted && action->isEnabled()) return open(action);
      }
    }
    return walkingKey(event);
  }

 private:
  bool open(QAction* action) {
    if (action->menu()) {
      bar_->setActiveAction(action);
    } else {
      leave();
      action->trigger();
    }
    return true;
  }

  // The bar's highlighted item while no pulldown of it shows, or null.
  QAction* walked() const {
    QAction* active = bar_->activeAction();
    if (!active) return nullptr;
    for (QAction* a : bar_->actions())
      if (a->menu() && a->menu()->isVisible()) return nullptr;
    return active;
  }

  bool walkingKey(QKeyEvent* event) {
    QAction* active = walked();
    if (!active) return false;
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
        if (!active->isEnabled()) return true;
        return open(active);
      case Qt::Key_Escape:
        leave();
        return true;
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        QCoreApplication::sendEvent(bar_, event);
        return true;
      default:
        leave();
        return false;
    }
  }

  // The bar's own Escape: no item highlighted, no pulldown open, and the
  // pointer's hover starts afresh.
  void leave() {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar_, &escape);
  }

  // A choice leaves nothing highlighted: the window the item opens takes
  // the keyboard and the pointer, and the bar would keep the highlight
  // until the pointer came back.
  void choose(USHORT id) {
    inputMenuItem(hwnd_, id);
    later([this] { leave(); });
  }

  QMenuBar* bar_;
  MenuBuilder builder_;
  std::vector<MenuItemView> items_;
  TextEncoding encoding_ = TextEncoding::Utf8;
};

// A popup menu shows no widget of its own until the layer pops it up.
class PopupMenuMirror final : public Mirror {
 public:
  explicit PopupMenuMirror(const MirrorArgs& a)
      : Mirror(a.hwnd, a.table), menu_(new QMenu), builder_([this](USHORT id) { choose(id); }) {
    // What window lists and accessibility tools call it.
    menu_->setWindowTitle("Popup Menu");
    QObject::connect(menu_, &QMenu::aboutToHide, menu_, [this] {
      later([this] {
        if (!chosen_ && !hiding_) inputDismissMenu(hwnd_);
        hiding_ = false;
      });
    });
  }

  ~PopupMenuMirror() override { delete menu_; }

  QWidget* container() const override { return nullptr; }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & (kContent | kPopup | kCreated)) builder_.show(menu_, view.menu, view.encoding);
    if (!(changes & (kPopup | kPosition | kVisibility))) return;
    if (view.popupVisible) {
      QPoint at = table_.desktopToGlobal(POINTL{view.popupX, view.popupY});
      if (!menu_->isVisible() || menu_->pos() != at) {
        chosen_ = false;
        menu_->popup(at);
      }
    } else if (menu_->isVisible()) {
      hiding_ = true;
      menu_->hide();
    }
  }

  void applyLook(const Look& look) override { menu_->setFont(look.font ? *look.font : QApplication::font()); }

  QMenu* menu() const { return menu_; }

 private:
  void choose(USHORT id) {
    chosen_ = true;
    inputMenuItem(hwnd_, id);
  }

  QMenu* menu_;
  MenuBuilder builder_;
  bool chosen_ = false;  // the menu closed because an item was chosen
  bool hiding_ = false;  // the layer closed it
};

}  // namespace

std::unique_ptr<Mirror> makeMenuBar(const MirrorArgs& a) { return std::make_unique<MenuBarMirror>(a); }

std::unique_ptr<Mirror> makePopupMenu(const MirrorArgs& a) { return std::make_unique<PopupMenuMirror>(a); }

QMenu* popupMenuOf(Mirror* mirror) {
  auto* popup = dynamic_cast<PopupMenuMirror*>(mirror);
  return popup ? popup->menu() : nullptr;
}

}  // namespace pm::qt
