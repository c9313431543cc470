/*
 * Checks the conversion between UTF-8 and the single-byte code pages, and the text helpers built
 * around it. The tests go from whole code pages and known characters to characters that cannot be
 * stored, UTF-8 validity and character boundaries, line ends, the decoding of file contents and
 * the parsing of encoding names. They share only the constant kMixed and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pm_text.h"

using pm::TextEncoding;

namespace {

// Holds characters of one to four bytes. The literal is split before "d" because a hex escape
// takes in every hex digit that follows it.
const std::string kMixed =
    "caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC \xC5\x81\xC3\xB3"
    "d\xC5\xBA "
    "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80";  // café – 5 € Łódź 東京 😀

TEST(TextEncoding, CodePagesRoundTripEveryByte) {
  for (TextEncoding encoding : pm::kAllEncodings) {
    // Single bytes from 0x80 up are not valid UTF-8, so the round trip cannot hold there.
    if (encoding == TextEncoding::Utf8) continue;
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = pm::toUtf8(all, encoding);
    ASSERT_TRUE(pm::isValidUtf8(utf8)) << pm::encodingKey(encoding);
    std::string back;
    ASSERT_TRUE(pm::fromUtf8(utf8, encoding, back)) << pm::encodingKey(encoding);
    EXPECT_EQ(back, all) << pm::encodingKey(encoding);
  }
}

// The round trip alone would also pass with two characters swapped in a table; these fixed pairs
// pin the real assignments, in both directions.
TEST(TextEncoding, KnownCharactersOfEachCodePage) {
  struct Case {
    TextEncoding encoding;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {TextEncoding::Cp850, "\x82", "\xC3\xA9"},           // é
      {TextEncoding::Cp850, "\x81", "\xC3\xBC"},           // ü
      {TextEncoding::Cp850, "\xE1", "\xC3\x9F"},           // ß
      {TextEncoding::Cp1252, "\x80", "\xE2\x82\xAC"},      // €
      {TextEncoding::Cp1252, "\x96", "\xE2\x80\x93"},      // –
      {TextEncoding::Cp1252, "\xE9", "\xC3\xA9"},          // é
      {TextEncoding::Iso8859_15, "\xA4", "\xE2\x82\xAC"},  // €
      {TextEncoding::Iso8859_15, "\xE9", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pm::toUtf8(c.bytes, c.encoding), c.utf8) << pm::encodingKey(c.encoding);
    std::string back;
    EXPECT_TRUE(pm::fromUtf8(c.utf8, c.encoding, back));
    EXPECT_EQ(back, c.bytes);
  }
}

TEST(TextEncoding, UnstorableCharactersAreNamedNotDropped) {
  std::string out;
  pm::Unstorable bad;
  EXPECT_FALSE(pm::fromUtf8("5 \xE2\x82\xAC", TextEncoding::Cp850, out, &bad));
  // The offset counts bytes of the UTF-8 input: "5" is at 0, the space at 1 and the euro sign at
  // 2.
  EXPECT_EQ(bad.offset, 2u);
  EXPECT_EQ(bad.ch, U'\u20AC');
  EXPECT_EQ(pm::describeChar(bad.ch), "\"\xE2\x82\xAC\" (U+20AC)");
  auto all = pm::unstorableChars(kMixed, TextEncoding::Cp850);
  ASSERT_FALSE(all.empty());
  // The é that comes earlier in kMixed exists in Cp850, so the dash is the first to be reported.
  EXPECT_EQ(all.front().ch, U'\u2013');
  EXPECT_TRUE(pm::unstorableChars(kMixed, TextEncoding::Utf8).empty());
  // A control character is described by its code alone, without the quoted character.
  EXPECT_EQ(pm::describeChar(U'\t'), "U+0009");
}

TEST(TextEncoding, Utf8ValidityAndBoundaries) {
  EXPECT_TRUE(pm::isValidUtf8(kMixed));
  EXPECT_TRUE(pm::isValidUtf8("plain ascii text longer than eight bytes"));
  // In order: a lead byte with nothing after it, an overlong "/", the surrogate U+D800, U+110000
  // just past the Unicode range, a continuation byte without a lead, and a byte that UTF-8 never
  // uses.
  const char* invalid[] = {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "caf\x82", "\xFF"};
  for (const char* text : invalid) EXPECT_FALSE(pm::isValidUtf8(text)) << text;

  // Walking forward and back stops only between characters.
  std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  // Ends of the five characters, which are 1, 2, 3, 4 and 1 bytes long.
  size_t forward[] = {1, 3, 6, 10, 11};
  size_t at = 0;
  for (size_t expected : forward) {
    at = pm::nextCharBoundary(text, at, TextEncoding::Utf8);
    EXPECT_EQ(at, expected);
  }
  // Starts from 11, where the forward walk ended, and expects 10, 6, 3, 1 and 0.
  for (size_t i = 5; i-- > 0;) {
    at = pm::prevCharBoundary(text, at, TextEncoding::Utf8);
    EXPECT_EQ(at, i == 0 ? 0u : forward[i - 1]);
  }
  // A limit never cuts a character.
  EXPECT_EQ(pm::fitPrefix(text, 2, TextEncoding::Utf8), 1u);
  // Byte 9 lies inside the emoji, which spans 6 to 9, so the prefix ends before it.
  EXPECT_EQ(pm::fitPrefix(text, 9, TextEncoding::Utf8), 6u);
  EXPECT_EQ(pm::fitPrefix(text, 10, TextEncoding::Utf8), 10u);
  // In a code page each byte is a character, so the limit is used in full.
  EXPECT_EQ(pm::fitPrefix(text, 2, TextEncoding::Cp850), 2u);
  // A stray byte is a character of its own and shows as the code page's.
  std::string stray = "x\x82y";
  EXPECT_EQ(pm::nextCharBoundary(stray, 1, TextEncoding::Utf8), 2u);
  // 0x82 is é in Cp850, whereas the valid bytes around it stay as they are.
  EXPECT_EQ(pm::toUtf8(stray, TextEncoding::Utf8), "x\xC3\xA9y");
  std::string lone = "\x80\x80";
  // Neither byte has a lead to belong to, so the position between them is a boundary.
  EXPECT_EQ(pm::charBoundaryAtOrBefore(lone, 1, TextEncoding::Utf8), 1u);
}

TEST(TextEncoding, LineEnds) {
  // "\n\r" is two line ends, not one pair, so an empty line appears before "e".
  EXPECT_EQ(pm::crlfLineEnds("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(pm::lfLineEnds("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(pm::lineColumnOf("ab\r\nc\xC3\xA9"
                             "d",
                             7)
                .line,
            2u);
  // Columns count characters from 1: offset 7 is the "d" after "c" and the two-byte é, hence 3 and
  // not 4.
  EXPECT_EQ(pm::lineColumnOf("ab\r\nc\xC3\xA9"
                             "d",
                             7)
                .column,
            3u);
}

TEST(TextEncoding, FilesAreDecodedByWhatTheyHold) {
  struct Case {
    std::string bytes;
    pm::FileTextKind kind;
    std::string utf8;
  } cases[] = {
      {"caf\xC3\xA9", pm::FileTextKind::Utf8, "caf\xC3\xA9"},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       pm::FileTextKind::Utf8Bom, "caf\xC3\xA9"},
      {std::string("\xFF\xFE"
                   "c\0\xE9\0\xAC\x20=\xD8\0\xDE",
                   12),
       pm::FileTextKind::Utf16Le, "c\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {std::string("\xFE\xFF\0c\0\xE9", 6), pm::FileTextKind::Utf16Be, "c\xC3\xA9"},
      {"caf\x82", pm::FileTextKind::Legacy, "caf\xC3\xA9"},
  };
  // A byte order mark decides first; without one, valid UTF-8 is taken as such and the rest as
  // legacy text. The UTF-16 cases pass an explicit length because their zero bytes would otherwise
  // end the string, and the little-endian one includes a surrogate pair.
  for (const Case& c : cases) {
    pm::FileText text = pm::decodeFileText(c.bytes);
    EXPECT_EQ(text.kind, c.kind);
    EXPECT_EQ(text.utf8, c.utf8);
    EXPECT_FALSE(text.damaged);
  }
  // The second argument sets the code page for legacy bytes; the "caf\x82" case above shows that
  // Cp850 is used without it.
  EXPECT_EQ(pm::decodeFileText("caf\xE9", TextEncoding::Cp1252).utf8, "caf\xC3\xA9");
  // Five bytes leave "b" as half a UTF-16 unit after the mark and "a", which must be flagged.
  EXPECT_TRUE(pm::decodeFileText(std::string("\xFF\xFE"
                                             "a\0b",
                                             5))
                  .damaged);
}

TEST(TextEncoding, NamesParse) {
  for (TextEncoding encoding : pm::kAllEncodings) {
    EXPECT_EQ(pm::parseTextEncoding(pm::encodingKey(encoding)), encoding);
  }
  // Other spellings than the key are accepted too, while an unknown name gives no value instead of
  // a default.
  EXPECT_EQ(pm::parseTextEncoding("UTF8"), TextEncoding::Utf8);
  EXPECT_EQ(pm::parseTextEncoding("Windows-1252"), TextEncoding::Cp1252);
  EXPECT_FALSE(pm::parseTextEncoding("ebcdic").has_value());
}

}  // namespace
