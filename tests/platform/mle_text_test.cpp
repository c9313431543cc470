#include "platform/controls/mle_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pm::detail::exportChars;
using pm::detail::importBytes;
using pm::detail::MleText;
using pm::detail::TextFormat;

TEST(MleTextTest, ImportTurnsEveryLineEndIntoOneBreak) {
  struct Case {
    std::string bytes;
    TextFormat format;
    std::string chars;
    bool endsWithCr;
  };
  const std::vector<Case> cases = {
      {"a\r\nb", TextFormat::CfText, "a\nb", false},
      {"a\nb", TextFormat::CfText, "a\nb", false},
      {"a\rb", TextFormat::CfText, "a\nb", false},
      {"a\r\r\nb\n\r", TextFormat::CfText, "a\n\nb\n\n", true},
      {"a\r", TextFormat::CfText, "a\n", true},
      {"a\r\nb", TextFormat::WinFmt, "a\nb", false},
      {"a\r\nb", TextFormat::NoTrans, "a\r\nb", false},
      {"a\rb", TextFormat::NoTrans, "a\rb", false},
      {std::string("ab\0cd", 5), TextFormat::CfText, "ab", false},
      {std::string("a\r\0", 3), TextFormat::CfText, "a\n", false},  // the data ended
      {"", TextFormat::CfText, "", false},
  };
  for (const Case& c : cases) {
    bool endsWithCr = !c.endsWithCr;
    EXPECT_EQ(importBytes(c.bytes, c.format, &endsWithCr), c.chars) << c.bytes;
    EXPECT_EQ(endsWithCr, c.endsWithCr) << c.bytes;
  }
  EXPECT_EQ(exportChars("a\nb\n", TextFormat::CfText), "a\r\nb\r\n");
  EXPECT_EQ(exportChars("a\nb\n", TextFormat::WinFmt), "a\r\nb\r\n");
  EXPECT_EQ(exportChars("a\nb\n", TextFormat::NoTrans), "a\nb\n");
}

TEST(MleTextTest, PositionsCountABreakAsOneAndCfTextAsTwo) {
  MleText text("ab\ncd\n\nef");
  EXPECT_EQ(text.length(), 9);
  EXPECT_EQ(text.cfTextLength(), 12);
  EXPECT_EQ(text.lineCount(), 4);
  // line of each position: a b \n | c d \n | \n | e f (end)
  const std::vector<LONG> lines = {0, 0, 0, 1, 1, 1, 2, 3, 3, 3};
  for (LONG pos = 0; pos < static_cast<LONG>(lines.size()); ++pos)
    EXPECT_EQ(text.lineFromChar(pos), lines[pos]) << pos;
  EXPECT_EQ(text.lineFromChar(100), 3);
  EXPECT_EQ(text.lineFromChar(-5), 0);
  const std::vector<LONG> starts = {0, 3, 6, 7};
  const std::vector<LONG> lengths = {2, 2, 0, 2};
  for (LONG line = 0; line < 4; ++line) {
    EXPECT_EQ(text.charFromLine(line), starts[line]);
    EXPECT_EQ(text.lineLength(line), lengths[line]);
  }
  EXPECT_EQ(text.charFromLine(4), -1);
  EXPECT_EQ(text.charFromLine(-1), -1);

  EXPECT_EQ(text.formatLength(0, -1, TextFormat::CfText), 12);
  EXPECT_EQ(text.formatLength(0, -1, TextFormat::WinFmt), 12);
  EXPECT_EQ(text.formatLength(0, -1, TextFormat::NoTrans), 9);
  EXPECT_EQ(text.formatLength(2, 1, TextFormat::CfText), 2);    // the break alone
  EXPECT_EQ(text.formatLength(1, 6, TextFormat::CfText), 9);    // b \n c d \n \n
  EXPECT_EQ(text.formatLength(3, 2, TextFormat::CfText), 2);    // no break
  EXPECT_EQ(text.formatLength(7, 100, TextFormat::CfText), 2);  // clamped
  EXPECT_EQ(text.formatLength(9, -1, TextFormat::CfText), 0);

  MleText empty;
  EXPECT_EQ(empty.lineCount(), 1);
  EXPECT_EQ(empty.lineFromChar(0), 0);
  EXPECT_EQ(empty.charFromLine(0), 0);
  EXPECT_EQ(empty.cfTextLength(), 0);
}

// The break index must follow every edit; compare with a fresh build.
TEST(MleTextTest, EditsKeepTheLineIndexRight) {
  MleText text("one\ntwo\nthree");
  std::string shadow = text.chars();
  struct Step {
    LONG pos;
    LONG count;
    std::string chars;
  };
  const std::vector<Step> steps = {
      {4, 0, "x\ny\n"}, {0, 0, "\n"}, {3, 5, ""},   {100, 0, "\n\nend"},
      {2, 3, "A\nB"},   {0, -1, ""},  {0, 0, "\n"}, {1, 0, "z"},
  };
  for (const Step& s : steps) {
    text.replace(s.pos, s.count, s.chars);
    LONG at = std::min<LONG>(s.pos, static_cast<LONG>(shadow.size()));
    size_t n = s.count < 0 ? std::string::npos : static_cast<size_t>(s.count);
    shadow.replace(static_cast<size_t>(at), n, s.chars);
    ASSERT_EQ(text.chars(), shadow);
    MleText fresh(shadow);
    ASSERT_EQ(text.lineCount(), fresh.lineCount());
    for (LONG line = 0; line < fresh.lineCount(); ++line)
      ASSERT_EQ(text.charFromLine(line), fresh.charFromLine(line)) << shadow;
    for (LONG pos = 0; pos <= fresh.length(); ++pos)
      ASSERT_EQ(text.lineFromChar(pos), fresh.lineFromChar(pos)) << shadow;
    ASSERT_EQ(text.cfTextLength(), fresh.cfTextLength());
  }
}

TEST(MleTextTest, ExportNeverSplitsCrLf) {
  MleText text("ab\ncd");
  char out[16];
  struct Case {
    LONG pos;
    size_t room;
    std::string bytes;
    LONG chars;
  };
  const std::vector<Case> cases = {
      {0, 16, "ab\r\ncd", 5}, {0, 2, "ab", 2}, {0, 3, "ab", 2},  // stops before CR LF
      {0, 4, "ab\r\n", 3},    {2, 1, "", 0},   {2, 2, "\r\n", 1}, {5, 16, "", 0}, {0, 0, "", 0},
  };
  for (const Case& c : cases) {
    MleText::Exported done = text.exportTo(c.pos, out, c.room, TextFormat::CfText);
    EXPECT_EQ(std::string(out, done.bytes), c.bytes) << c.pos << "/" << c.room;
    EXPECT_EQ(done.chars, c.chars) << c.pos << "/" << c.room;
  }
  MleText::Exported lf = text.exportTo(0, out, 3, TextFormat::NoTrans);
  EXPECT_EQ(std::string(out, lf.bytes), "ab\n");
  EXPECT_EQ(lf.chars, 3);
  MleText::Exported win = text.exportTo(0, out, 4, TextFormat::WinFmt);
  EXPECT_EQ(std::string(out, win.bytes), "ab\r\n");
  EXPECT_EQ(win.chars, 3);
}

// A chunked export in small pieces gives back the whole CF_TEXT form, with
// every chunk boundary falling outside a CR LF pair.
TEST(MleTextTest, ChunkedExportReassemblesTheText) {
  std::string chars;
  for (int i = 0; i < 3000; ++i) chars += (i % 7 == 0) ? '\n' : static_cast<char>('a' + i % 26);
  MleText text(chars);
  const std::string whole = exportChars(chars, TextFormat::CfText);
  for (size_t room : {size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{65535}}) {
    std::string result;
    std::vector<char> buffer(room);
    LONG pos = 0;
    while (pos < text.length()) {
      MleText::Exported done = text.exportTo(pos, buffer.data(), room, TextFormat::CfText);
      ASSERT_GT(done.bytes, 0u);
      ASSERT_NE(buffer[done.bytes - 1], '\r') << "a chunk ends inside CR LF";
      result.append(buffer.data(), done.bytes);
      pos += done.chars;
    }
    EXPECT_EQ(result, whole) << room;
  }
}

}  // namespace
