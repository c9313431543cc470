#include "platform/display/qt/key_map.h"

#include "platform/pm_win.h"

namespace pm::qt {

namespace {

struct VirtualKey {
  int key;
  USHORT vk;
  USHORT ch;  // the character the key also types, 0 for none
};

constexpr VirtualKey kVirtualKeys[] = {
    {Qt::Key_Backspace, VK_BACKSPACE, 8},
    {Qt::Key_Tab, VK_TAB, 9},
    {Qt::Key_Backtab, VK_BACKTAB, 0},
    {Qt::Key_Return, VK_NEWLINE, 13},
    {Qt::Key_Enter, VK_ENTER, 13},
    {Qt::Key_Shift, VK_SHIFT, 0},
    {Qt::Key_Control, VK_CTRL, 0},
    {Qt::Key_Alt, VK_ALT, 0},
    {Qt::Key_AltGr, VK_ALTGRAF, 0},
    {Qt::Key_Pause, VK_PAUSE, 0},
    {Qt::Key_Cancel, VK_BREAK, 0},
    {Qt::Key_CapsLock, VK_CAPSLOCK, 0},
    {Qt::Key_Escape, VK_ESC, 27},
    {Qt::Key_Space, VK_SPACE, ' '},
    {Qt::Key_PageUp, VK_PAGEUP, 0},
    {Qt::Key_PageDown, VK_PAGEDOWN, 0},
    {Qt::Key_End, VK_END, 0},
    {Qt::Key_Home, VK_HOME, 0},
    {Qt::Key_Left, VK_LEFT, 0},
    {Qt::Key_Up, VK_UP, 0},
    {Qt::Key_Right, VK_RIGHT, 0},
    {Qt::Key_Down, VK_DOWN, 0},
    {Qt::Key_Print, VK_PRINTSCRN, 0},
    {Qt::Key_Insert, VK_INSERT, 0},
    {Qt::Key_Delete, VK_DELETE, 0},
    {Qt::Key_ScrollLock, VK_SCRLLOCK, 0},
    {Qt::Key_NumLock, VK_NUMLOCK, 0},
    {Qt::Key_SysReq, VK_SYSRQ, 0},
};

const VirtualKey* findVirtualKey(int key) {
  for (const VirtualKey& v : kVirtualKeys)
    if (v.key == key) return &v;
  return nullptr;
}

// The character a key with Ctrl or Alt stands for: the letter or sign on
// the key, not the control character Qt may report.
char32_t characterOfKey(const QtKey& key) {
  bool shift = key.modifiers & Qt::ShiftModifier;
  if (key.key >= Qt::Key_A && key.key <= Qt::Key_Z)
    return static_cast<char32_t>((shift ? 'A' : 'a') + (key.key - Qt::Key_A));
  if (key.key > ' ' && key.key < 0x7F) return static_cast<char32_t>(key.key);
  return 0;
}

bool isTextCharacter(char32_t c) {
  return c >= ' ' && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF;
}

// The characters of a key's text.
QList<uint> charactersOf(const QString& text) { return text.toUcs4(); }

// The one character a key's text holds; 0 for none, several or a control
// character.
char32_t characterOfText(const QString& text) {
  QList<uint> chars = charactersOf(text);
  if (chars.size() != 1 || !isTextCharacter(chars[0])) return 0;
  return chars[0];
}

}  // namespace

QtKey QtKey::from(const QKeyEvent& event) {
  QtKey k;
  k.key = event.key();
  k.modifiers = event.modifiers();
  k.text = event.text();
  k.nativeScanCode = event.nativeScanCode();
  k.release = event.type() == QEvent::KeyRelease;
  k.autoRepeat = event.isAutoRepeat();
  return k;
}

bool translateKey(const QtKey& key, PmKey* out) {
  PmKey k;
  if (key.modifiers & Qt::ShiftModifier) k.fs |= KC_SHIFT;
  if (key.modifiers & Qt::ControlModifier) k.fs |= KC_CTRL;
  if (key.modifiers & Qt::AltModifier) k.fs |= KC_ALT;
  if (key.release) k.fs |= KC_KEYUP | KC_PREVDOWN;
  if (key.autoRepeat && !key.release) k.fs |= KC_PREVDOWN;
  // X11 reports evdev key codes offset by 8; they equal the PC scan codes.
  if (key.nativeScanCode >= 8 && key.nativeScanCode < 8 + 0x100) {
    k.scan = static_cast<UCHAR>(key.nativeScanCode - 8);
    k.fs |= KC_SCANCODE;
  }
  if (key.key >= Qt::Key_F1 && key.key <= Qt::Key_F12) {
    k.vk = static_cast<USHORT>(VK_F1 + (key.key - Qt::Key_F1));
  } else if (const VirtualKey* v = findVirtualKey(key.key)) {
    k.vk = v->vk;
    k.ch = v->ch;
  } else if (k.fs & (KC_CTRL | KC_ALT)) {
    k.ch = characterOfKey(key);
    if (!k.ch) k.ch = characterOfText(key.text);
  } else {
    k.ch = characterOfText(key.text);
    if (!k.ch && !key.text.isEmpty()) return false;  // several characters, or a control one
    if (!k.ch) k.ch = characterOfKey(key);
  }
  if (!k.ch && !k.vk) return false;
  if (k.vk) k.fs |= KC_VIRTUALKEY;
  if (k.ch) k.fs |= KC_CHAR;
  *out = k;
  return true;
}

QString typedText(const QtKey& key) {
  if (key.release || (key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) return {};
  QList<uint> chars = charactersOf(key.text);
  if (chars.size() < 2) return {};
  for (uint c : chars)
    if (!isTextCharacter(c)) return {};
  return key.text;
}

}  // namespace pm::qt
