// Each kernel of the needle finds the first occurrence exactly where the
// plain rule does: at every position and alignment of short and long texts,
// at the very end of a range, with overlapping prefixes and with bytes
// 128-255, which never fold; with its own probes and with probes tuned to
// texts made of the string's own bytes, where the pair stands everywhere.
#include "engine/needle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "plain_rule.h"

namespace {

const FindKernel KERNELS[] = {FindKernel::Plain, FindKernel::Sse2, FindKernel::Avx2};
const CaseRule RULES[] = {CaseRule::Exact, CaseRule::Fold};

const char* nameOf(FindKernel k) {
  switch (k) {
    case FindKernel::Plain:
      return "plain";
    case FindKernel::Sse2:
      return "sse2";
    case FindKernel::Avx2:
      return "avx2";
    default:
      return "best";
  }
}

std::string swapCase(std::string s) {
  for (char& c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c ^= 0x20;
  return s;
}

// The case bit flipped on the bytes 128-255, which never fold.
std::string flipHighCaseBit(std::string s) {
  for (char& c : s)
    if (c & 0x80) c ^= 0x20;
  return s;
}

long findIn(const SearchNeedle& n, const std::string& hay) {
  // A copy of exactly the range's size, so the sanitizers see any read past it.
  std::vector<char> exact(hay.begin(), hay.end());
  return n.find(exact.data(), exact.size());
}

TEST(Needle, Cases) {
  struct Case {
    const char* needle;
    std::string hay;
    long exact, fold;  // first position under each rule
  };
  const Case cases[] = {
      {"aab", "aaab", 1, 1},
      {"AAB", "aaab", -1, 1},
      {"abc", "xxABCabc", 5, 2},
      {"a\xe4z", "A\xc4Z a\xe4z", 4, 4},       // 0xe4 and 0xc4 differ by the case bit, yet never fold
      {"\xc4\xd6", "\xe4\xf6\xc4\xd6", 2, 2},  // nor do 0xc4 and 0xd6
      {"[@]", "{`}[@]", 3, 3},                 // nor the neighbours of the letters
      {"", "anything", 0, 0},
      {"", "", 0, 0},
      {"long", "lon", -1, -1},
      {"end", std::string(100, '.') + "end", 100, 100},
      {"zq", std::string(70, 'z') + "q", 69, 69},
  };
  for (FindKernel k : KERNELS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(nameOf(k)) + " '" + c.needle + "' in '" + c.hay + "'");
      EXPECT_EQ(findIn(SearchNeedle(c.needle, CaseRule::Exact, k), c.hay), c.exact);
      EXPECT_EQ(findIn(SearchNeedle(c.needle, CaseRule::Fold, k), c.hay), c.fold);
    }
  }
}

TEST(Needle, StopsAtTheStringsNul) {
  SearchNeedle n(std::string_view("ab\0cd", 5), CaseRule::Exact);
  EXPECT_EQ(n.text(), "ab");
  EXPECT_EQ(findIn(n, "xxabyy"), 2);
}

// The string planted at every position of texts of every length up to a
// few blocks, the rest of the text made of near misses of it.
TEST(Needle, EveryPositionAndLength) {
  const std::string needles[] = {"q",
                                 "xq",
                                 "aab",
                                 "Zebra",
                                 std::string(15, 'a') + "B",
                                 std::string(31, 'm') + "N",
                                 "the quick brown fox jumps over a dog",
                                 std::string(38, 'a') + "b",
                                 std::string(70, 'a') + "Ab"};
  for (FindKernel k : KERNELS) {
    for (CaseRule rule : RULES) {
      for (const std::string& word : needles) {
        SearchNeedle n(word, rule, k);
        std::string planted = rule == CaseRule::Fold ? plain::upperCopy(word) : word;
        std::string filler = word.substr(0, word.size() - 1);
        for (std::size_t len = 0; len <= 140; ++len) {
          std::string base;
          while (base.size() < len) base += filler.empty() ? "." : filler + ".";
          base.resize(len);
          ASSERT_EQ(findIn(n, base), plain::firstAt(base, word, rule))
              << nameOf(k) << " '" << word << "' len " << len;
          for (std::size_t p = 0; p + word.size() <= len; ++p) {
            std::string hay = base;
            hay.replace(p, word.size(), planted);
            ASSERT_EQ(findIn(n, hay), plain::firstAt(hay, word, rule))
                << nameOf(k) << " '" << word << "' len " << len << " at " << p;
          }
        }
      }
    }
  }
}

// Random texts over a few bytes that collide often: letters in both
// cases, their bytes with the top bit set, and NUL.
TEST(Needle, RandomTextsAgreeWithThePlainRule) {
  const char alphabet[] = {'a', 'A', 'b', 'B', '\xe1', '\xc1', '\0', ' '};
  std::mt19937 rng(13);
  auto pick = [&] { return alphabet[rng() % sizeof alphabet]; };
  for (int round = 0; round < 3000; ++round) {
    std::string hay(rng() % 300, ' ');
    for (char& c : hay) c = pick();
    std::string word(1 + rng() % 6, ' ');
    for (char& c : word) {
      do c = pick();
      while (c == '\0');
    }
    for (FindKernel k : KERNELS) {
      for (CaseRule rule : RULES) {
        ASSERT_EQ(findIn(SearchNeedle(word, rule, k), hay), plain::firstAt(hay, word, rule))
            << nameOf(k) << " round " << round;
      }
    }
  }
}

std::string repeated(const std::string& pattern, std::size_t size) {
  std::string out;
  while (out.size() < size) out += pattern;
  out.resize(size);
  return out;
}

// Texts that defeat a pair of rare bytes (one letter, a short pattern over
// and over, random letters of two kinds, a code page's or UTF-8's letters
// repeated) with strings made of their commonest bytes, absent from them.
struct Family {
  const char* what;
  std::string text;
  std::string needle;
  int through = 0;  // at most one position in this many passes the probes (0: none)
};

std::vector<Family> families() {
  std::mt19937 rng(5);
  std::string coin(20000, 'a');
  for (char& c : coin) c = "abAB"[rng() % 4];
  std::string coinNeedle(39, 'a');
  for (char& c : coinNeedle) c = "ab"[rng() % 2];
  const char* const words[] = {"the", "here", "we", "see", "three", "trees", "be", "free", "seen", "eve"};
  std::string prose;
  while (prose.size() < 20000)
    prose += std::string(words[rng() % std::size(words)]) + (rng() % 9 ? " " : ".\r\n");
  return {
      {"one letter", std::string(20000, 'a'), std::string(38, 'a') + "b"},
      {"aab", repeated("aab", 20000), std::string(38, 'a') + "b"},
      {"aab, the other case", repeated("AaB", 20000), std::string(37, 'a') + "ba"},
      {"ab", repeated("ab", 20000), repeated("ab", 36) + "bab"},
      {"a word over and over", repeated("the cat ", 20000), repeated("the cat ", 28) + "the dog"},
      {"coin", coin, coinNeedle, 200},
      {"words, a run of their commonest bytes", prose, "e e e e e e e e e e"},
      {"code page letters", repeated("\xe4\xe4\xc4", 20000), repeated("\xe4\xe4\xc4", 12) + "\xe4\xe4\xe4"},
      {"UTF-8 letters", repeated("\xc3\xa9", 20000), repeated("\xc3\xa9", 18) + "\xc3\xa8"},
  };
}

long findIn(const SearchNeedle& n, const std::string& hay, const NeedleProbes& probes) {
  std::vector<char> exact(hay.begin(), hay.end());
  return n.find(exact.data(), exact.size(), probes);
}

// The string planted at places a vector could miss (the start, every
// alignment near the end, the very end), in the text and in the other
// case, each found where the plain rule finds it with the probes the text
// itself chose; bytes 128-255 in the other case stay apart.
TEST(Needle, ProbesTunedToATextAgreeWithThePlainRule) {
  int leadsOfThree = 0;  // texts where the pair stands together often
  for (const Family& f : families()) {
    for (CaseRule rule : RULES) {
      SearchNeedle own(f.needle, rule);
      NeedleProbes probes = own.probesFor(f.text.data(), f.text.size());
      ASSERT_GE(probes.count, 2u);
      leadsOfThree += probes.lead == 3;
      std::vector<uint32_t> seen(probes.at.begin(), probes.at.begin() + static_cast<long>(probes.count));
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << f.what;
      EXPECT_LT(seen.back(), f.needle.size()) << f.what;
      for (FindKernel k : KERNELS) {
        SearchNeedle n(f.needle, rule, k);
        SCOPED_TRACE(std::string(f.what) + " " + nameOf(k) + (rule == CaseRule::Fold ? " fold" : " exact"));
        for (std::size_t len : {f.needle.size(), std::size_t{100}, std::size_t{3001}}) {
          std::string base = f.text.substr(0, len);
          ASSERT_EQ(findIn(n, base, probes), plain::firstAt(base, f.needle, rule)) << "len " << len;
          std::vector<std::size_t> places = {0, len / 2};
          for (std::size_t back = f.needle.size(); back < f.needle.size() + 40 && back <= len; ++back)
            places.push_back(len - back);
          for (std::size_t at : places) {
            if (at + f.needle.size() > len) continue;
            for (const std::string& planted : {f.needle, swapCase(f.needle), flipHighCaseBit(f.needle)}) {
              std::string hay = base;
              hay.replace(at, planted.size(), planted);
              ASSERT_EQ(findIn(n, hay, probes), plain::firstAt(hay, f.needle, rule))
                  << "len " << len << " at " << at;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(leadsOfThree, 0);
}

// The probes a text chose let none of its positions through to the whole
// comparison (random letters of two kinds: hardly any), so such a text
// costs no more than one without the string's bytes.
TEST(Needle, ProbesTunedToATextClearIt) {
  for (const Family& f : families()) {
    for (CaseRule rule : RULES) {
      SearchNeedle n(f.needle, rule);
      NeedleProbes probes = n.probesFor(f.text.data(), f.text.size());
      std::string folded = rule == CaseRule::Fold ? plain::upperCopy(f.text) : f.text;
      std::string wanted = rule == CaseRule::Fold ? plain::upperCopy(f.needle) : f.needle;
      long through = 0;
      for (std::size_t p = 0; p + wanted.size() <= folded.size(); ++p) {
        bool all = true;
        for (std::size_t k = 0; k < probes.count && all; ++k)
          all = folded[p + probes.at[k]] == wanted[probes.at[k]];
        through += all;
      }
      long most = f.through ? static_cast<long>(folded.size()) / f.through : 0;
      EXPECT_LE(through, most) << f.what << (rule == CaseRule::Fold ? " fold" : " exact");
    }
  }
}

TEST(Needle, ASampleTooShortGivesTheStringsOwnProbes) {
  SearchNeedle n("needle", CaseRule::Fold);
  std::string sample(500, 'e');
  NeedleProbes probes = n.probesFor(sample.data(), sample.size());
  EXPECT_EQ(std::vector<uint32_t>(probes.at.begin(), probes.at.end()),
            std::vector<uint32_t>(n.probes().at.begin(), n.probes().at.end()));
  EXPECT_EQ(SearchNeedle("q", CaseRule::Exact).probesFor(sample.data(), sample.size()).count, 2u);
}

TEST(Needle, FoldCaseChangesOnlyLetters) {
  EXPECT_EQ(foldCase("Abc xyz-\xe4\xc4[`{"), "ABC XYZ-\xe4\xc4[`{");
}

TEST(EncodedNeedles, TheStringIsMadeOnceForEachEncodingThatCanHoldIt) {
  EncodedNeedles n("na\xC3\xAFve \xE2\x82\xAC", CaseRule::Fold);  // "naïve €"
  EXPECT_FALSE(n.sameForAll());
  EXPECT_EQ(n.forEncoding(pm::TextEncoding::Utf8)->text(), "na\xC3\xAFve \xE2\x82\xAC");
  EXPECT_EQ(n.forEncoding(pm::TextEncoding::Cp850), nullptr);  // no euro sign in code page 850
  EXPECT_EQ(n.forEncoding(pm::TextEncoding::Cp1252)->text(), "na\xEFve \x80");
  EXPECT_EQ(n.forEncoding(pm::TextEncoding::Iso8859_15)->text(), "na\xEFve \xA4");
  // Only a to z fold: the code page's letters stay as they are.
  EXPECT_EQ(n.forEncoding(pm::TextEncoding::Cp1252)->find("NA\xEFVE \x80", 7), 0);
  EXPECT_EQ(n.forEncoding(pm::TextEncoding::Cp1252)->find("NA\xCFVE \x80", 7), -1);
  EXPECT_EQ(needleBytes("caf\xC3\xA9", pm::TextEncoding::Cp850), std::optional<std::string>("caf\x82"));
}

}  // namespace
