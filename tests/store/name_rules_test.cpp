#include "store/name_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(NameRules, NewNamesByTheRulesOfTheAddWindow) {
  auto index = std::make_unique<DAT[]>(MAXRECS);
  std::memset(index.get(), 0, INDEXSIZE);
  std::strcpy(index[0].recName, "Shopping list");
  std::strcpy(index[1].recName, "Plan");
  std::strcpy(index[2].recName, "Hidden");  // beyond n: not a record
  struct {
    std::string name;
    NameFault fault;
  } cases[] = {
      {"abc", NameFault::None},
      {"ab", NameFault::TooShort},
      {"", NameFault::TooShort},
      {std::string(39, 'x'), NameFault::None},
      {std::string(40, 'x'), NameFault::TooLong},
      {"SHOPPING LIST", NameFault::Taken},
      {"plan", NameFault::Taken},
      {"Plan ", NameFault::None},
      {"Hidden", NameFault::None},
      {"tab\there", NameFault::Control},
      {"del\x7f", NameFault::Control},
      {"Caf\xc3\xa9", NameFault::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(newNameFault(index.get(), 2, c.name), c.fault);
  }
  EXPECT_EQ(findRecordName(index.get(), 2, "PLAN"), 1);
  EXPECT_EQ(findRecordName(index.get(), 2, "Hidden"), -1);
  // Only A to Z fold: bytes above 127 are compared as they are.
  EXPECT_FALSE(sameRecordName("Caf\xc3\xa9", "CAF\xc3\x89"));
}

// A typed text as a name: the module's bytes, at most 39 of them and never
// part of a character, ended before a character the module cannot store.
TEST(NameRules, NamesFromTypedTextKeepWholeCharactersTheModuleStores) {
  using pm::TextEncoding;
  std::string e38 = std::string(38, 'x') + "\xc3\xa9";  // 40 bytes, 39 characters
  struct {
    std::string typed;
    TextEncoding encoding;
    std::string name;
    char32_t refused;
  } cases[] = {
      {"Quayside", TextEncoding::Utf8, "Quayside", 0},
      {std::string(45, 'q'), TextEncoding::Utf8, std::string(39, 'q'), 0},
      {e38, TextEncoding::Utf8, std::string(38, 'x'), 0},
      {e38, TextEncoding::Cp850, std::string(38, 'x') + "\x82", 0},
      {"Caf\xc3\xa9 \xe2\x82\xac 5", TextEncoding::Cp850, "Caf\x82 ", U'\u20AC'},
      {"Caf\xc3\xa9 \xe2\x82\xac 5", TextEncoding::Cp1252, "Caf\xe9 \x80 5", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    char32_t refused = 1;
    EXPECT_EQ(nameFromUtf8(c.typed, c.encoding, &refused), c.name);
    EXPECT_EQ(refused, c.refused);
  }
}

}  // namespace

namespace {

TEST(NameRules, SideNamesKeepToTheNameRules) {
  std::vector<std::string> taken = {"Plan", "Plan (2)", "Plan (mine)"};
  auto isTaken = [&taken](std::string_view n) {
    for (const std::string& t : taken)
      if (sameRecordName(t, n)) return true;
    return false;
  };
  EXPECT_EQ(sideName("Plan", "", pm::TextEncoding::Utf8, isTaken), "Plan (3)");
  EXPECT_EQ(sideName("PLAN", "mine", pm::TextEncoding::Utf8, isTaken), "PLAN (mine 2)");
  EXPECT_EQ(sideName("Shopping", "mine", pm::TextEncoding::Utf8, isTaken), "Shopping (mine)");
  // A long name is cut to make room, never inside a character: 36 bytes of
  // "é" (two bytes each) keep 17 of them before " (2)".
  std::string e18;
  for (int i = 0; i < 18; ++i) e18 += "\xc3\xa9";
  std::string cut = sideName(e18 + "xx", "", pm::TextEncoding::Utf8, isTaken);
  EXPECT_LE(cut.size(), static_cast<size_t>(MAXNAMELEN));
  EXPECT_EQ(cut, e18.substr(0, 34) + " (2)");
  EXPECT_TRUE(pm::isValidUtf8(cut));
  // In a code page every byte is a character.
  EXPECT_EQ(sideName(std::string(39, '\x82'), "", pm::TextEncoding::Cp850, isTaken),
            std::string(35, '\x82') + " (2)");
}

}  // namespace
