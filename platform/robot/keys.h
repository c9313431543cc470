// Key names as a person reads them on the keyboard: "Enter", "Escape",
// "Tab", "Shift+Tab", "F2", "Alt+S", "Ctrl+V", "Backspace", "Delete",
// "Up", "Home", "a", ... and what WM_CHAR carries for them.
#pragma once

#include <string>

#include "platform/pm_types.h"

namespace pm::robot {

struct KeyStroke {
  USHORT ch = 0;     // the character, 0 for none
  USHORT vk = 0;     // the virtual key, 0 for none
  USHORT fs = 0;     // KC_SHIFT, KC_CTRL, KC_ALT
  std::string name;  // the canonical name: "Ctrl+Alt+Shift+Key"
};

// Reads a key name (case does not matter); false with the reason in *why
// for a name that is not a key.
bool parseKey(const std::string& name, KeyStroke* key, std::string* why);

}  // namespace pm::robot
