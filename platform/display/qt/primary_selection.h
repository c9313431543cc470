// The desktop's primary selection (X11): the text a person selects in a
// field or editor is offered as it, and a middle click pastes it.
#pragma once

#include <QString>

namespace pm::qt {

// Offers the text as the primary selection, where the desktop has one;
// nothing for an empty text.
void offerPrimarySelection(const QString& text);
// The primary selection's text; empty where there is none.
QString primarySelectionText();

}  // namespace pm::qt
