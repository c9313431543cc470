/*
 * Offers and reads the X11 primary selection through Qt's clipboard; where the platform has no
 * selection, offering does nothing and reading gives an empty text.
 */
#include "platform/display/qt/primary_selection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pm::qt {

void offerPrimarySelection(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (text.isEmpty() || !clipboard || !clipboard->supportsSelection()) return;
  // Setting it takes ownership of the selection, so an equal text stays with its present owner.
  if (clipboard->text(QClipboard::Selection) != text) clipboard->setText(text, QClipboard::Selection);
}

QString primarySelectionText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !clipboard->supportsSelection()) return {};
  return clipboard->text(QClipboard::Selection);
}

}  // namespace pm::qt
