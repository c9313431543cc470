// The search string and the rule texts are searched by: a text matches where
// the string occurs in it as a contiguous run of bytes. Without case
// sensitivity the letters a to z and A to Z are taken as the same; no other
// byte folds (bytes 128 to 255 never do). The string ends at its first NUL,
// so it never holds one.
//
// Finding is vectorised: a pair of the string's bytes (the probes; with
// AVX2 three where a pair would stand together often) is looked for 32
// (AVX2) or 16 (SSE2) positions at a time; the positions where they stand are sifted by
// more of its bytes, still a vector at a time, and only where all of those
// stand is the whole string compared. Which bytes are
// the probes decides the speed, never the answer: by default the rarest in
// English text; tuned to a sample of the texts to be searched, those that
// stand together least often there, so that a text made of the string's
// own bytes (a run of one letter, a short pattern repeated) gives as few
// positions to compare as any other. The kernel is chosen when the needle
// is made, from what the processor runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"

enum class CaseRule {
  Exact,  // "Case Sensitive"
  Fold,   // a-z and A-Z alike
};

// The code that looks for the string. Best is what the processor runs best;
// the others are for tests and the benchmark. A kernel the processor lacks
// gives way to the next plainer one.
enum class FindKernel { Best, Avx2, Sse2, Plain };

// The probes: positions in the string of the bytes a find looks at before
// it compares the whole string, the lead (a pair, or three) first, then
// those that sift what passes the lead, most telling first. Positions are
// distinct, except that a string of one byte has it twice.
struct NeedleProbes {
  static constexpr std::size_t kMost = 8;
  std::array<uint32_t, kMost> at{};
  std::size_t count = 0;  // 2 or more, but 0 for the empty string
  // The first probes, tested together at every position: the pair, or
  // three where the pair would stand together often.
  std::size_t lead = 2;
};

class SearchNeedle {
 public:
  explicit SearchNeedle(std::string_view text, CaseRule rule, FindKernel kernel = FindKernel::Best);

  // The first position in hay[0, len) where the string occurs, or -1. No
  // byte outside the range is read. The empty string occurs at 0.
  long find(const char* hay, std::size_t len) const { return find(hay, len, probes_); }
  // The same with other probes of this string (probesFor's).
  long find(const char* hay, std::size_t len, const NeedleProbes& probes) const;

  // Probes for texts like `sample` (some kilobytes of them): those of the
  // string's bytes that stand at their distances from each other least
  // often in it. A sample too short to tell gives the default probes.
  NeedleProbes probesFor(const char* sample, std::size_t len) const;
  const NeedleProbes& probes() const { return probes_; }

  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }
  CaseRule rule() const { return rule_; }
  FindKernel kernel() const { return kernel_; }

 private:
  friend struct NeedleKernels;
  NeedleProbes defaultProbes() const;

  std::string text_;
  CaseRule rule_;
  FindKernel kernel_;
  // Byte k of a text matches byte k of the string when (byte | orMask_[k])
  // == cmp_[k]: orMask_ is 0x20 at the letters when folding, else 0, and
  // cmp_ the string's byte with that bit set. Both are padded with zeros
  // to a whole number of 32-byte blocks.
  std::vector<uint8_t> cmp_;
  std::vector<uint8_t> orMask_;
  NeedleProbes probes_;  // by the bytes' weights in English text
  long (*find_)(const SearchNeedle&, const NeedleProbes&, const uint8_t*, std::size_t) = nullptr;
};

// `s` with a-z as A-Z and every other byte as it is: a name as it compares
// without case sensitivity.
std::string foldCase(std::string_view s);

// The search string, which is UTF-8, as a module of `encoding` holds it:
// the same bytes for UTF-8 and for a string of plain ASCII; nullopt when
// the encoding cannot store one of its characters (no record of such a
// module can hold it).
std::optional<std::string> needleBytes(std::string_view utf8, pm::TextEncoding encoding);

// One search string made into a needle for each encoding modules are kept
// in, each made once for the whole search. A string of plain ASCII is the
// same needle in every encoding, so a search with it needs to know no
// module's encoding.
class EncodedNeedles {
 public:
  EncodedNeedles(std::string_view utf8, CaseRule rule, FindKernel kernel = FindKernel::Best);
  // `needle` for modules of every encoding (a search of bytes as given).
  explicit EncodedNeedles(SearchNeedle needle);

  // The needle for a module of `encoding`; null when the encoding cannot
  // store the string.
  const SearchNeedle* forEncoding(pm::TextEncoding encoding) const;
  // True when every encoding has the same needle.
  bool sameForAll() const { return sameForAll_; }
  // The needle of the string as given.
  const SearchNeedle& given() const { return needles_.front(); }

 private:
  std::vector<SearchNeedle> needles_;                   // the distinct needles
  std::array<int, std::size(pm::kAllEncodings)> of_{};  // index into needles_ per encoding, -1 none
  bool sameForAll_ = true;
};
