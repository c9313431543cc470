// PNG pictures of the program's windows, for people checking how they
// look and for tests.
#pragma once

#include <QString>
#include <QStringList>

namespace pm::qt {

class WindowMirror;

// Writes one PNG for every window that shows (top windows and popup
// menus) into `dir`, made when missing; returns the files written.
QStringList writeScreenshots(const WindowMirror& table, const QString& dir);

}  // namespace pm::qt
