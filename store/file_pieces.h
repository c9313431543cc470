// How a text file becomes records: one record when it fits, otherwise
// pieces cut at line ends and named with their numbers. Nothing here needs
// a window; the program's import and `qnb import` both cut files so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"

struct FilePiece {
  std::size_t offset;  // where the piece starts in the file
  std::size_t size;    // its bytes
};

// The pieces of the text `bytes` (in `encoding`, see record_text.h) for
// records of length len (a record holds len - 1 bytes). A text of at most
// len - 1 bytes is one piece, even when empty. A longer one is cut into
// pieces of len - 200 bytes, each going on up to and including the next
// line feed by at most 199 bytes, and a last piece of what remains (less
// than len - 200 bytes); a text that ends where a piece ends has no empty
// piece after it. A piece that finds no line feed ends at len - 1 bytes, or
// before, so that it never ends inside a character or between a CR and its
// LF. No pieces for len below 2.
//
// `bytes` may be the text's first bytes only: its first k pieces are those
// of the whole text when it holds at least bytesForPieces(k, len) of them.
std::vector<FilePiece> cutIntoPieces(std::string_view bytes, unsigned len,
                                     pm::TextEncoding encoding = pm::TextEncoding::Utf8);
std::size_t bytesForPieces(std::size_t k, unsigned len);

// The name of piece `number` (from 1) of a file imported as `base` (in
// `encoding`): base, a blank and the number. A base too long for the 39
// bytes of a name is cut at a character (and blanks at the cut dropped) so
// that the number stays whole.
std::string pieceName(std::string_view base, int number, pm::TextEncoding encoding = pm::TextEncoding::Utf8);

// The names of the `count` records a file imported as `base` becomes: base
// itself for one record, the numbered piece names for more.
std::vector<std::string> importNames(std::string_view base, std::size_t count,
                                     pm::TextEncoding encoding = pm::TextEncoding::Utf8);
