// Record text in and out of files. Whatever a file's encoding and line ends,
// the text a record takes is in its module's encoding with CR LF line
// ends, measured and cut only once it is so; a character the module cannot
// store is named with its line and column before anything is written. A
// text going out is UTF-8. The program's imports, drops and exports and
// qnb all pass through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"
#include "store/text_file.h"

// A character of a file that a module's encoding cannot store.
struct UnstorableChar {
  char32_t ch;
  std::size_t line;    // from 1
  std::size_t column;  // from 1, in characters
};

struct ImportedText {
  std::string bytes;                                 // in the module's encoding, CR LF line ends
  pm::FileTextKind kind = pm::FileTextKind::Utf8;    // what the file was found to be
  pm::TextEncoding readAs = pm::TextEncoding::Utf8;  // the code page of a Legacy file
  bool damaged = false;                              // UTF-16 with a broken pair or an odd last byte
  std::vector<UnstorableChar> unstorable;            // what the module cannot store, in order
  bool storable() const { return unstorable.empty(); }
  bool legacy() const { return kind == pm::FileTextKind::Legacy; }
};

// The code page a file that is not UTF-8 is taken in, for a module of
// `module`: the module's own code page, or the legacy code page when the
// module is UTF-8.
pm::TextEncoding fileCodePage(pm::TextEncoding module);

// A file's bytes as the text of records in `to`: decoded (UTF-8 with or
// without a byte order mark, UTF-16 with one, else the code page
// `legacy`), LF and lone CR made CR LF, then converted. For the first bytes
// of a file, a character cut off at their end is left out. When some
// character cannot be stored, `bytes` holds nothing and `unstorable` names
// every one.
ImportedText importText(std::string_view fileBytes, pm::TextEncoding to, pm::TextEncoding legacy,
                        FileBytes have = FileBytes::Whole);

// How many of a file's bytes make at least `textBytes` bytes of record
// text, however the file is encoded (a character of up to four bytes may
// become one).
std::size_t fileBytesFor(std::size_t textBytes);

// The unstorable characters as a message lists them: "\"€\" (U+20AC) at
// line 3, column 7", joined by ", ", at most `most` of them and then "and N
// more".
std::string describeUnstorable(const std::vector<UnstorableChar>& found, std::size_t most = 8);

// What the user is to be told of how a file was read before it is
// imported: that it was not UTF-8 (and the code page it was read in), or
// that its UTF-8 or UTF-16 was broken; "" when it was sound text.
std::string importNotice(const ImportedText& text);

// The record name a file proposes in a module of `to`: the file name after
// the last "/", read as UTF-8 (the file system's), in `to`, and cut to the
// 39 bytes of a name without cutting a character. False when the name
// holds a character `to` cannot store (the first in *bad).
bool recordNameOfFile(std::string_view path, pm::TextEncoding to, std::string* name, char32_t* bad = nullptr);

// The text of a record of `from` as a file or a terminal takes it: UTF-8,
// with CR LF line ends (Ends::Crlf) or LF ones.
enum class Ends { Crlf, Lf };
std::string textForFile(std::string_view text, pm::TextEncoding from, Ends ends = Ends::Crlf);
