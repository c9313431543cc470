// Qt's keys as the layer's WM_CHAR: flags, character, virtual key.
#pragma once

#include <QKeyEvent>

#include "platform/pm_types.h"

namespace pm::qt {

struct PmKey {
  USHORT fs = 0;    // KC_* flags
  char32_t ch = 0;  // character (a code point), 0 for none
  USHORT vk = 0;    // VK_* virtual key, 0 for none
  UCHAR scan = 0;   // hardware scan code, 0 when unknown
};

struct QtKey {
  int key = 0;  // Qt::Key
  Qt::KeyboardModifiers modifiers;
  QString text;  // what the key types
  quint32 nativeScanCode = 0;
  bool release = false;
  bool autoRepeat = false;

  static QtKey from(const QKeyEvent& event);
};

// False when the key means nothing to the layer (a dead key, an unknown
// key without text) or types more than one character (see typedText).
bool translateKey(const QtKey& key, PmKey* out);
// The text a key types as several characters (a compose sequence or a
// key of the layout that gives more than one); empty for other keys.
QString typedText(const QtKey& key);

}  // namespace pm::qt
