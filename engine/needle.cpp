/*
 * Searches bytes for a fixed string, optionally ignoring the case of ASCII letters, and keeps such
 * needles per text encoding. The SearchNeedle constructor turns the string into OR masks and
 * compare bytes, picks probe positions by letter frequency and chooses a kernel, which find() then
 * calls through a pointer. A kernel tests the probes first and compares the whole string only
 * where they hold; a text too short for its vectors goes to the next narrower kernel. Each returns
 * the lowest matching offset, -1 for none, and 0 for an empty string.
 */
#include "engine/needle.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLET_X86 1
#endif

namespace {

// ASCII only: bytes from 0x80 up are no letters here, so CaseRule::Fold still compares them
// exactly.
bool isLetter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// How often each byte turns up in English text with CR LF line ends, in
// rough parts per ten thousand. Bytes not named are rarer than any named.
constexpr std::array<uint16_t, 256> byteWeights() {
  struct W {
    char c;
    uint16_t w;
  };
  constexpr W table[] = {
      {' ', 1700}, {'e', 950}, {'t', 700},  {'a', 620},  {'o', 600}, {'i', 570}, {'n', 550}, {'s', 510},
      {'h', 480},  {'r', 460}, {'d', 330},  {'l', 310},  {'c', 220}, {'u', 210}, {'m', 190}, {'w', 170},
      {'f', 160},  {'g', 150}, {'\r', 140}, {'\n', 140}, {'y', 140}, {'p', 130}, {'b', 110}, {',', 100},
      {'.', 90},   {'v', 80},  {'k', 60},   {'T', 30},   {'I', 30},  {'A', 25},  {'S', 20},  {'\'', 20},
      {'"', 20},   {'-', 15},  {'H', 15},   {'W', 15},   {'B', 12},  {'C', 12},  {'M', 12},  {'j', 10},
      {'x', 10},   {'0', 10},  {'1', 10},   {'2', 8},    {'q', 8},   {'z', 7},   {'P', 7},   {'D', 7},
      {'F', 6},    {'R', 6},   {'L', 6},    {'N', 6},    {'E', 6},   {'O', 6},   {'G', 5},   {'3', 5},
      {'4', 5},    {'5', 5},   {'6', 4},    {'7', 4},    {'8', 4},   {'9', 4},   {'\t', 4},  {'Y', 4},
      {'U', 3},    {'K', 3},   {'V', 3},    {'J', 3},    {';', 3},   {':', 3},   {'!', 3},   {'?', 3},
      {'(', 3},    {')', 3},   {'/', 2},    {'Q', 1},    {'X', 1},   {'Z', 1},
  };
  std::array<uint16_t, 256> weights{};
  for (const W& e : table) weights[static_cast<uint8_t>(e.c)] = e.w;
  return weights;
}

constexpr std::array<uint16_t, 256> WEIGHTS = byteWeights();

// The weight of a byte of the string: a folded letter counts both cases.
unsigned weightOf(uint8_t b, CaseRule rule) {
  // Setting bit 0x20 gives the small letter and clearing it the capital: a folded 't' weighs 700 +
  // 30 = 730.
  if (rule == CaseRule::Fold && isLetter(b)) return WEIGHTS[b | 0x20u] + WEIGHTS[b & ~0x20u];
  return WEIGHTS[b];
}

}  // namespace

// The kernels, one per kind of code; each answers as SearchNeedle::find.
struct NeedleKernels {
  // Reads as many bytes from s as the string has, without a length check, so the caller must know
  // that they lie inside the text.
  static bool matchesAt(const SearchNeedle& n, const uint8_t* s) {
    for (std::size_t k = 0; k < n.text_.size(); ++k) {
      if ((s[k] | n.orMask_[k]) != n.cmp_[k]) return false;
    }
    return true;
  }

  static bool standsAt(const SearchNeedle& n, const uint8_t* s, std::size_t k) {
    return (s[k] | n.orMask_[k]) == n.cmp_[k];
  }

  // The farthest probe: vectors of probes reach this far past a position.
  static std::size_t reach(const NeedleProbes& pr) {
    std::size_t far = 0;
    for (std::size_t k = 0; k < pr.count; ++k) far = std::max<std::size_t>(far, pr.at[k]);
    return far;
  }

  // The last resort of the vector kernels, and the only one that reads no byte beyond the position
  // it tests plus the string's length. Both probes must lie inside the string.
  static long findPlain(const SearchNeedle& n, const NeedleProbes& pr, const uint8_t* h, std::size_t len) {
    const std::size_t m = n.text_.size();
    if (m == 0) return 0;
    if (len < m) return -1;
    for (std::size_t p = 0; p + m <= len; ++p) {
      const uint8_t* s = h + p;
      if (!standsAt(n, s, pr.at[0]) || !standsAt(n, s, pr.at[1])) continue;
      if (matchesAt(n, s)) return static_cast<long>(p);
    }
    return -1;
  }

#ifdef QUILLET_X86
  // ---- SSE2: 16 positions at a time (every x86-64 processor has it).

  static bool verifySse2(const SearchNeedle& n, const uint8_t* h, std::size_t len, std::size_t p) {
    const std::size_t m = n.text_.size();
    // Rounded up: a string of 20 bytes takes two blocks, and in the second only the low 4 bits of
    // the comparison count.
    const std::size_t blocks = (m + 15) / 16;
    // Whole blocks could read past the end of the text here, so the string is compared byte by
    // byte instead.
    if (p + blocks * 16 > len) return matchesAt(n, h + p);
    for (std::size_t b = 0; b < blocks; ++b) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + 16 * b));
      __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n.orMask_.data() + 16 * b));
      __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n.cmp_.data() + 16 * b));
      unsigned eq = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(x, o), c)));
      std::size_t rest = m - 16 * b;
      unsigned want = rest >= 16 ? 0xffffu : (1u << rest) - 1;
      if ((eq & want) != want) return false;
    }
    return true;
  }

  // Where byte k of the string stands at the 16 positions from `at`.
  static unsigned standsSse2(const SearchNeedle& n, const uint8_t* at, std::size_t k) {
    // Reads the 16 bytes from at + k, so a block must start at least reach() + 16 bytes before the
    // end of the text.
    __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k)),
                             _mm_set1_epi8(static_cast<char>(n.orMask_[k])));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(n.cmp_[k])))));
  }

  // The compare bytes and OR masks of the first two probes, each spread over a whole vector once
  // per search.
  struct PairSse2 {
    __m128i c1, o1, c2, o2;
  };

  // The pointers are already moved on by their probes, so bit q of the result says that both
  // probes stand for a string starting at position q of the block.
  static unsigned pairMaskSse2(const PairSse2& v, const uint8_t* a, const uint8_t* b) {
    __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), v.o1);
    __m128i y = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), v.o2);
    __m128i both = _mm_and_si128(_mm_cmpeq_epi8(x, v.c1), _mm_cmpeq_epi8(y, v.c2));
    return static_cast<unsigned>(_mm_movemask_epi8(both));
  }

  static long findSse2(const SearchNeedle& n, const NeedleProbes& pr, const uint8_t* h, std::size_t len) {
    const std::size_t m = n.text_.size();
    if (m == 0) return 0;
    const std::size_t r1 = pr.at[0], r2 = pr.at[1];
    // The bytes a block's loads can touch, counted from its start: with the farthest probe at 5,
    // that is 21.
    const std::size_t span = reach(pr) + 16;
    if (len < span || len < m) return findPlain(n, pr, h, len);
    // The last position where the whole string fits. Probes may all lie early in the string, so a
    // block can still report candidates beyond it.
    const std::size_t last = len - m;
    const PairSse2 v{
        _mm_set1_epi8(static_cast<char>(n.cmp_[r1])), _mm_set1_epi8(static_cast<char>(n.orMask_[r1])),
        _mm_set1_epi8(static_cast<char>(n.cmp_[r2])), _mm_set1_epi8(static_cast<char>(n.orMask_[r2]))};
    // Candidates of the block at `at`, sifted, then first to last; -2 when
    // none matched.
    auto candidates = [&](std::size_t at, unsigned mask) -> long {
      // The remaining probes thin out the candidates before the costlier full comparison, and stop
      // as soon as none is left.
      for (std::size_t k = 2; k < pr.count && mask; ++k) mask &= standsSse2(n, h + at, pr.at[k]);
      while (mask) {
        std::size_t p = at + static_cast<std::size_t>(__builtin_ctz(mask));
        // Candidates come in rising order, so neither the rest of this block nor a later block can
        // fit: -1 ends the search, where -2 would send it on.
        if (p > last) return -1;
        if (verifySse2(n, h, len, p)) return static_cast<long>(p);
        // Clears the lowest set bit, which is the candidate just refused.
        mask &= mask - 1;
      }
      return -2;
    };
    std::size_t i = 0;
    for (; i + span <= len; i += 16) {
      unsigned mask = pairMaskSse2(v, h + i + r1, h + i + r2);
      if (!mask) continue;
      long found = candidates(i, mask);
      if (found != -2) return found;
    }
    // The loop has covered each position below i, so nothing is left to try once i has passed the
    // last fitting start.
    if (i > last) return -1;
    // The positions left: one last block ending at the end, without the
    // positions already seen.
    std::size_t j = len - span;
    // With reach 5 and 40 bytes of text, the loop stops at i = 32 and j is 19, so the low 13 bits
    // (19 to 31) are dropped and 32 to 34 are new. The block ends at len - reach - 1, which is
    // never before the last fitting start.
    unsigned mask = pairMaskSse2(v, h + j + r1, h + j + r2) & ~((1u << (i - j)) - 1);
    long found = candidates(j, mask);
    return found == -2 ? -1 : found;
  }

  // ---- AVX2: 32 positions at a time, 64 per round while nothing is found.

  __attribute__((target("avx2"))) static bool verifyAvx2(const SearchNeedle& n, const uint8_t* h,
                                                         std::size_t len, std::size_t p) {
    const std::size_t m = n.text_.size();
    const std::size_t blocks = (m + 31) / 32;
    // As in the SSE2 version, full blocks must not run past the text. The masks need no such
    // check, since the constructor pads them.
    if (p + blocks * 32 > len) return matchesAt(n, h + p);
    for (std::size_t b = 0; b < blocks; ++b) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + p + 32 * b));
      __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n.orMask_.data() + 32 * b));
      __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n.cmp_.data() + 32 * b));
      uint32_t eq = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(x, o), c)));
      std::size_t rest = m - 32 * b;
      // A full block is treated apart because shifting a 32-bit value by 32 is undefined.
      uint32_t want = rest >= 32 ? 0xffffffffu : (1u << rest) - 1;
      if ((eq & want) != want) return false;
    }
    return true;
  }

  __attribute__((target("avx2"))) static uint32_t standsAvx2(const SearchNeedle& n, const uint8_t* at,
                                                             std::size_t k) {
    __m256i x = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k)),
                                _mm256_set1_epi8(static_cast<char>(n.orMask_[k])));
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(n.cmp_[k])))));
  }

  // The lead probes' bytes, each as a vector, and where they stand.
  template <int kLead>
  struct LeadAvx2 {
    __m256i c[kLead], o[kLead];
    std::size_t at[kLead];
  };

  // Spreads the lead probes' bytes once per search, so that the loop over the text only loads, ORs
  // and compares.
  template <int kLead>
  __attribute__((target("avx2"))) static LeadAvx2<kLead> leadAvx2(const SearchNeedle& n,
                                                                  const NeedleProbes& pr) {
    LeadAvx2<kLead> v;
    for (int k = 0; k < kLead; ++k) {
      v.at[k] = pr.at[k];
      v.c[k] = _mm256_set1_epi8(static_cast<char>(n.cmp_[pr.at[k]]));
      v.o[k] = _mm256_set1_epi8(static_cast<char>(n.orMask_[pr.at[k]]));
    }
    return v;
  }

  // Where all the lead probes stand at the 32 positions from h.
  template <int kLead>
  __attribute__((target("avx2"))) static __m256i passAvx2(const LeadAvx2<kLead>& v, const uint8_t* h) {
    // All ones to begin with, so that each probe can only take positions away.
    __m256i all = _mm256_set1_epi8(-1);
    for (int k = 0; k < kLead; ++k) {
      __m256i x = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + v.at[k])), v.o[k]);
      all = _mm256_and_si256(all, _mm256_cmpeq_epi8(x, v.c[k]));
    }
    return all;
  }

  __attribute__((target("avx2"))) static uint32_t maskAvx2(__m256i both) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(both));
  }

  // Candidates of the block at `at`, sifted by the probes from `from` on,
  // then first to last; -2 when none matched.
  __attribute__((target("avx2"))) static long candidatesAvx2(const SearchNeedle& n, const NeedleProbes& pr,
                                                             std::size_t from, const uint8_t* h,
                                                             std::size_t len, std::size_t last,
                                                             std::size_t at, uint32_t mask) {
    // The caller passes its number of lead probes as `from`, since the block's mask already
    // accounts for those.
    for (std::size_t k = from; k < pr.count && mask; ++k) mask &= standsAvx2(n, h + at, pr.at[k]);
    while (mask) {
      std::size_t p = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (p > last) return -1;
      if (verifyAvx2(n, h, len, p)) return static_cast<long>(p);
      mask &= mask - 1;
    }
    return -2;
  }

  // Expects a text at least as long as the string and as reach() + 32, which findAvx2 checks; with
  // a shorter one the unsigned subtractions below would wrap.
  template <int kLead>
  __attribute__((target("avx2"))) static long leadFindAvx2(const SearchNeedle& n, const NeedleProbes& pr,
                                                           const uint8_t* h, std::size_t len) {
    const std::size_t m = n.text_.size();
    const std::size_t span = reach(pr) + 32;
    const std::size_t last = len - m;
    const LeadAvx2<kLead> v = leadAvx2<kLead>(n, pr);
    std::size_t i = 0;
    // A round takes two blocks, so it needs 32 bytes more than the span of one.
    for (; i + span + 32 <= len; i += 64) {
      __m256i a = passAvx2(v, h + i);
      __m256i b = passAvx2(v, h + i + 32);
      __m256i any = _mm256_or_si256(a, b);
      // One test dismisses all 64 positions when neither block has a candidate.
      if (_mm256_testz_si256(any, any)) continue;
      long found = candidatesAvx2(n, pr, kLead, h, len, last, i, maskAvx2(a));
      // The second block is looked at only when the first had no match and did not end the search,
      // which keeps the lowest offset first.
      if (found == -2) found = candidatesAvx2(n, pr, kLead, h, len, last, i + 32, maskAvx2(b));
      if (found != -2) return found;
    }
    // Runs at most once, since the loop above leaves room for no more than one single block.
    for (; i + span <= len; i += 32) {
      uint32_t mask = maskAvx2(passAvx2(v, h + i));
      if (!mask) continue;
      long found = candidatesAvx2(n, pr, kLead, h, len, last, i, mask);
      if (found != -2) return found;
    }
    if (i > last) return -1;
    std::size_t j = len - span;
    // With reach 9 and 100 bytes of text, i is 64 and j is 59, so the low 5 bits, for positions 59
    // to 63, are masked out as seen.
    uint32_t seen = static_cast<uint32_t>((uint64_t{1} << (i - j)) - 1);
    uint32_t mask = maskAvx2(passAvx2(v, h + j)) & ~seen;
    long found = candidatesAvx2(n, pr, kLead, h, len, last, j, mask);
    return found == -2 ? -1 : found;
  }

  __attribute__((target("avx2"))) static long findAvx2(const SearchNeedle& n, const NeedleProbes& pr,
                                                       const uint8_t* h, std::size_t len) {
    const std::size_t m = n.text_.size();
    if (m == 0) return 0;
    if (len < reach(pr) + 32 || len < m) return findSse2(n, pr, h, len);
    // Three lead probes are used only if the probe set asks for them and holds that many. A third
    // costs one more load per block but lets fewer false candidates through.
    return pr.lead >= 3 && pr.count >= 3 ? leadFindAvx2<3>(n, pr, h, len) : leadFindAvx2<2>(n, pr, h, len);
  }
#endif
};

SearchNeedle::SearchNeedle(std::string_view text, CaseRule rule, FindKernel kernel)
    : text_(text.substr(0, text.find('\0'))), rule_(rule) {
  const std::size_t m = text_.size();
  // Rounded up to 32 and then one vector more: 20 bytes give 64, an empty string 32. The kernels
  // load masks in whole blocks and rely on this.
  const std::size_t padded = (m + 31) / 32 * 32 + 32;
  cmp_.assign(padded, 0);
  orMask_.assign(padded, 0);
  for (std::size_t k = 0; k < m; ++k) {
    uint8_t b = static_cast<uint8_t>(text_[k]);
    // 0x20 is the bit that parts the cases: text 'K' (0x4B) ORed with it equals the stored 'k'
    // (0x6B). Other bytes get mask 0 and must match exactly, so '@' is not taken for '`'.
    uint8_t o = rule == CaseRule::Fold && isLetter(b) ? 0x20 : 0;
    orMask_[k] = o;
    cmp_[k] = b | o;
  }
  // Has to come after the loop, because the weights are taken from cmp_.
  probes_ = defaultProbes();

  kernel_ = FindKernel::Plain;
  find_ = &NeedleKernels::findPlain;
#ifdef QUILLET_X86
  // Asked at run time, because the AVX2 functions are compiled in through their target attribute
  // whatever processor the program meets.
  bool avx2 = __builtin_cpu_supports("avx2");
  if ((kernel == FindKernel::Best || kernel == FindKernel::Avx2) && avx2) {
    kernel_ = FindKernel::Avx2;
    find_ = &NeedleKernels::findAvx2;
  } else if (kernel != FindKernel::Plain) {
    // Also taken when AVX2 was asked for but the processor lacks it, so kernel_ tells what runs,
    // not what was requested.
    kernel_ = FindKernel::Sse2;
    find_ = &NeedleKernels::findSse2;
  }
#endif
}

// Orders positions so that the first tests refuse the most text. For "queen" compared exactly, 'q'
// (8) leads, 'u' (210) follows, then 'n' (550) and the two 'e' (950): positions 0, 1, 4, 2, 3, as
// far as kMost allows.
NeedleProbes SearchNeedle::defaultProbes() const {
  const std::size_t m = text_.size();
  NeedleProbes pr;
  if (m == 0) return pr;
  auto weight = [&](std::size_t k) { return weightOf(cmp_[k], rule_); };
  // The rarest byte, then the rarest of those unlike it, so that a text of
  // one letter never passes the pair for a string that holds another.
  std::size_t rare1 = 0;
  for (std::size_t k = 1; k < m; ++k) {
    if (weight(k) < weight(rare1)) rare1 = k;
  }
  std::size_t rare2 = rare1;
  for (std::size_t k = 0; k < m; ++k) {
    if (cmp_[k] == cmp_[rare1]) continue;
    // rare2 equal to rare1 means that no second byte has been chosen yet, so the first unlike one
    // is taken whatever its weight.
    if (rare2 == rare1 || weight(k) < weight(rare2)) rare2 = k;
  }
  // A string of one repeated letter has no unlike byte, so its two ends are probed: 0 and 3 for
  // "aaaa". With a single byte both probes stay at 0.
  if (rare2 == rare1 && m > 1) rare2 = rare1 == m - 1 ? 0 : m - 1;
  pr.at[0] = static_cast<uint32_t>(rare1);
  pr.at[1] = static_cast<uint32_t>(rare2);
  pr.count = 2;
  // Then the others by their weight.
  std::vector<uint32_t> rest;
  for (std::size_t k = 0; k < m; ++k) {
    if (k != rare1 && k != rare2) rest.push_back(static_cast<uint32_t>(k));
  }
  std::stable_sort(rest.begin(), rest.end(), [&](uint32_t a, uint32_t b) { return weight(a) < weight(b); });
  for (uint32_t k : rest) {
    if (pr.count == NeedleProbes::kMost) break;
    pr.at[pr.count++] = k;
  }
  return pr;
}

// The probes are not checked: each position must lie inside the string, and the first two must be
// filled in. The result counts from hay.
long SearchNeedle::find(const char* hay, std::size_t len, const NeedleProbes& probes) const {
  return find_(*this, probes, reinterpret_cast<const uint8_t*>(hay), len);
}

// Folds towards capitals, while a needle's compare bytes are folded to small letters, so the two
// forms must not be mixed.
std::string foldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// No value means that the encoding cannot hold the text, which differs from an empty string that
// converts to no bytes.
std::optional<std::string> needleBytes(std::string_view utf8, pm::TextEncoding encoding) {
  std::string out;
  if (!pm::fromUtf8(utf8, encoding, out)) return std::nullopt;
  return out;
}

namespace {

std::size_t slotOf(pm::TextEncoding encoding) { return static_cast<std::size_t>(encoding); }

}  // namespace

EncodedNeedles::EncodedNeedles(std::string_view utf8, CaseRule rule, FindKernel kernel) {
  // Cut at the first NUL before converting, as SearchNeedle does itself; otherwise the text()
  // comparison below would miss equal strings.
  std::string_view given = utf8.substr(0, utf8.find('\0'));
  needles_.emplace_back(given, rule, kernel);
  for (pm::TextEncoding e : pm::kAllEncodings) {
    std::optional<std::string> bytes = needleBytes(given, e);
    int& at = of_[slotOf(e)];
    // Serves both as "not found yet" for the search below and as the lasting mark of an encoding
    // without a needle.
    at = -1;
    if (!bytes) {
      sameForAll_ = false;
      continue;
    }
    // Encodings that give the same bytes share one needle: plain ASCII text converted to encodings
    // that leave ASCII as it is uses needle 0 throughout.
    for (std::size_t k = 0; k < needles_.size() && at < 0; ++k)
      if (needles_[k].text() == *bytes) at = static_cast<int>(k);
    if (at < 0) {
      sameForAll_ = false;
      // Taken before the needle is added, when the size is still the index it will get.
      at = static_cast<int>(needles_.size());
      needles_.emplace_back(*bytes, rule, kernel);
    }
  }
}

// One finished needle serves each encoding: all entries of of_ point to index 0, and nothing is
// converted.
EncodedNeedles::EncodedNeedles(SearchNeedle needle) {
  needles_.push_back(std::move(needle));
  of_.fill(0);
}

// Null when the string cannot be written in this encoding, or when the value lies outside the
// table. The pointer leads into needles_, so it must not outlive this object.
const SearchNeedle* EncodedNeedles::forEncoding(pm::TextEncoding encoding) const {
  std::size_t slot = slotOf(encoding);
  if (slot >= of_.size() || of_[slot] < 0) return nullptr;
  return &needles_[static_cast<std::size_t>(of_[slot])];
}
