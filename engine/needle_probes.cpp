// The choice of a needle's probes from a sample of the texts it is to
// search: for each byte of the string, a bitmap of the sample's positions
// where that byte stands at its distance from the start; the pair is the
// two whose bitmaps meet least, the sifting bytes those that clear most of
// what passes the pair. Counting is a few hundred thousand word operations
// for a sample of 16 KB, small beside the megabytes of one module.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/needle.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define QUILLET_X86 1
#endif

namespace {

// Positions of the sample counted: enough to tell a pair that stands
// together once in some thousand positions from one that does so ten times
// as often.
constexpr std::size_t kSampled = 16 * 1024;
// Positions fewer than this tell nothing worth the work.
constexpr std::size_t kFewest = 1024;
// First bytes of the pair tried, each with every partner.
constexpr std::size_t kFirsts = 4;
// A pair that passes more than one position in this many leads with a
// third byte.
constexpr std::size_t kLeadOfThree = 2048;

using Bits = std::vector<uint64_t>;

// Bit q of `out` set where (s[q] | o) == c, for q in [0, n).
void standsAt(const uint8_t* s, std::size_t n, uint8_t c, uint8_t o, uint64_t* out) {
  std::size_t q = 0;
#ifdef QUILLET_X86
  const __m128i vc = _mm_set1_epi8(static_cast<char>(c)), vo = _mm_set1_epi8(static_cast<char>(o));
  for (; q + 64 <= n; q += 64) {
    uint64_t word = 0;
    for (int b = 0; b < 4; ++b) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q + 16 * b));
      word |= static_cast<uint64_t>(
                  static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(x, vo), vc))))
              << (16 * b);
    }
    out[q / 64] = word;
  }
#endif
  for (; q < n; ++q) {
    if ((s[q] | o) == c) out[q / 64] |= uint64_t{1} << (q % 64);
  }
}

// Bits set in a, and in both a and b, over `words` words.
std::size_t countOf(const uint64_t* a, std::size_t words) {
  std::size_t n = 0;
  for (std::size_t w = 0; w < words; ++w) n += static_cast<std::size_t>(std::popcount(a[w]));
  return n;
}

std::size_t countBoth(const uint64_t* a, const uint64_t* b, std::size_t words) {
  std::size_t n = 0;
  for (std::size_t w = 0; w < words; ++w) n += static_cast<std::size_t>(std::popcount(a[w] & b[w]));
  return n;
}

#ifdef QUILLET_X86
// The same on the processor's own instruction.
__attribute__((target("popcnt"))) std::size_t countOfPopcnt(const uint64_t* a, std::size_t words) {
  std::size_t n = 0;
  for (std::size_t w = 0; w < words; ++w) n += static_cast<std::size_t>(__builtin_popcountll(a[w]));
  return n;
}

__attribute__((target("popcnt"))) std::size_t countBothPopcnt(const uint64_t* a, const uint64_t* b,
                                                              std::size_t words) {
  std::size_t n = 0;
  for (std::size_t w = 0; w < words; ++w) n += static_cast<std::size_t>(__builtin_popcountll(a[w] & b[w]));
  return n;
}
#endif

struct Counts {
  std::size_t (*of)(const uint64_t*, std::size_t) = countOf;
  std::size_t (*both)(const uint64_t*, const uint64_t*, std::size_t) = countBoth;
};

Counts counts() {
  Counts c;
#ifdef QUILLET_X86
  if (__builtin_cpu_supports("popcnt")) {
    c.of = countOfPopcnt;
    c.both = countBothPopcnt;
  }
#endif
  return c;
}

}  // namespace

NeedleProbes SearchNeedle::probesFor(const char* sample, std::size_t len) const {
  const std::size_t m = text_.size();
  if (m < 2 || len < m || len - m + 1 < kFewest) return probes_;
  const std::size_t positions = std::min(len - m + 1, kSampled);
  const std::size_t words = (positions + 63) / 64;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(sample);

  // at[j]: the positions p of the sample where byte j of the string stands
  // at p + j. Bytes alike share one bitmap of the sample, shifted.
  const std::size_t spanWords = (positions + m + 63) / 64 + 1;
  std::vector<Bits> alike;
  std::vector<std::size_t> alikeOf(m);
  Bits at(m * words);
  for (std::size_t j = 0; j < m; ++j) {
    std::size_t a = 0;
    while (a < j && (cmp_[a] != cmp_[j] || orMask_[a] != orMask_[j])) ++a;
    if (a == j) {
      alikeOf[j] = alike.size();
      alike.emplace_back(spanWords, 0);
      standsAt(s, positions + m - 1, cmp_[j], orMask_[j], alike.back().data());
    } else {
      alikeOf[j] = alikeOf[a];
    }
    const uint64_t* from = alike[alikeOf[j]].data() + j / 64;
    const unsigned shift = j % 64;
    uint64_t* to = at.data() + j * words;
    for (std::size_t w = 0; w < words; ++w) {
      to[w] = shift ? (from[w] >> shift) | (from[w + 1] << (64 - shift)) : from[w];
    }
    if (positions % 64) to[words - 1] &= (uint64_t{1} << (positions % 64)) - 1;
  }
  auto bitsOf = [&](std::size_t j) { return at.data() + j * words; };
  const Counts count = counts();
  std::vector<std::size_t> alone(m);
  for (std::size_t j = 0; j < m; ++j) alone[j] = count.of(bitsOf(j), words);
  // Rarer alone breaks a tie, then the earlier position.
  auto better = [&](std::size_t n, std::size_t j, std::size_t bestCount, std::size_t best) {
    if (n != bestCount) return n < bestCount;
    return alone[j] < alone[best];
  };

  // The pair: from each of the rarest few bytes, the partner it meets
  // least; the best of those.
  std::vector<std::size_t> order(m);
  for (std::size_t j = 0; j < m; ++j) order[j] = j;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return alone[a] < alone[b]; });
  std::size_t first = order[0], second = order[1], together = SIZE_MAX;
  for (std::size_t f = 0; f < std::min(kFirsts, m); ++f) {
    const std::size_t a = order[f];
    for (std::size_t b = 0; b < m; ++b) {
      if (b == a) continue;
      std::size_t both = count.both(bitsOf(a), bitsOf(b), words);
      if (together == SIZE_MAX || both < together ||
          (both == together && alone[a] + alone[b] < alone[first] + alone[second])) {
        first = a;
        second = b;
        together = both;
      }
    }
  }
  NeedleProbes pr;
  pr.at[0] = static_cast<uint32_t>(first);
  pr.at[1] = static_cast<uint32_t>(second);
  pr.count = 2;
  std::vector<bool> taken(m, false);
  taken[first] = taken[second] = true;

  // Then, one by one, the byte that clears most of what still passes; once
  // nothing of the sample passes, the rarest of the rest.
  Bits passing(words);
  for (std::size_t w = 0; w < words; ++w) passing[w] = bitsOf(first)[w] & bitsOf(second)[w];
  std::size_t left = together;
  while (pr.count < std::min(NeedleProbes::kMost, m)) {
    std::size_t best = m, bestCount = 0;
    for (std::size_t j = 0; j < m; ++j) {
      if (taken[j]) continue;
      std::size_t n = left ? count.both(passing.data(), bitsOf(j), words) : alone[j];
      if (best == m || better(n, j, bestCount, best)) {
        best = j;
        bestCount = n;
      }
    }
    taken[best] = true;
    pr.at[pr.count++] = static_cast<uint32_t>(best);
    if (left) {
      for (std::size_t w = 0; w < words; ++w) passing[w] &= bitsOf(best)[w];
      left = bestCount;
    }
  }
  // A pair that stands together more often than once in kLeadOfThree
  // positions would stop the find's vector loop too often: the first
  // sifting byte is tested at every position too.
  if (pr.count > 2 && together * kLeadOfThree > positions) pr.lead = 3;
  return pr;
}
