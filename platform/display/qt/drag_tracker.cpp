#include "platform/display/qt/drag_tracker.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

#include "platform/display/input.h"
#include "platform/display/qt/window_mirror.h"

namespace pm::qt {

namespace {
// A release that comes before the program has started its drag waits for
// it this many times 10 ms.
constexpr int kReleasePolls = 150;
}  // namespace

DragTracker::DragTracker() {
  poll_.setInterval(10);
  QObject::connect(&poll_, &QTimer::timeout, &source_, [this] { pollRelease(); });
}

void DragTracker::press(HWND source, Qt::MouseButton button, QPoint global) {
  if (state_ == State::Releasing) {
    // A new press: the program never took up the last drag.
    poll_.stop();
    state_ = State::Idle;
  }
  pressed_ = true;
  pressHwnd_ = source;
  button_ = button;
  pressAt_ = global;
}

bool DragTracker::moveWhilePressed(QPoint global) {
  if (!pressed_ || state_ != State::Idle) return false;
  if ((global - pressAt_).manhattanLength() < QApplication::startDragDistance()) return false;
  pressed_ = false;
  begin();
  return true;
}

bool DragTracker::releasePress(Qt::MouseButton button) {
  if (!pressed_ || button != button_) return false;
  pressed_ = false;
  return true;
}

void DragTracker::begin() {
  if (!table_) return;
  POINTL p = table_->toWindowPoint(pressHwnd_, pressAt_);
  if (!inputBeginDrag(pressHwnd_, p.x, p.y)) return;
  state_ = State::Tracking;
  lastTarget_ = 0;
}

void DragTracker::move(QPoint global) {
  if (state_ != State::Tracking || !dragInProgress()) return;
  HWND target = table_->hwndAtGlobal(global);
  if (!target) {
    // Off our windows with the button still down: the desktop carries
    // the drag from here (the program's files leave through dragOut).
    state_ = State::Idle;
    inputDragOutside();
    return;
  }
  if (target != lastTarget_) {
    lastTarget_ = target;
    inputDragOver(target);
  }
}

void DragTracker::release(QPoint global) {
  if (state_ != State::Tracking) return;
  if (dragInProgress()) {
    finish(global);
    return;
  }
  // The program has not taken WM_BEGINDRAG yet.
  state_ = State::Releasing;
  releasedAt_ = global;
  polls_ = 0;
  poll_.start();
}

void DragTracker::pollRelease() {
  if (state_ != State::Releasing) {
    poll_.stop();
    return;
  }
  if (dragInProgress()) {
    poll_.stop();
    finish(releasedAt_);
  } else if (++polls_ >= kReleasePolls) {
    poll_.stop();
    state_ = State::Idle;  // the program did not drag
  }
}

void DragTracker::finish(QPoint global) {
  state_ = State::Idle;
  HWND target = table_->hwndAtGlobal(global);
  if (!target) {
    inputDragCancel();  // let go outside before the desktop could take it
    return;
  }
  if (target != lastTarget_) inputDragOver(target);
  inputDragDrop(target);
}

void DragTracker::cancel() {
  bool running = state_ != State::Idle;
  state_ = State::Idle;
  poll_.stop();
  if (running && dragInProgress()) inputDragCancel();
}

bool DragTracker::dragOut(const std::vector<ExternalFile>& files) {
  QList<QUrl> urls;
  for (const ExternalFile& f : files)
    urls.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(f.path))));
  if (urls.isEmpty()) return false;
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  // Qt deletes the drag once the other program has taken its data, which
  // may be after exec() returns.
  auto* drag = new QDrag(&source_);
  drag->setMimeData(mime);
  drag->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
  draggingOut_ = true;
  Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  draggingOut_ = false;
  return action != Qt::IgnoreAction;
}

}  // namespace pm::qt
