/*
 * Finds a needle in an editor's text in either direction and converts between byte offsets and
 * editor positions. Both searches use the needle's forward scan; the backward one repeats it over
 * the text cut off at the selection's end and keeps the last hit. The conversions share one rule:
 * a CR directly followed by LF is one position, while a lone CR or LF counts by itself.
 */
#include "engine/local_search.h"

#include <algorithm>

namespace {

// A CR that with the LF after it makes one line break.
bool endsLine(std::string_view text, size_t i) {
  return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
}

LocalFind notFound() { return {LocalFound::NotFound, -1}; }

}  // namespace

LocalFind findForward(std::string_view text, const SearchNeedle& needle, long from, unsigned fixedLen) {
  long len = static_cast<long>(needle.size());
  if (from < 0) from = 0;
  // With fixedLen 1000 and a needle of 3 bytes, 996 is the last start that fits.
  if (from > static_cast<long>(fixedLen) - 1 - len) return {LocalFound::BeyondEnd, -1};
  if (from >= static_cast<long>(text.size())) return notFound();
  long p = needle.find(text.data() + from, text.size() - static_cast<size_t>(from));
  return p < 0 ? notFound() : LocalFind{LocalFound::Found, from + p};
}

LocalFind findBackward(std::string_view text, const SearchNeedle& needle, long selStart, long selEnd) {
  long len = static_cast<long>(needle.size());
  long end = std::clamp<long>(selEnd, 0, static_cast<long>(text.size()));
  bool selectionIsOne = selEnd - selStart == len;
  long found = -1;
  for (long from = 0; from + len <= end;) {
    long p = needle.find(text.data() + from, static_cast<size_t>(end - from));
    if (p < 0) break;
    p += from;
    if (!(selectionIsOne && p == selStart)) found = p;
    // Moving on by one byte keeps overlapping hits: "aa" in "aaa" is found at 0 and at 1.
    from = p + 1;
  }
  return found < 0 ? notFound() : LocalFind{LocalFound::Found, found};
}

int chkRet(std::string_view text, std::vector<long>* eols) {
  eols->clear();
  for (size_t j = 0; j < text.size(); ++j)
    if (endsLine(text, j)) eols->push_back(static_cast<long>(j));
  return static_cast<int>(eols->size());
}

long editorPosition(std::string_view text, long offset) {
  std::vector<long> eols;
  chkRet(text, &eols);
  // A line end counts once its LF lies before the offset.
  auto before = std::lower_bound(eols.begin(), eols.end(), offset - 1);
  // In "a", CR, LF, "b", offset 3 gives position 2.
  return offset - static_cast<long>(before - eols.begin());
}

long textOffset(std::string_view text, long position) {
  size_t i = 0;
  for (long at = 0; at < position && i < text.size(); ++at) i += endsLine(text, i) ? 2 : 1;
  return static_cast<long>(i);
}
