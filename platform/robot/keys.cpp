// Key names and the characters and virtual keys they stand for.
#include "platform/robot/keys.h"

#include <strings.h>

#include <array>
#include <cctype>

#include "platform/pm_win.h"

namespace pm::robot {

namespace {

struct NamedKey {
  const char* name;   // canonical spelling
  const char* alias;  // another spelling, or nullptr
  USHORT ch;
  USHORT vk;
};

constexpr std::array<NamedKey, 28> kNamedKeys{{
    {"Enter", "Return", 13, VK_NEWLINE},
    {"NumEnter", nullptr, 13, VK_ENTER},
    {"Escape", "Esc", 27, VK_ESC},
    {"Tab", nullptr, 9, VK_TAB},
    {"Backspace", nullptr, 8, VK_BACKSPACE},
    {"Delete", "Del", 0, VK_DELETE},
    {"Insert", "Ins", 0, VK_INSERT},
    {"Space", nullptr, ' ', VK_SPACE},
    {"Up", nullptr, 0, VK_UP},
    {"Down", nullptr, 0, VK_DOWN},
    {"Left", nullptr, 0, VK_LEFT},
    {"Right", nullptr, 0, VK_RIGHT},
    {"Home", nullptr, 0, VK_HOME},
    {"End", nullptr, 0, VK_END},
    {"PageUp", "PgUp", 0, VK_PAGEUP},
    {"PageDown", "PgDn", 0, VK_PAGEDOWN},
    {"F1", nullptr, 0, VK_F1},
    {"F2", nullptr, 0, VK_F2},
    {"F3", nullptr, 0, VK_F3},
    {"F4", nullptr, 0, VK_F4},
    {"F5", nullptr, 0, VK_F5},
    {"F6", nullptr, 0, VK_F6},
    {"F7", nullptr, 0, VK_F7},
    {"F8", nullptr, 0, VK_F8},
    {"F9", nullptr, 0, VK_F9},
    {"F10", nullptr, 0, VK_F10},
    {"F11", nullptr, 0, VK_F11},
    {"F12", nullptr, 0, VK_F12},
}};

bool sameName(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

// Strips a leading "Ctrl+", "Alt+" or "Shift+" into the flags.
bool takeModifier(std::string* rest, USHORT* fs) {
  static constexpr std::array<std::pair<const char*, USHORT>, 3> kModifiers{
      {{"ctrl+", KC_CTRL}, {"alt+", KC_ALT}, {"shift+", KC_SHIFT}}};
  for (auto [prefix, flag] : kModifiers) {
    size_t n = std::char_traits<char>::length(prefix);
    if (rest->size() > n && strncasecmp(rest->c_str(), prefix, n) == 0) {
      *fs |= flag;
      rest->erase(0, n);
      return true;
    }
  }
  return false;
}

std::string modifierPrefix(USHORT fs) {
  std::string s;
  if (fs & KC_CTRL) s += "Ctrl+";
  if (fs & KC_ALT) s += "Alt+";
  if (fs & KC_SHIFT) s += "Shift+";
  return s;
}

}  // namespace

bool parseKey(const std::string& name, KeyStroke* key, std::string* why) {
  KeyStroke k;
  std::string rest = name;
  while (takeModifier(&rest, &k.fs)) {
  }
  bool named = false;
  for (const NamedKey& n : kNamedKeys) {
    if (!sameName(rest, n.name) && !sameName(rest, n.alias)) continue;
    k.ch = n.ch;
    k.vk = n.vk;
    rest = n.name;
    named = true;
    break;
  }
  if (named && k.vk == VK_TAB && (k.fs & KC_SHIFT)) {
    // Shift+Tab arrives as the back-tab key.
    k.ch = 0;
    k.vk = VK_BACKTAB;
  }
  if (!named) {
    unsigned char c = rest.size() == 1 ? static_cast<unsigned char>(rest[0]) : 0;
    if (c <= ' ' || c >= 0x7F) {
      if (why) *why = "\"" + name + "\" is not a key";
      return false;
    }
    if (std::isalpha(c)) {
      k.ch = static_cast<USHORT>((k.fs & KC_SHIFT) ? std::toupper(c) : std::tolower(c));
      rest = std::string(1, static_cast<char>(std::toupper(c)));
    } else {
      k.ch = c;
    }
  }
  k.name = modifierPrefix(k.fs) + rest;
  *key = k;
  return true;
}

}  // namespace pm::robot
