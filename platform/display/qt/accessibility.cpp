/*
 * Describes the program's top windows to Qt's accessibility support and holds the rules for roles,
 * focusable kinds and label names. installAccessibility registers a factory; when Qt asks it about
 * a TopWindow, it builds an interface whose role is fixed from the view at that moment. The text
 * of a message box is instead read from the mirror at each request, so it follows later changes.
 */
#include "platform/display/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/top_window.h"

namespace pm::qt {

namespace {

QAccessible::Role qtRole(TopRole role) {
  switch (role) {
    case TopRole::Alert:
      return QAccessible::AlertMessage;
    case TopRole::Dialog:
      return QAccessible::Dialog;
    default:
      return QAccessible::Window;
  }
}

// A top window: its title names it; a message box says its text too.
class TopWindowAccessible final : public QAccessibleWidget {
 public:
  TopWindowAccessible(TopWindow* window, TopRole role)
      : QAccessibleWidget(window, qtRole(role)), window_(window), role_(role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description && role_ == TopRole::Alert) {
      const WindowView& v = window_->mirror().view();
      return toQt(v.messageBoxText, v.encoding);
    }
    return QAccessibleWidget::text(t);
  }

 private:
  TopWindow* window_;
  TopRole role_;
};

QAccessibleInterface* topWindowFactory(const QString& /*className*/, QObject* object) {
  // A null answer leaves any other object to Qt's remaining factories.
  auto* window = dynamic_cast<TopWindow*>(object);
  if (!window) return nullptr;
  return new TopWindowAccessible(window, topRoleOf(window->mirror().view()));
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(topWindowFactory);
}

TopRole topRoleOf(const WindowView& view) {
  // Tested first, so a message box that also has a dialog id is still an alert.
  if (view.messageBox) return TopRole::Alert;
  if (view.dialogId != 0) return TopRole::Dialog;
  return TopRole::Frame;
}

bool takesFocus(WindowKind kind) {
  switch (kind) {
    case WindowKind::Button:
    case WindowKind::EntryField:
    case WindowKind::SpinButton:
    case WindowKind::Mle:
    case WindowKind::ListBox:
    case WindowKind::ComboBox:
      return true;
    default:
      return false;
  }
}

QString nameFromLabel(const std::string& text, TextEncoding encoding) {
  // Trimmed before the colon test, since a trailing blank would hide the colon: "Name : " gives
  // "Name".
  QString name = plainText(text, encoding).trimmed();
  while (name.endsWith(':')) name = name.chopped(1).trimmed();
  return name;
}

}  // namespace pm::qt
