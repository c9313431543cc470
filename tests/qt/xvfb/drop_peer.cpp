// Another program for the Xvfb checks, in plain Qt: "accept OUT" takes
// text/uri-list drops and writes the dropped files' paths to OUT, one a
// line; "copy DIR" takes them as a file manager's folder does, copying
// each file into DIR once the drop is over (and says "copied NAME", or
// "copy failed: PATH"); "drag FILE" drags FILE away when the left button
// is pressed and moved on its window. The window is titled "Drop Peer" and sits at
// 900,100, 240 x 240. It reports on stdout what the check waits for:
// "ready" once the window is drawn, "drag over" once it has answered a
// drag over it, "drag accepted" once the target of its own drag has
// accepted it, and how its drag ended.
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

void report(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

class Peer final : public QWidget {
 public:
  enum class Mode { Accept, Copy, Drag };
  Peer(Mode mode, QString path) : mode_(mode), accept_(mode != Mode::Drag), path_(std::move(path)) {
    setWindowTitle("Drop Peer");
    setAcceptDrops(accept_);
    setGeometry(900, 100, 240, 240);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!drawn_) report("ready");
    drawn_ = true;
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    answered();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    e->acceptProposedAction();
    answered();
  }
  void dropEvent(QDropEvent* e) override {
    if (mode_ == Mode::Copy) {
      QList<QUrl> urls = e->mimeData()->urls();
      e->acceptProposedAction();
      // A file manager copies in a job of its own, after the drop.
      QTimer::singleShot(200, this, [this, urls] { copyAll(urls); });
      return;
    }
    QFile out(path_ + ".tmp");
    if (!out.open(QIODevice::WriteOnly)) return;
    for (const QUrl& url : e->mimeData()->urls()) out.write(url.toLocalFile().toUtf8() + "\n");
    out.close();
    QFile::remove(path_);
    QFile::rename(path_ + ".tmp", path_);
    e->acceptProposedAction();
  }
  void mousePressEvent(QMouseEvent* e) override { pressAt_ = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (accept_ || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path_)});
    auto* drag = new QDrag(this);  // Qt deletes it when the drop is done
    drag->setMimeData(mime);
    QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
      if (action != Qt::IgnoreAction) report("drag accepted");
    });
    // Gone once the target has finished with the data.
    QObject::connect(drag, &QObject::destroyed, [] { report("drag finished"); });
    Qt::DropAction action = drag->exec(Qt::CopyAction);
    report(action == Qt::IgnoreAction ? "drag ended: ignored" : "drag ended: taken");
  }

 private:
  void copyAll(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
      QString from = url.toLocalFile();
      QString to = QDir(path_).filePath(QFileInfo(from).fileName());
      QFile::remove(to);
      if (QFile::copy(from, to))
        std::printf("copied %s\n", QFileInfo(from).fileName().toLocal8Bit().constData());
      else
        std::printf("copy failed: %s\n", from.toLocal8Bit().constData());
      std::fflush(stdout);
    }
  }

  // Said once the answer has gone out: Qt sends it when the handler returns.
  void answered() {
    if (answeredDrag_) return;
    answeredDrag_ = true;
    QTimer::singleShot(0, this, [] { report("drag over"); });
  }

  Mode mode_;
  bool accept_;
  bool drawn_ = false;
  bool answeredDrag_ = false;
  QString path_;
  QPoint pressAt_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  QString mode = argv[1];
  Peer peer(mode == "accept" ? Peer::Mode::Accept
            : mode == "copy" ? Peer::Mode::Copy
                             : Peer::Mode::Drag,
            QString::fromLocal8Bit(argv[2]));
  peer.show();
  return app.exec();
}
