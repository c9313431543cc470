// PNG pictures of the program's windows, for people checking how they
// look and for tests.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pm::qt {

class WindowMirror;

// Writes the widget's picture as a PNG file, which appears whole under its
// name (written beside it first); false on failure.
bool savePicture(QWidget* widget, const QString& path);

// Writes one PNG for every window that shows (top windows and popup
// menus) into `dir`, made when missing; returns the files written.
QStringList writeScreenshots(const WindowMirror& table, const QString& dir);

}  // namespace pm::qt
