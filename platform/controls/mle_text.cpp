// The multi-line editor's text model.
#include "platform/controls/mle_text.h"

#include <algorithm>
#include <cstdint>

namespace pm::detail {

namespace {

// CfText and WinFmt write a line break as CR LF; NoTrans as LF.
bool pairsBreaks(TextFormat format) { return format != TextFormat::NoTrans; }

}  // namespace

std::string importBytes(std::string_view bytes, TextFormat format, bool* endsWithCr) {
  std::string out;
  out.reserve(bytes.size());
  bool lastWasCr = false;
  size_t i = 0;
  for (; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\0') break;
    lastWasCr = false;
    if (c == '\r' && format != TextFormat::NoTrans) {
      out += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
      else
        lastWasCr = true;
      continue;
    }
    out += c;
  }
  if (endsWithCr) *endsWithCr = lastWasCr && i == bytes.size();
  return out;
}

std::string exportChars(std::string_view chars, TextFormat format) {
  if (!pairsBreaks(format)) return std::string(chars);
  std::string out;
  out.reserve(chars.size() + static_cast<size_t>(std::count(chars.begin(), chars.end(), '\n')));
  for (char c : chars) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

MleText::MleText(std::string chars) : chars_(std::move(chars)) { rebuildBreaks(); }

LONG MleText::clamp(LONG pos) const { return std::clamp<LONG>(pos, 0, length()); }

size_t MleText::firstBreakFrom(LONG pos) const {
  return static_cast<size_t>(std::lower_bound(breaks_.begin(), breaks_.end(), pos) - breaks_.begin());
}

void MleText::rebuildBreaks() {
  breaks_.clear();
  for (size_t i = 0; i < chars_.size(); ++i)
    if (chars_[i] == '\n') breaks_.push_back(static_cast<LONG>(i));
}

LONG MleText::lineFromChar(LONG pos) const { return static_cast<LONG>(firstBreakFrom(clamp(pos))); }

LONG MleText::charFromLine(LONG line) const {
  if (line < 0 || line > breakCount()) return -1;
  return line == 0 ? 0 : breaks_[static_cast<size_t>(line) - 1] + 1;
}

LONG MleText::lineEnd(LONG line) const {
  if (line < 0) return 0;
  return line < breakCount() ? breaks_[static_cast<size_t>(line)] : length();
}

LONG MleText::lineLength(LONG line) const {
  LONG start = charFromLine(line);
  return start < 0 ? -1 : lineEnd(line) - start;
}

LONG MleText::formatLength(LONG pos, LONG count, TextFormat format) const {
  LONG start = clamp(pos);
  LONG end = count < 0 ? length() : static_cast<LONG>(std::min<int64_t>(int64_t{start} + count, length()));
  LONG bytes = end - start;
  if (pairsBreaks(format)) bytes += static_cast<LONG>(firstBreakFrom(end) - firstBreakFrom(start));
  return bytes;
}

std::string MleText::slice(LONG pos, LONG count) const {
  LONG start = clamp(pos);
  if (count < 0) return chars_.substr(static_cast<size_t>(start));
  return chars_.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

void MleText::insert(LONG pos, std::string_view chars) {
  if (chars.empty()) return;
  LONG at = clamp(pos);
  LONG added = static_cast<LONG>(chars.size());
  chars_.insert(static_cast<size_t>(at), chars);
  size_t first = firstBreakFrom(at);
  for (size_t i = first; i < breaks_.size(); ++i) breaks_[i] += added;
  std::vector<LONG> fresh;
  for (size_t i = 0; i < chars.size(); ++i)
    if (chars[i] == '\n') fresh.push_back(at + static_cast<LONG>(i));
  breaks_.insert(breaks_.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
}

void MleText::erase(LONG pos, LONG count) {
  LONG start = clamp(pos);
  LONG end = count < 0 ? length() : static_cast<LONG>(std::min<int64_t>(int64_t{start} + count, length()));
  if (end <= start) return;
  LONG removed = end - start;
  chars_.erase(static_cast<size_t>(start), static_cast<size_t>(removed));
  size_t first = firstBreakFrom(start);
  size_t last = firstBreakFrom(end);
  breaks_.erase(breaks_.begin() + static_cast<std::ptrdiff_t>(first),
                breaks_.begin() + static_cast<std::ptrdiff_t>(last));
  for (size_t i = first; i < breaks_.size(); ++i) breaks_[i] -= removed;
}

void MleText::replace(LONG pos, LONG count, std::string_view chars) {
  LONG start = clamp(pos);
  erase(start, count);
  insert(start, chars);
}

MleText::Exported MleText::exportTo(LONG pos, char* out, size_t room, TextFormat format,
                                    TextEncoding encoding) const {
  Exported done;
  size_t i = static_cast<size_t>(clamp(pos));
  bool pairs = pairsBreaks(format);
  while (i < chars_.size() && done.bytes < room) {
    char c = chars_[i];
    if (c == '\n' && pairs) {
      if (room - done.bytes < 2) break;  // never half of CR LF
      out[done.bytes++] = '\r';
      out[done.bytes++] = c;
      ++i;
      ++done.chars;
      continue;
    }
    size_t end = nextCharBoundary(chars_, i, encoding);
    if (end - i > room - done.bytes) break;  // never half of a character
    for (; i < end; ++i, ++done.chars) out[done.bytes++] = chars_[i];
  }
  return done;
}

}  // namespace pm::detail
