// A list of the layer (a list box, a combination box's list) shown in a
// QListWidget: items, selection and top item; a click selects an item
// through the layer, a double click enters it.
#pragma once

#include <QListWidget>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/display/view.h"

class QMouseEvent;

namespace pm::qt {

class WindowMirror;

// The item data that holds a folder's level in a tree of folders (it is
// drawn indented by it).
inline constexpr int kFolderLevelRole = Qt::UserRole + 1;

// Whether the left button drags items too (list boxes) or only selects.
enum class LeftDrag { No, Yes };

class ItemListSync {
 public:
  ItemListSync(HWND hwnd, QListWidget* list, WindowMirror& table, LeftDrag leftDrag);

  void apply(const WindowView& view, uint32_t changes);
  bool mouseEvent(QWidget* receiver, QMouseEvent* event);
  // Where a context menu from the keyboard shows: below the selected item.
  QPoint keyboardMenuPoint() const;

 private:
  HWND hwnd_;
  QPointer<QListWidget> list_;
  WindowMirror& table_;
  LeftDrag leftDrag_;
  void showFolderTree();
  // Item i as a person reads it.
  QString itemText(size_t i) const;

  std::vector<std::string> items_;       // as shown
  std::vector<TextEncoding> encodings_;  // each item's
  std::vector<int> levels_;              // a tree of folders: each item's level
  std::vector<int> selected_;
  int lastTop_ = -1;  // the layer's top item last shown
};

}  // namespace pm::qt
