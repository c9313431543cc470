// Each kernel of the needle finds the first occurrence exactly where the
// plain rule does: at every position and alignment of short and long texts,
// at the very end of a range, with overlapping prefixes and with bytes
// 128-255, which never fold.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plain_rule.h"
#include "engine/needle.h"

namespace {

const FindKernel KERNELS[] = {FindKernel::Plain, FindKernel::Sse2, FindKernel::Avx2};
const CaseRule RULES[] = {CaseRule::Exact, CaseRule::Fold};

const char* nameOf(FindKernel k) {
  switch (k) {
    case FindKernel::Plain: return "plain";
    case FindKernel::Sse2: return "sse2";
    case FindKernel::Avx2: return "avx2";
    default: return "best";
  }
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
      {"a\xe4z", "A\xc4Z a\xe4z", 4, 4},      // 0xe4 and 0xc4 differ by the case bit, yet never fold
      {"\xc4\xd6", "\xe4\xf6\xc4\xd6", 2, 2},  // nor do 0xc4 and 0xd6
      {"[@]", "{`}[@]", 3, 3},                  // nor the neighbours of the letters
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
  const std::string needles[] = {"q", "xq", "aab", "Zebra", std::string(15, 'a') + "B",
                                 std::string(31, 'm') + "N", "the quick brown fox jumps over a dog",
                                 std::string(38, 'a') + "b", std::string(70, 'a') + "Ab"};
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
