#include "platform/display/qt/item_list_sync.h"

#include <QItemSelection>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/display/input.h"
#include "platform/display/qt/drag_tracker.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/window_mirror.h"

namespace pm::qt {

ItemListSync::ItemListSync(HWND hwnd, QListWidget* list, WindowMirror& table, LeftDrag leftDrag)
    : hwnd_(hwnd), list_(list), table_(table), leftDrag_(leftDrag) {
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list->setUniformItemSizes(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setDragEnabled(false);
  list->setContextMenuPolicy(Qt::NoContextMenu);
}

void ItemListSync::apply(const WindowView& view, uint32_t changes) {
  if (!list_ || !(changes & (kContent | kSelection | kState | kPosition))) return;
  bool itemsChanged =
      view.items != items_ || view.itemEncodings != encodings_ || view.folderLevels != levels_;
  if (itemsChanged) {
    items_ = view.items;
    encodings_ = view.itemEncodings;
    levels_ = view.folderLevels;
    list_->clear();
    if (levels_.empty()) {
      QStringList texts;
      texts.reserve(static_cast<qsizetype>(items_.size()));
      for (size_t i = 0; i < items_.size(); ++i) texts.append(itemText(i));
      list_->addItems(texts);
    } else {
      showFolderTree();
    }
    lastTop_ = -1;
  }
  bool selectionChanged = itemsChanged || view.selected != selected_;
  if (selectionChanged) {
    selected_ = view.selected;
    QItemSelection selection;
    for (int row : selected_) {
      QModelIndex index = list_->model()->index(row, 0);
      if (index.isValid()) selection.select(index, index);
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selected_.empty())
      list_->selectionModel()->setCurrentIndex(list_->model()->index(selected_.front(), 0),
                                               QItemSelectionModel::NoUpdate);
  }
  if (view.topIndex != lastTop_) {
    lastTop_ = view.topIndex;
    list_->verticalScrollBar()->setValue(view.topIndex);
  }
  if (selectionChanged && !selected_.empty())
    if (QListWidgetItem* item = list_->item(selected_.front()))
      list_->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

namespace {

// Draws an item of a tree of folders moved in by its level.
class FolderIndent final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem moved(option);
    moved.rect.setLeft(option.rect.left() + indentOf(index, option));
    QStyledItemDelegate::paint(painter, moved, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += indentOf(index, option);
    return size;
  }

 private:
  static int indentOf(const QModelIndex& index, const QStyleOptionViewItem& option) {
    return index.data(kFolderLevelRole).toInt() * option.fontMetrics.averageCharWidth() * 2;
  }
};

}  // namespace

// Each folder behind a folder icon, indented by its level.
void ItemListSync::showFolderTree() {
  if (!dynamic_cast<FolderIndent*>(list_->itemDelegate())) list_->setItemDelegate(new FolderIndent(list_));
  QIcon folder = list_->style()->standardIcon(QStyle::SP_DirIcon);
  // No taller than a line: the layer's rows keep their height.
  int side = std::max(8, list_->fontMetrics().height() - 2);
  list_->setIconSize(QSize(side, side));
  for (size_t i = 0; i < items_.size(); ++i) {
    auto* item = new QListWidgetItem(folder, itemText(i), list_);
    item->setData(kFolderLevelRole, i < levels_.size() ? levels_[i] : 0);
  }
}

bool ItemListSync::mouseEvent(QWidget* receiver, QMouseEvent* event) {
  if (!list_ || receiver != list_->viewport() || event->button() != Qt::LeftButton) return false;
  int row = list_->indexAt(event->position().toPoint()).row();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (row < 0) {
        inputClick(hwnd_);
        return true;
      }
      inputSelectItem(hwnd_, row);
      if (leftDrag_ == LeftDrag::Yes)
        table_.drags().press(hwnd_, Qt::LeftButton, event->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonDblClick:
      if (row >= 0) inputEnterItem(hwnd_, row);
      return true;
    case QEvent::MouseButtonRelease:
      table_.drags().releasePress(Qt::LeftButton);
      return true;
    default:
      return false;
  }
}

QString ItemListSync::itemText(size_t i) const {
  return toQt(items_[i], i < encodings_.size() ? encodings_[i] : TextEncoding::Utf8);
}

QPoint ItemListSync::keyboardMenuPoint() const {
  if (!list_) return {};
  QListWidgetItem* item = selected_.empty() ? nullptr : list_->item(selected_.front());
  QRect r = item ? list_->visualItemRect(item) : QRect();
  if (!r.isValid() || !list_->viewport()->rect().intersects(r)) return list_->rect().center();
  return list_->viewport()->mapTo(list_, r.bottomLeft());
}

}  // namespace pm::qt
