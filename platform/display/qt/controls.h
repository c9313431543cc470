// The mirrors of each kind of window.
#pragma once

#include <memory>

class QMenu;

#include "platform/display/qt/mirror.h"

namespace pm::qt {

struct MirrorArgs {
  HWND hwnd;
  const WindowView& view;
  QWidget* parent;               // the parent's container; null on the desktop
  const WindowView* parentView;  // null on the desktop
  WindowMirror& table;
};

std::unique_ptr<Mirror> makeTopWindow(const MirrorArgs& args);
std::unique_ptr<Mirror> makePane(const MirrorArgs& args);
std::unique_ptr<Mirror> makeButton(const MirrorArgs& args);
std::unique_ptr<Mirror> makeStatic(const MirrorArgs& args);
std::unique_ptr<Mirror> makeEntryField(const MirrorArgs& args);
std::unique_ptr<Mirror> makeSpinButton(const MirrorArgs& args);
std::unique_ptr<Mirror> makeMle(const MirrorArgs& args);
std::unique_ptr<Mirror> makeListBox(const MirrorArgs& args);
std::unique_ptr<Mirror> makeComboBox(const MirrorArgs& args);
std::unique_ptr<Mirror> makeScrollBar(const MirrorArgs& args);
std::unique_ptr<Mirror> makeMenuBar(const MirrorArgs& args);
std::unique_ptr<Mirror> makePopupMenu(const MirrorArgs& args);

// The menu a popup menu's mirror shows; nullptr for other mirrors.
QMenu* popupMenuOf(Mirror* mirror);

}  // namespace pm::qt
