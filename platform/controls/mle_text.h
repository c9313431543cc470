// The text of a multi-line editor: characters with "\n" for a line break,
// an index of the line breaks, and the transfer formats.
//
// A position counts bytes of the text held (in its encoding), a line
// break as one. The transfer formats write a line break as CR LF (CfText,
// WinFmt) or as LF (NoTrans). Every call is pure; the window procedure in
// mle.cpp holds one MleText per editor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"
#include "platform/pm_types.h"

namespace pm::detail {

enum class TextFormat { CfText, NoTrans, WinFmt };

// Converts bytes of a transfer format into characters to hold. CfText and
// WinFmt take CR LF, a lone LF and a lone CR each as one line break;
// NoTrans keeps the bytes (LF is the line break, a CR stays a character).
// All formats end at a NUL byte, since the text is handed out as a C
// string. When `endsWithCr` is given it tells whether the last byte taken
// was a CR turned into a line break (its LF may still follow).
std::string importBytes(std::string_view bytes, TextFormat format, bool* endsWithCr = nullptr);

// The bytes of characters in a transfer format.
std::string exportChars(std::string_view chars, TextFormat format);

class MleText {
 public:
  MleText() = default;
  explicit MleText(std::string chars);

  const std::string& chars() const { return chars_; }
  LONG length() const { return static_cast<LONG>(chars_.size()); }
  LONG breakCount() const { return static_cast<LONG>(breaks_.size()); }

  // Lines are the pieces between line breaks: an empty text has one, a
  // text ending in a line break has an empty last line.
  LONG lineCount() const { return breakCount() + 1; }
  // The line that holds position `pos` (clamped to the text).
  LONG lineFromChar(LONG pos) const;
  // The first position of `line`; -1 when there is no such line.
  LONG charFromLine(LONG line) const;
  // The characters of `line` without its line break; -1 when there is
  // no such line.
  LONG lineLength(LONG line) const;
  // The position after the last character of `line` (before its break).
  LONG lineEnd(LONG line) const;

  // Bytes of the characters [pos, pos + count) in `format`; the range is
  // clamped to the text, a negative count runs to the end.
  LONG formatLength(LONG pos, LONG count, TextFormat format) const;
  // Bytes of the whole text in CfText: the measure of the text limit.
  LONG cfTextLength() const { return length() + breakCount(); }

  // Characters [pos, pos + count), clamped to the text.
  std::string slice(LONG pos, LONG count) const;

  // Puts `chars` at `pos` (clamped). O(length + lines).
  void insert(LONG pos, std::string_view chars);
  // Removes [pos, pos + count), clamped. O(length + lines).
  void erase(LONG pos, LONG count);
  // Replaces [pos, pos + count) with `chars`.
  void replace(LONG pos, LONG count, std::string_view chars);

  // Writes the text from `pos` in `format` into `out`, at most `room`
  // bytes, and never half of a CR LF pair or of a character of the
  // encoding: it stops before one that does not fit. O(bytes written).
  struct Exported {
    size_t bytes = 0;  // bytes written
    LONG chars = 0;    // positions consumed
  };
  Exported exportTo(LONG pos, char* out, size_t room, TextFormat format,
                    TextEncoding encoding = TextEncoding::Utf8) const;

 private:
  LONG clamp(LONG pos) const;
  // Index into breaks_ of the first break at or after `pos`.
  size_t firstBreakFrom(LONG pos) const;
  void rebuildBreaks();

  std::string chars_;         // the text, "\n" for a line break
  std::vector<LONG> breaks_;  // positions of the line breaks, ascending
};

}  // namespace pm::detail
