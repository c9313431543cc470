#include "store/file_pieces.h"

#include <algorithm>

#include "store/name_rules.h"

namespace {

constexpr unsigned kShortOfFull = 200;  // a piece starts this far below a full record
constexpr unsigned kLineSearch = 199;   // and may go on this far to end at a line feed

}  // namespace

std::vector<FilePiece> cutIntoPieces(std::string_view bytes, unsigned len, pm::TextEncoding encoding) {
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
    if (bytes[end - 1] != '\n' && end < size) {
      // No line feed in reach: the piece ends at a character, and not
      // between a CR and its LF.
      std::size_t cut = at + pm::charBoundaryAtOrBefore(bytes.substr(at), end - at, encoding);
      if (cut > at + 1 && bytes[cut - 1] == '\r' && bytes[cut] == '\n') --cut;
      if (cut > at) end = cut;
    }
    pieces.push_back({at, end - at});
    at = end;
  }
  return pieces;
}

std::size_t bytesForPieces(std::size_t k, unsigned len) { return k * (len > 0 ? len - 1 : 0) + len; }

std::string pieceName(std::string_view base, int number, pm::TextEncoding encoding) {
  std::string suffix = " " + std::to_string(number);
  std::size_t room = MAXNAMELEN > suffix.size() ? MAXNAMELEN - suffix.size() : 0;
  std::string name(base);
  if (name.size() > room) {
    name.resize(pm::fitPrefix(name, room, encoding));
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  return name + suffix;
}

std::vector<std::string> importNames(std::string_view base, std::size_t count, pm::TextEncoding encoding) {
  if (count == 1) return {std::string(base)};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(pieceName(base, static_cast<int>(i) + 1, encoding));
  return names;
}
