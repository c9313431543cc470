// A module's encoding from its bytes: names and texts all UTF-8 (or ASCII,
// or nothing) make it UTF-8; one record in code page 850 makes it legacy.
#include "store/module_encoding.h"

#include <gtest/gtest.h>

#include "module_builder.h"

using namespace fixture;

TEST(ModuleEncoding, FoundFromNamesAndTexts) {
  struct Case {
    const char* what;
    std::vector<Rec> recs;
    pm::TextEncoding expected;
    std::vector<int> notUtf8;
  } cases[] = {
      {"empty", {}, pm::TextEncoding::Utf8, {}},
      {"ascii", numberedRecs(3), pm::TextEncoding::Utf8, {}},
      {"utf-8",
       {{"Caf\xC3\xA9", "na\xC3\xAFve \xE2\x82\xAC"}, {"Tokyo", "\xE6\x9D\xB1\xE4\xBA\xAC"}},
       pm::TextEncoding::Utf8,
       {}},
      {"cp850 text", {{"A", "plain"}, {"B", "caf\x82"}}, pm::TextEncoding::Cp850, {1}},
      {"cp850 name", {{"Caf\x82", "plain"}, {"B", "x"}, {"C", "\x81"}}, pm::TextEncoding::Cp850, {0, 2}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.file("M.QNB");
    writeFile(path, buildModule(1000, c.recs));
    EXPECT_EQ(detectModuleEncoding(path), c.expected) << c.what;
    EXPECT_EQ(recordsNotUtf8(path), c.notUtf8) << c.what;
  }
}

TEST(ModuleEncoding, BytesPastTheTextsEndDoNotCount) {
  TempDir dir;
  std::string path = dir.file("M.QNB");
  Bytes module = buildModule(1000, {{"A", "short"}});
  module[slotOffset(1000, 0) + SLOTHEADER + 10] = '\x82';  // after the NUL: not text
  writeFile(path, module);
  EXPECT_EQ(detectModuleEncoding(path), pm::TextEncoding::Utf8);
  EXPECT_EQ(detectModuleEncoding(dir.file("MISSING.QNB")), pm::TextEncoding::Utf8);
}
