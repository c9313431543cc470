// Text encodings: the bytes a module keeps and the UTF-8 the desktop and
// the file system speak. A module's text is UTF-8 or one single-byte code
// page; every conversion between them goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

enum class TextEncoding : uint8_t {
  Utf8,
  Cp850,       // code page 850, in which the old modules were written
  Cp1252,      // Windows-1252
  Iso8859_15,  // ISO-8859-15 (Latin-9)
};

// The code page taken for text that is not valid UTF-8.
inline constexpr TextEncoding kLegacyEncoding = TextEncoding::Cp850;
inline constexpr TextEncoding kAllEncodings[] = {TextEncoding::Utf8, TextEncoding::Cp850,
                                                 TextEncoding::Cp1252, TextEncoding::Iso8859_15};

// The name kept in settings and given on command lines: "utf-8", "cp850",
// "cp1252", "iso-8859-15".
const char* encodingKey(TextEncoding encoding);
// The name a person reads: "UTF-8", "Code page 850", "Windows-1252",
// "ISO-8859-15".
const char* encodingLabel(TextEncoding encoding);
// A key or a common alias ("UTF8", "850", "windows-1252", "latin-9"), in
// any case; nullopt when unknown.
std::optional<TextEncoding> parseTextEncoding(std::string_view name);

// ---- characters ----

// True when every byte belongs to a well-formed UTF-8 sequence (no
// overlong forms, surrogates or code points above U+10FFFF).
bool isValidUtf8(std::string_view text);
// The length (1 to 4) of the well-formed UTF-8 sequence at `at`, or 0 when
// the byte there does not start one (or `at` is at the end).
size_t utf8SequenceLength(std::string_view text, size_t at);
// The UTF-8 bytes of one code point (U+FFFD for one that is not a
// character).
std::string encodeUtf8(char32_t ch);

// Character boundaries of a text in its encoding. A byte of a UTF-8 text
// that starts no well-formed sequence is a character of its own, so every
// text can be walked. `at` is clamped to the text.
size_t nextCharBoundary(std::string_view text, size_t at, TextEncoding encoding);
size_t prevCharBoundary(std::string_view text, size_t at, TextEncoding encoding);
// `at` itself when it is a boundary, else the start of the character it
// falls inside.
size_t charBoundaryAtOrBefore(std::string_view text, size_t at, TextEncoding encoding);
// The longest prefix of at most `maxBytes` bytes that does not end inside
// a character.
size_t fitPrefix(std::string_view text, size_t maxBytes, TextEncoding encoding);

// The code point of the character at `at` (its length in *length); a UTF-8
// byte that starts no sequence decodes as the legacy code page's character.
char32_t decodeChar(std::string_view text, size_t at, TextEncoding encoding, size_t* length);

// ---- conversions ----

// The text as UTF-8. Never fails: a UTF-8 text's stray bytes are taken as
// the legacy code page's characters, so nothing disappears on the way.
std::string toUtf8(std::string_view text, TextEncoding from);

// A character a conversion could not store.
struct Unstorable {
  size_t offset = 0;  // where it starts in the source
  char32_t ch = 0;    // the character
};

// UTF-8 into `to`. False when some character cannot be stored there (the
// first is in *bad, `out` is then unspecified); a stray byte of the source
// counts as its legacy code page character.
bool fromUtf8(std::string_view utf8, TextEncoding to, std::string& out, Unstorable* bad = nullptr);
// Every character of `utf8` that `to` cannot store, in order.
std::vector<Unstorable> unstorableChars(std::string_view utf8, TextEncoding to);
// Bytes of one encoding as another; false as fromUtf8, with the offset in
// the source.
bool convertText(std::string_view text, TextEncoding from, TextEncoding to, std::string& out,
                 Unstorable* bad = nullptr);
// Whether one code point can be stored in the encoding, and its bytes.
bool encodeChar(char32_t ch, TextEncoding to, std::string& out);

// A character as a message shows it: "€" (U+20AC); a control character
// or a space as its code alone.
std::string describeChar(char32_t ch);
// The 1-based line and column (in characters) of `offset` in a UTF-8 text.
struct LineColumn {
  size_t line = 1;
  size_t column = 1;
};
LineColumn lineColumnOf(std::string_view utf8, size_t offset);

// ---- line ends ----

// LF and a lone CR become CR LF; CR LF stays.
std::string crlfLineEnds(std::string_view text);
// CR LF and a lone CR become LF.
std::string lfLineEnds(std::string_view text);

// ---- files ----

// What a text file's bytes were found to be.
enum class FileTextKind : uint8_t {
  Utf8,     // valid UTF-8 (or plain ASCII), no byte order mark
  Utf8Bom,  // UTF-8 after its byte order mark
  Utf16Le,  // UTF-16 little-endian after its byte order mark
  Utf16Be,  // UTF-16 big-endian after its byte order mark
  Legacy,   // not valid UTF-8: taken as the legacy code page
};

struct FileText {
  std::string utf8;  // the text as UTF-8, without a byte order mark
  FileTextKind kind = FileTextKind::Utf8;
  bool damaged = false;  // a UTF-16 file with a broken pair or an odd byte
};

// A file's bytes as UTF-8: UTF-8 with or without a byte order mark,
// UTF-16 with one, anything else through `legacy`. Line ends are kept.
FileText decodeFileText(std::string_view bytes, TextEncoding legacy = kLegacyEncoding);

// ---- settings ----

// The text value of `key` in application `app` of the bytes of a profile
// file (the program's settings, pm_prf.h), for readers that have no
// profile handle; nullopt when it is not there or not a text.
std::optional<std::string> profileText(std::string_view file, std::string_view app, std::string_view key);

}  // namespace pm
