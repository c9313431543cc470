#include "store/file_pieces.h"

#include <algorithm>

#include "store/name_rules.h"

namespace {

constexpr unsigned kShortOfFull = 200;  // a piece starts this far below a full record
constexpr unsigned kLineSearch = 199;   // and may go on this far to end at a line feed

// Well-formed UTF-8 (names from other systems may be in a single-byte
// character set, whose letters must not be taken apart as UTF-8).
bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (n == 0 || (n > 1 && c < 0xC2) || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Drops a character of UTF-8 that a cut has left incomplete at the end.
void dropPartialCharacter(std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  if (i == 0) return;
  unsigned char lead = static_cast<unsigned char>(s[i - 1]);
  if (lead < 0xC0) return;
  std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (s.size() - (i - 1) < need) s.resize(i - 1);
}

}  // namespace

std::vector<FilePiece> cutIntoPieces(std::string_view bytes, unsigned len) {
  std::vector<FilePiece> pieces;
  if (len < 2) return pieces;
  std::size_t size = bytes.size();
  if (size <= len - 1) {
    pieces.push_back({0, size});
    return pieces;
  }
  // Records too short for the rule's margins are cut at their full length.
  std::size_t base = len > kShortOfFull ? len - kShortOfFull : len - 1;
  std::size_t reach = (len - 1) - base;
  std::size_t at = 0;
  while (at < size) {
    std::size_t remaining = size - at;
    if (remaining < base) {
      pieces.push_back({at, remaining});
      break;
    }
    std::size_t end = at + base;
    std::size_t limit = std::min(size, end + reach);
    while (bytes[end - 1] != '\n' && end < limit) ++end;
    pieces.push_back({at, end - at});
    at = end;
  }
  return pieces;
}

std::size_t bytesForPieces(std::size_t k, unsigned len) {
  return k * (len > 0 ? len - 1 : 0) + len;
}

std::string pieceName(std::string_view base, int number) {
  std::string suffix = " " + std::to_string(number);
  std::size_t room = MAXNAMELEN > suffix.size() ? MAXNAMELEN - suffix.size() : 0;
  std::string name(base);
  if (name.size() > room) {
    bool utf8 = isUtf8(name);
    name.resize(room);
    if (utf8) dropPartialCharacter(name);
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  return name + suffix;
}

std::vector<std::string> importNames(std::string_view base, std::size_t count) {
  if (count == 1) return {std::string(base)};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(pieceName(base, static_cast<int>(i) + 1));
  return names;
}
