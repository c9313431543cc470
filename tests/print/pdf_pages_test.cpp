// A job's bytes as lines and pages, and those pages as a PDF that
// pdftotext reads back: every character, in order, a sheet per page.
#include "platform/print/pdf_pages.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/print/job_pages.h"
#include "tests/platform/sys_test_support.h"

namespace {

using pm::print::JobPage;
using pm::print::jobPages;

TEST(JobPages, LineEndsAndFormFeedsAsALinePrinterTakesThem) {
  struct Case {
    std::string bytes;
    std::vector<JobPage> pages;
  };
  const std::vector<Case> cases = {
      // What the record windows print: CR LF kept from the editor.
      {"\rRecord Name : A\r\n\n\rone\r\ntwo\n\f", {{"Record Name : A", "", "one", "two"}}},
      // What a stored record prints: CR CR LF.
      {"\rRecord Name : A\r\r\n\r\n\rone\r\r\ntwo\r\n\f", {{"Record Name : A", "", "one", "two"}}},
      // A form feed inside a line ends it; two in a row leave an empty page.
      {"a\fb\f\fc\n\f", {{"a"}, {"b"}, {}, {"c"}}},
      // A CR inside a line never prints over it.
      {"abc\rxyz", {{"abc", "xyz"}}},
      {"no line end", {{"no line end"}}},
      {"\n\n", {{"", ""}}},
      {"", {}},
      {"\f", {{}}},
      // Tabs stay; other control characters print as their pictures.
      {"a\tb\x01\x1b\x7f", {{"a\tb\u2401\u241b\u2421"}}},
      // UTF-8 stays; a byte that is not UTF-8 is code page 850's character.
      {"caf\xc3\xa9 \xe2\x80\x93 5 \xe2\x82\xac", {{"café – 5 €"}}},
      {"caf\x82 \x9c", {{"café £"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(jobPages(c.bytes), c.pages) << c.bytes;
}

// The output of a command line (of our own making), or nullopt when its
// program is not installed.
std::optional<std::string> output(const std::string& line) {
  FILE* pipe = popen((line + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
  return out;
}

std::optional<std::string> pdfText(const std::string& file) {
  return output("pdftotext -layout '" + file + "' -");
}
std::string pdfInfo(const std::string& file) { return output("pdfinfo '" + file + "'").value_or(""); }

class PdfPages : public ::testing::Test {
 protected:
  // The PDF of the pages on the sheet, written to a file.
  std::string make(const std::vector<JobPage>& pages,
                   const pm::print::PageSetup& sheet = pm::print::sheetOf(210, 297)) {
    std::string pdf;
    std::string error;
    EXPECT_TRUE(pm::print::makePdf(pages, sheet, "Quillet", &pdf, &error)) << error;
    std::string path = dir / ("job" + std::to_string(++count) + ".pdf");
    test::writeFile(path, pdf);
    return path;
  }
  std::string text(const std::string& file) {
    std::optional<std::string> out = pdfText(file);
    if (!out) ADD_FAILURE() << "pdftotext did not run";
    return out.value_or("");
  }
  void SetUp() override {
    if (!output("pdftotext -v")) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  }

  test::TempDir dir;
  int count = 0;
};

TEST_F(PdfPages, EveryCharacterReadsBackInOrderWithASheetPerPage) {
  std::string file = make(
      {{"Record Name : Prices", "", "café – 5 €", "Łódź, naïve, Ærø"}, {"second page"}, {}, {"fourth page"}});
  // pdftotext ends each sheet with a form feed.
  EXPECT_EQ(text(file),
            "Record Name : Prices\n\ncafé – 5 €\nŁódź, naïve, Ærø\n\f"
            "second page\n\f\ffourth page\n\f");
  std::string info = pdfInfo(file);
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Quillet"), std::string::npos) << info;
}

TEST_F(PdfPages, LongLinesWrapAndLongPagesGoOnToTheNextSheetOfTheirSize) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(1000 + i) + " ";
  std::string unbroken(200, 'x');
  JobPage page = {words, unbroken};
  for (int i = 0; i < 100; ++i) page.push_back("line " + std::to_string(i));
  std::string file = make({page}, pm::print::sheetOf(215.9, 279.4));

  std::string out = text(file);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  // 40 words of 9 characters in lines of at most 82 (Letter between the
  // margins), cut between words; then 200 x in 3 lines.
  std::string joined;
  size_t wordLines = 0;
  for (; wordLines < lines.size() && lines[wordLines].rfind("word", 0) == 0; ++wordLines) {
    EXPECT_LE(lines[wordLines].size(), 82u) << lines[wordLines];
    joined += lines[wordLines] + " ";
  }
  EXPECT_EQ(wordLines, 5u) << out;
  EXPECT_NE(joined.find(words.substr(0, words.size() - 1)), std::string::npos) << joined;
  std::string xs;
  for (size_t i = wordLines; i < lines.size() && lines[i].rfind("x", 0) == 0; ++i) xs += lines[i];
  EXPECT_EQ(xs, unbroken);
  // Every numbered line once, in order, over two sheets.
  size_t at = 0;
  for (int i = 0; i < 100; ++i) {
    at = out.find("line " + std::to_string(i) + "\n", at);
    ASSERT_NE(at, std::string::npos) << i;
  }
  std::string info = pdfInfo(file);
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
}

TEST_F(PdfPages, CharactersTheMonospacedFontLacksComeFromAnotherFont) {
  // DejaVu Sans Mono has no "ế" (DejaVu Sans has); CJK prints only where
  // some font has it.
  std::string file = make({{"Tiếng Việt, 中文"}});
  std::string out = text(file);
  EXPECT_NE(out.find("Tiếng Việt"), std::string::npos) << out;
  if (!output("fc-list ':charset=4e2d' family").value_or("").empty()) {
    EXPECT_NE(out.find("中文"), std::string::npos) << out;
  }
}

TEST(PdfSheets, TheLocalesPaperAndMarginsWiderThanThePrintersOwn) {
  pm::print::PageSetup a4 = pm::print::sheetOf(210, 297, 3, 25, 0, 0);
  EXPECT_NEAR(a4.width, 595.28, 0.01);
  EXPECT_NEAR(a4.left, 56.69, 0.01);   // 20 mm
  EXPECT_NEAR(a4.right, 70.87, 0.01);  // the printer's 25 mm
  std::string pdf;
  std::string error;
  EXPECT_FALSE(pm::print::makePdf({{"x"}}, pm::print::sheetOf(50, 50), "Quillet", &pdf, &error));
  EXPECT_EQ(error, "the sheet is too small for its margins");
  {
    test::ScopedEnv all("LC_ALL", std::nullopt);
    test::ScopedEnv paper("LC_PAPER", "C");
    EXPECT_NEAR(pm::print::localeSheet().height, 841.89, 0.01);
  }
}

}  // namespace
