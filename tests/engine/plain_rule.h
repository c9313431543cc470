// The match rule said as plainly as possible, the oracle of the scanner's
// tests: the record's text up to its first NUL, an upper-case copy of it
// and of the string when not case sensitive (only a-z change), then a
// substring search.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "engine/needle.h"

namespace plain {

inline std::string upperCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

// Where the string first occurs in `hay`, or -1.
inline long firstAt(std::string_view hay, std::string_view needle, CaseRule rule) {
  std::string h(hay), n(needle);
  if (rule == CaseRule::Fold) {
    h = upperCopy(h);
    n = upperCopy(n);
  }
  std::size_t at = h.find(n);
  return at == std::string::npos ? -1 : static_cast<long>(at);
}

// The text of a slot of record length len as the program holds it: up to
// the first NUL, and never the last byte, which is the terminator.
inline std::string_view candidate(const char* text, unsigned len) {
  return std::string_view(text, strnlen(text, len - 1));
}

inline bool matches(const char* text, unsigned len, std::string_view needle, CaseRule rule) {
  return firstAt(candidate(text, len), needle, rule) >= 0;
}

}  // namespace plain
