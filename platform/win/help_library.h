// Private to the layer: a help library, read from our own text format
// (described in help_library.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_types.h"

namespace pm::detail {

struct HelpPanel {
  USHORT number = 0;  // the panel's number (its resource id)
  std::string title;  // what the list of panels shows
  std::string text;   // lines separated by "\n"
};

struct HelpLibrary {
  std::vector<HelpPanel> panels;  // in the order of the file

  // The panel with that number, nullptr when there is none.
  const HelpPanel* find(USHORT number) const;
};

// Reads a library. False, with the first fault and its line in *error,
// when the text is not a help library of ours.
bool parseHelpLibrary(std::string_view text, HelpLibrary* library, std::string* error);

// Finds a library file by name: a name with a "/" as it stands, any other
// beside the executable, in the installed data folder (share/quillet
// beside the executable's bin), then in $QUILLET_HELP_DIR, then in the
// current directory. "" when there is none.
std::string findHelpLibrary(const std::string& name);

}  // namespace pm::detail
