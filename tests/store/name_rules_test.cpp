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

}  // namespace
