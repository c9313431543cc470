// What a person can type into a field or an editor.
#pragma once

namespace pm::detail {

// A character a keyboard types as text: no control character (C0, DEL,
// C1), no surrogate, nothing beyond Unicode.
inline bool isTypableChar(char32_t ch) {
  return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && !(ch >= 0xD800 && ch < 0xE000) &&
         ch <= 0x10FFFF;
}

}  // namespace pm::detail
