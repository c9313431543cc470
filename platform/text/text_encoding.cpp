/*
 * Converts text between UTF-8 and three single-byte code pages by way of Unicode code points, and
 * recognises the encoding of a file's bytes. The code page tables are filled from iconv on first
 * use and only read afterwards. Stepping, decoding and validating all rest on one strict test of a
 * UTF-8 sequence, so they agree on where a character starts and ends. A byte that fails the test
 * counts as one character and is read through the legacy code page, which lets every loop advance
 * over damaged input.
 */
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/pm_text.h"

namespace pm {

namespace {

struct EncodingInfo {
  TextEncoding encoding;
  const char* key;
  const char* label;
  const char* charset;  // iconv's name
};

constexpr EncodingInfo kInfo[] = {
    {TextEncoding::Utf8, "utf-8", "UTF-8", "UTF-8"},
    {TextEncoding::Cp850, "cp850", "Code page 850", "IBM850"},
    {TextEncoding::Cp1252, "cp1252", "Windows-1252", "CP1252"},
    {TextEncoding::Iso8859_15, "iso-8859-15", "ISO-8859-15", "ISO-8859-15"},
};

// An encoding that is not in the table gets the first entry, UTF-8.
const EncodingInfo& infoOf(TextEncoding encoding) {
  for (const EncodingInfo& info : kInfo) {
    if (info.encoding == encoding) return info;
  }
  return kInfo[0];
}

// One single-byte code page: the character of every byte and the byte of
// every character, read from iconv once. A byte the code page leaves
// undefined stands for the C1 control of the same value, so every byte
// comes back as it went.
class CodePage {
 public:
  // The table starts as the identity, and iconv only overwrites the upper half. Bytes it refuses
  // keep their own value, and if the converter cannot be opened at all, every byte does.
  explicit CodePage(const char* charset) {
    for (int b = 0; b < 256; ++b) toUnicode_[b] = static_cast<char32_t>(b);
    iconv_t cd = iconv_open("UTF-32LE", charset);
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      for (int b = 0x80; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        // Resets the converter, so that a refused byte leaves no state behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Exactly four bytes out means exactly one character.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
            sizeof out - outLeft == 4) {
          // Puts the little-endian bytes together by hand, whatever the host's byte order: AC 20
          // 00 00 gives 0x20AC. The top byte is widened first so that the shift stays unsigned.
          toUnicode_[b] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                                static_cast<uint32_t>(out[3]) << 24);
        }
      }
      iconv_close(cd);
    }
    for (int b = 0x80; b < 256; ++b) {
      fromUnicode_.emplace_back(toUnicode_[b], static_cast<unsigned char>(b));
    }
    // encode searches this list by halves, so it must be in order.
    std::sort(fromUnicode_.begin(), fromUnicode_.end());
  }

  char32_t decode(unsigned char byte) const { return toUnicode_[byte]; }

  // The byte of `ch`, or -1 when the code page has none.
  int encode(char32_t ch) const {
    if (ch < 0x80) return static_cast<int>(ch);
    // Pairs compare by character first, and 0 is the lowest byte, so the search lands on the first
    // entry for ch if there is one.
    auto it =
        std::lower_bound(fromUnicode_.begin(), fromUnicode_.end(), std::pair<char32_t, unsigned char>(ch, 0));
    if (it == fromUnicode_.end() || it->first != ch) return -1;
    return it->second;
  }

 private:
  std::array<char32_t, 256> toUnicode_{};
  std::vector<std::pair<char32_t, unsigned char>> fromUnicode_;
};

// The first call builds all three tables, whichever is asked for, and static initialisation keeps
// that sound across threads. UTF-8 has no table and would fall to cp850, so callers replace it
// before they decode.
const CodePage& codePage(TextEncoding encoding) {
  static const CodePage cp850(infoOf(TextEncoding::Cp850).charset);
  static const CodePage cp1252(infoOf(TextEncoding::Cp1252).charset);
  static const CodePage iso885915(infoOf(TextEncoding::Iso8859_15).charset);
  switch (encoding) {
    case TextEncoding::Cp1252:
      return cp1252;
    case TextEncoding::Iso8859_15:
      return iso885915;
    default:
      return cp850;
  }
}

unsigned char byteAt(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }

// The code point of the well-formed sequence of `length` bytes at `at`.
char32_t decodeSequence(std::string_view text, size_t at, size_t length) {
  unsigned char lead = byteAt(text, at);
  if (length == 1) return lead;
  // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. For E2 82
  // AC this gives 2, then 0x82, then 0x20AC.
  char32_t ch = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) ch = ch << 6 | (byteAt(text, at + i) & 0x3F);
  return ch;
}

// Surrogates and values past U+10FFFF have no UTF-8 form and are written as U+FFFD.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ch >> 18);
    out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

bool lowerEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const char* encodingKey(TextEncoding encoding) { return infoOf(encoding).key; }
const char* encodingLabel(TextEncoding encoding) { return infoOf(encoding).label; }

// The whole name must match an alias, in either case; surrounding spaces are not removed.
std::optional<TextEncoding> parseTextEncoding(std::string_view name) {
  struct Alias {
    const char* name;
    TextEncoding encoding;
  };
  static constexpr Alias kAliases[] = {
      {"utf-8", TextEncoding::Utf8},
      {"utf8", TextEncoding::Utf8},
      {"cp850", TextEncoding::Cp850},
      {"850", TextEncoding::Cp850},
      {"ibm850", TextEncoding::Cp850},
      {"cp-850", TextEncoding::Cp850},
      {"cp1252", TextEncoding::Cp1252},
      {"windows-1252", TextEncoding::Cp1252},
      {"1252", TextEncoding::Cp1252},
      {"cp-1252", TextEncoding::Cp1252},
      {"iso-8859-15", TextEncoding::Iso8859_15},
      {"iso8859-15", TextEncoding::Iso8859_15},
      {"latin-9", TextEncoding::Iso8859_15},
      {"latin9", TextEncoding::Iso8859_15},
  };
  for (const Alias& alias : kAliases) {
    if (lowerEquals(name, alias.name)) return alias.encoding;
  }
  return std::nullopt;
}

// Returns 0 both at the end of the text and for a malformed sequence, so callers that loop must
// handle 0 themselves or they would stand still.
size_t utf8SequenceLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  unsigned char lead = byteAt(text, at);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // A smaller second byte would encode a character below U+10000, which has a shorter form.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed too.
  if (at + length > text.size()) return 0;
  unsigned char second = byteAt(text, at + 1);
  if (second < low || second > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byteAt(text, at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool isValidUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    // Runs of ASCII go 32 bytes at a time, then eight.
    while (at + 32 <= text.size()) {
      uint64_t words[4];
      // Copied rather than read in place, since the text may start at any address. The mask tests
      // the top bit of every byte, so byte order plays no part.
      std::copy_n(text.data() + at, 32, reinterpret_cast<char*>(words));
      if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) break;
      at += 32;
    }
    while (at + 8 <= text.size()) {
      uint64_t word;
      std::copy_n(text.data() + at, 8, reinterpret_cast<char*>(&word));
      if (word & 0x8080808080808080ull) break;
      at += 8;
    }
    if (at >= text.size()) break;
    // The block that stopped the fast loops may still begin with ASCII, so one character is taken
    // here before they are tried again.
    size_t length = utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string encodeUtf8(char32_t ch) {
  std::string out;
  appendUtf8(out, ch);
  return out;
}

// A malformed byte counts as one character, as in decodeChar, so the result is past `at` unless
// the text has ended.
size_t nextCharBoundary(std::string_view text, size_t at, TextEncoding encoding) {
  if (at >= text.size()) return text.size();
  if (encoding != TextEncoding::Utf8) return at + 1;
  size_t length = utf8SequenceLength(text, at);
  return at + (length ? length : 1);
}

size_t charBoundaryAtOrBefore(std::string_view text, size_t at, TextEncoding encoding) {
  if (at >= text.size()) return text.size();
  if (encoding != TextEncoding::Utf8 || (byteAt(text, at) & 0xC0) != 0x80) return at;
  // A continuation byte: the sequence it belongs to starts at most three
  // bytes before it, and must reach over it.
  for (size_t back = 1; back <= 3 && back <= at; ++back) {
    size_t start = at - back;
    if ((byteAt(text, start) & 0xC0) == 0x80) continue;
    size_t length = utf8SequenceLength(text, start);
    // With "a" and E2 82 AC, position 3 goes back over 82 to the lead at 1; its length 3 is more
    // than the 2 steps taken, so 1 is the answer. A lead that does not reach this far leaves the
    // byte a character of its own.
    return length > back ? start : at;
  }
  return at;
}

size_t prevCharBoundary(std::string_view text, size_t at, TextEncoding encoding) {
  if (at > text.size()) at = text.size();
  if (at == 0) return 0;
  return charBoundaryAtOrBefore(text, at - 1, encoding);
}

// Gives the longest prefix of at most maxBytes that splits no character: for E2 82 AC and a limit
// of 2 it is 0.
size_t fitPrefix(std::string_view text, size_t maxBytes, TextEncoding encoding) {
  if (maxBytes >= text.size()) return text.size();
  return charBoundaryAtOrBefore(text, maxBytes, encoding);
}

char32_t decodeChar(std::string_view text, size_t at, TextEncoding encoding, size_t* length) {
  if (at >= text.size()) {
    if (length) *length = 0;
    return 0;
  }
  if (encoding == TextEncoding::Utf8) {
    size_t n = utf8SequenceLength(text, at);
    if (n) {
      if (length) *length = n;
      return decodeSequence(text, at, n);
    }
    // From here the bad byte is treated as a character of the legacy code page, with length 1.
    encoding = kLegacyEncoding;
  }
  if (length) *length = 1;
  return codePage(encoding).decode(byteAt(text, at));
}

std::string toUtf8(std::string_view text, TextEncoding from) {
  std::string out;
  // Room for some growth, as a byte from 0x80 may need two or three in UTF-8; the string still
  // grows if this is too little.
  out.reserve(text.size() + text.size() / 8);
  size_t at = 0;
  while (at < text.size()) {
    unsigned char byte = byteAt(text, at);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (from == TextEncoding::Utf8) {
      size_t n = utf8SequenceLength(text, at);
      if (n) {
        out.append(text.substr(at, n));
        at += n;
        continue;
      }
    }
    // Reached by bytes of a single-byte page and by malformed bytes in UTF-8, so the output is
    // valid UTF-8 in both cases.
    appendUtf8(out, codePage(from == TextEncoding::Utf8 ? kLegacyEncoding : from).decode(byte));
    ++at;
  }
  return out;
}

// Appends to `out`, and leaves it as it was when the character cannot be stored.
bool encodeChar(char32_t ch, TextEncoding to, std::string& out) {
  if (to == TextEncoding::Utf8) {
    // Refused here, because appendUtf8 would quietly write U+FFFD instead.
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
    appendUtf8(out, ch);
    return true;
  }
  int byte = codePage(to).encode(ch);
  if (byte < 0) return false;
  out += static_cast<char>(byte);
  return true;
}

// Stops at the first character the target lacks: `out` then holds what came before it, and `bad`
// its byte offset in the source. `text` must not be a view of `out`, which is cleared first.
bool convertText(std::string_view text, TextEncoding from, TextEncoding to, std::string& out,
                 Unstorable* bad) {
  out.clear();
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    unsigned char byte = byteAt(text, at);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    size_t length = 1;
    char32_t ch = decodeChar(text, at, from, &length);
    if (!encodeChar(ch, to, out)) {
      if (bad) *bad = Unstorable{at, ch};
      return false;
    }
    at += length;
  }
  return true;
}

// Sound UTF-8 is copied as it is. Damaged input takes the long way even to UTF-8, so that its
// stray bytes become proper characters.
bool fromUtf8(std::string_view utf8, TextEncoding to, std::string& out, Unstorable* bad) {
  if (to == TextEncoding::Utf8 && isValidUtf8(utf8)) {
    out.assign(utf8);
    return true;
  }
  return convertText(utf8, TextEncoding::Utf8, to, out, bad);
}

// Unlike convertText this goes on after a failure and collects each occurrence, repeats included,
// with offsets into the UTF-8 text.
std::vector<Unstorable> unstorableChars(std::string_view utf8, TextEncoding to) {
  std::vector<Unstorable> found;
  std::string scratch;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t length = 1;
    char32_t ch = decodeChar(utf8, at, TextEncoding::Utf8, &length);
    scratch.clear();
    if (ch >= 0x80 && !encodeChar(ch, to, scratch)) found.push_back(Unstorable{at, ch});
    at += length;
  }
  return found;
}

std::string describeChar(char32_t ch) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  // Characters that would be invisible or have no UTF-8 form are given by code alone: a line feed
  // is U+000A, while the euro sign is shown in quotes with (U+20AC) after it.
  if (ch <= 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    return code;
  }
  return "\"" + encodeUtf8(ch) + "\" (" + code + ")";
}

// Columns count characters, not bytes, and a tab is one column. An offset inside a character is
// placed after it.
LineColumn lineColumnOf(std::string_view utf8, size_t offset) {
  LineColumn where;
  size_t at = 0;
  offset = std::min(offset, utf8.size());
  while (at < offset) {
    char c = utf8[at];
    if (c == '\r' || c == '\n') {
      ++where.line;
      where.column = 1;
      // CR LF is one line end. In "ab\r\nc" both offset 3 and offset 4 are therefore column 1 of
      // the second line.
      at += (c == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n') ? 2 : 1;
      continue;
    }
    ++where.column;
    at = nextCharBoundary(utf8, at, TextEncoding::Utf8);
  }
  return where;
}

std::string crlfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      // Skips the LF of a pair already written, so text with CR LF ends comes through unchanged.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string lfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A lone CR and a CR LF each become one LF; an LF by itself takes the branch for ordinary
    // characters.
    if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

FileText decodeUtf16(std::string_view bytes, bool bigEndian, FileTextKind kind) {
  FileText result;
  result.kind = kind;
  result.utf8.reserve(bytes.size());
  auto unitAt = [&](size_t i) -> char32_t {
    // Reads two bytes, so the caller must have checked that i + 1 is inside the text.
    unsigned a = byteAt(bytes, i), b = byteAt(bytes, i + 1);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        appendUtf8(result.utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A half without its partner becomes U+FFFD. Only that unit is used up; the one after it is
    // decoded in its own right.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      result.damaged = true;
      unit = 0xFFFD;
    }
    appendUtf8(result.utf8, unit);
  }
  // An odd byte at the end is dropped, but it is reported as damage.
  if (i < bytes.size()) result.damaged = true;
  return result;
}

}  // namespace

// The byte order marks are tried first, since they settle the question; without one, bytes that
// form valid UTF-8 are taken as such, which includes empty and pure ASCII files, and the rest as
// legacy.
FileText decodeFileText(std::string_view bytes, TextEncoding legacy) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    FileText result;
    result.kind = FileTextKind::Utf8Bom;
    result.utf8 = toUtf8(bytes.substr(3), TextEncoding::Utf8);
    // toUtf8 has already replaced malformed bytes, so the damage can only be seen in the original
    // bytes.
    result.damaged = !isValidUtf8(bytes.substr(3));
    return result;
  }
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
    return decodeUtf16(bytes.substr(2), false, FileTextKind::Utf16Le);
  }
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
    return decodeUtf16(bytes.substr(2), true, FileTextKind::Utf16Be);
  }
  FileText result;
  if (isValidUtf8(bytes)) {
    result.kind = FileTextKind::Utf8;
    result.utf8.assign(bytes);
  } else {
    result.kind = FileTextKind::Legacy;
    // UTF-8 has just been ruled out, so as a legacy choice it gives way to the default code page.
    result.utf8 = toUtf8(bytes, legacy == TextEncoding::Utf8 ? kLegacyEncoding : legacy);
  }
  return result;
}

}  // namespace pm
