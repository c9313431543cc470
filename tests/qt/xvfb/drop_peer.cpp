// Another program for the Xvfb check, in plain Qt: "accept OUT" takes
// text/uri-list drops and writes the dropped files' paths to OUT, one a
// line; "drag FILE" drags FILE away when the left button is pressed and
// moved on its window. The window is titled "Drop Peer" and sits at
// 900,100, 240 x 240.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class Peer final : public QWidget {
 public:
  Peer(bool accept, QString path) : accept_(accept), path_(std::move(path)) {
    setWindowTitle("Drop Peer");
    setAcceptDrops(accept);
    setGeometry(900, 100, 240, 240);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent* e) override {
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
    // Gone once the target has finished with the data.
    QObject::connect(drag, &QObject::destroyed, [] {
      std::printf("drag finished\n");
      std::fflush(stdout);
    });
    Qt::DropAction action = drag->exec(Qt::CopyAction);
    std::printf("drag ended: %s\n", action == Qt::IgnoreAction ? "ignored" : "taken");
    std::fflush(stdout);
  }

 private:
  bool accept_;
  QString path_;
  QPoint pressAt_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  Peer peer(QString(argv[1]) == "accept", QString::fromLocal8Bit(argv[2]));
  peer.show();
  return app.exec();
}
