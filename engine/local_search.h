// Where the search within an open record finds its string: in the text an
// editor holds, as bytes with CR LF line breaks (the editor's transfer
// format), while the editor counts a line break as one position.
//
// "+" finds the first occurrence that starts at or after the end of the
// selection; "-" the last that ends at or before it, the selection itself
// excepted, so that an occurrence just selected is stepped over either
// way. Every occurrence of the text is found, up to one that ends at the
// last character of a full record.
#pragma once

#include <string_view>
#include <vector>

#include "engine/needle.h"

enum class LocalFound {
  Found,      // at `offset`
  NotFound,   // not in that direction
  BeyondEnd,  // "+" starts where no occurrence fits in a record any more
};

struct LocalFind {
  LocalFound found;
  long offset;  // byte offset of the occurrence; -1 unless Found
};

// The first occurrence at or after byte `from` of the text. BeyondEnd when
// no occurrence starting at `from` would fit in a record of `fixedLen`
// bytes (its text is at most fixedLen - 1 bytes).
LocalFind findForward(std::string_view text, const SearchNeedle& needle, long from, unsigned fixedLen);

// The last occurrence that ends at or before byte `selEnd`, other than the
// selection [selStart, selEnd) itself.
LocalFind findBackward(std::string_view text, const SearchNeedle& needle, long selStart, long selEnd);

// The line ends of the text: the offset of each CR that ends a line (a CR
// followed by LF). Returns how many there are.
int chkRet(std::string_view text, std::vector<long>* eols);

// The editor position of byte `offset` of the text: each CR LF before it
// counts as one.
long editorPosition(std::string_view text, long offset);
// The byte offset of editor position `position`: the inverse.
long textOffset(std::string_view text, long position);
