// Bounded strings in fixed buffers: record names of 40 bytes, paths of 255,
// texts of a module's record length. Every copy into such a buffer goes
// through copyString, every read of one that may come from a file through
// fixedView, so a string without a terminator never runs past its buffer.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Copies at most size - 1 bytes of src into dst and terminates it; the rest
// of dst is left as it was. Nothing happens when size is 0.
inline void copyString(char* dst, std::size_t size, std::string_view src) {
  if (size == 0) return;
  std::size_t n = src.size() < size - 1 ? src.size() : size - 1;
  std::memmove(dst, src.data(), n);
  dst[n] = '\0';
}

template <std::size_t N>
inline void copyString(char (&dst)[N], std::string_view src) {
  copyString(dst, N, src);
}

// The string held in a buffer of `size` bytes: up to its terminator, or the
// whole buffer when there is none.
inline std::string_view fixedView(const char* s, std::size_t size) {
  return std::string_view(s, strnlen(s, size));
}

template <std::size_t N>
inline std::string_view fixedView(const char (&s)[N]) {
  return fixedView(s, N);
}

// Equal without regard to letter case (ASCII).
inline bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
