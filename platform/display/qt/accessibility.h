// What the desktop's screen reader (through Qt's AT-SPI bridge) hears of
// the layer's windows: a top window's role (a frame, a dialog, or an alert
// with its text as the description), the controls a person can reach as
// focusable, each with a name, and the labels linked to their fields.
#pragma once

#include <QString>

#include "platform/display/view.h"

class QWidget;

namespace pm::qt {

// Once, before the first window: Qt asks for our top windows' roles here.
void installAccessibility();

// The role a top window of this view has for a screen reader.
enum class TopRole { Frame, Dialog, Alert };
TopRole topRoleOf(const WindowView& view);

// Windows of this kind take the keyboard focus (for the screen reader;
// the layer moves the focus itself).
bool takesFocus(WindowKind kind);

// A label's text as the name of the field it names: without its
// mnemonic mark and its closing colon.
QString nameFromLabel(const std::string& text, TextEncoding encoding);

}  // namespace pm::qt
