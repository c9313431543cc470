/*
 * Splits a job's text into pages in one pass: characters gather in a line, ended lines in a page,
 * ended pages in the result.
 */
#include "platform/print/job_pages.h"

#include "platform/pm_text.h"

namespace pm::print {

namespace {

// The visible form of a control character: U+2400 + c, U+2421 for DEL.
std::string controlPicture(unsigned char c) {
  return encodeUtf8(c == 0x7F ? char32_t{0x2421} : char32_t{0x2400} + c);
}

}  // namespace

std::vector<JobPage> jobPages(std::string_view bytes) {
  const std::string text = toUtf8(bytes, TextEncoding::Utf8);
  std::vector<JobPage> pages;
  JobPage page;
  std::string line;
  bool pageOpen = false;  // something (a line or a form feed) is on `page`
  auto endLine = [&] {
    page.push_back(std::move(line));
    // A moved-from string holds an unspecified value, so it is cleared before reuse.
    line.clear();
    pageOpen = true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n':
        endLine();
        break;
      case '\r': {
        // A CR before LF or another CR leaves the ending to what follows: "ab\r\r\n" gives one
        // line, "ab\rcd" two.
        bool pairs = i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r');
        if (!line.empty() && !pairs) endLine();
        break;
      }
      case '\f':
        if (!line.empty()) endLine();
        pages.push_back(std::move(page));
        page.clear();
        pageOpen = false;
        break;
      case '\t':
        line += '\t';
        break;
      default:
        // Bytes of multibyte UTF-8 characters are 0x80 or above, so they pass unchanged.
        if (c < 0x20 || c == 0x7F)
          line += controlPicture(c);
        else
          line += static_cast<char>(c);
    }
  }
  if (!line.empty()) endLine();
  // After a closing form feed nothing is open: "a\f" gives one page.
  if (pageOpen) pages.push_back(std::move(page));
  return pages;
}

}  // namespace pm::print
