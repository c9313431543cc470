#include "platform/display/qt/screenshots.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QSaveFile>
#include <QSet>

#include "platform/display/qt/controls.h"
#include "platform/display/qt/top_window.h"
#include "platform/display/qt/window_mirror.h"

namespace pm::qt {

namespace {

QString uniqueName(QSet<QString>& taken, const QString& name) {
  QString candidate = name;
  for (int n = 2; taken.contains(candidate); ++n) candidate = QString("%1-%2").arg(name).arg(n);
  taken.insert(candidate);
  return candidate;
}

}  // namespace

bool savePicture(QWidget* widget, const QString& path) {
  // A file of its own beside the picture, so two writers of one name
  // (two runs into one folder) each leave a whole picture.
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && widget->grab().save(&file, "PNG") && file.commit();
}

QStringList writeScreenshots(const WindowMirror& table, const QString& dir) {
  QStringList written;
  if (!QDir().mkpath(dir)) return written;
  QSet<QString> taken;
  auto save = [&](QWidget* widget, const QString& name) {
    QString path = QDir(dir).filePath(uniqueName(taken, name) + ".png");
    if (savePicture(widget, path)) written.append(path);
  };
  for (TopMirror* top : table.topMirrors())
    if (top->widget() && top->widget()->isVisible()) save(top->widget(), top->screenshotName());
  for (Mirror* popup : table.popupMirrors())
    if (QMenu* menu = popupMenuOf(popup); menu && menu->isVisible())
      save(menu, QString("popup%1").arg(table.viewOf(popup->hwnd())->id));
  return written;
}

}  // namespace pm::qt
