// The checksum of the store's own files (journals, histories): 64-bit
// FNV-1a over bytes.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint64_t checksum(const char* p, std::size_t n) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 0x100000001b3ull;
  }
  return h;
}
