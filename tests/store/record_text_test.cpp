// Record text in and out of files, and a module's records planned in
// another encoding: what a file's first bytes give, where the characters a
// module cannot store stand, and what a conversion refuses, cuts and
// continues.
#include "store/record_text.h"

#include <gtest/gtest.h>

#include "module_builder.h"
#include "store/module_convert.h"

using namespace fixture;

namespace {

using pm::TextEncoding;

// FileBytes::Start says that more of the file may follow, so an incomplete last character is
// dropped without the text being called damaged. Without it the bytes count as the whole file, and
// the same ending makes the text fall back to the legacy encoding.
TEST(RecordText, TheFirstBytesOfAFileLeaveOutACharacterCutOffAndAreNotTakenForACodePage) {
  // "Café" with its two-byte character cut in half, and UTF-16 cut inside
  // a unit and inside a pair.
  ImportedText utf8 = importText("Caf\xC3", TextEncoding::Utf8, pm::kLegacyEncoding, FileBytes::Start);
  EXPECT_EQ(utf8.kind, pm::FileTextKind::Utf8);
  EXPECT_EQ(utf8.bytes, "Caf");
  // The length is passed because the text contains a NUL. FF FE marks little-endian UTF-16, "a"
  // and the NUL form one unit, and "b" is half of the next. The literal is split because "a" would
  // otherwise be read as part of the hex escape.
  ImportedText unit = importText(std::string("\xFF\xFE"
                                             "a\0b",
                                             5),
                                 TextEncoding::Utf8, pm::kLegacyEncoding, FileBytes::Start);
  EXPECT_FALSE(unit.damaged);
  EXPECT_EQ(unit.bytes, "a");
  // The last unit is D83D, the first half of a surrogate pair whose second half is not there.
  ImportedText pair = importText(std::string("\xFF\xFE"
                                             "a\0\x3D\xD8",
                                             6),
                                 TextEncoding::Utf8, pm::kLegacyEncoding, FileBytes::Start);
  EXPECT_FALSE(pair.damaged);
  EXPECT_EQ(pair.bytes, "a");
  // The same bytes as a whole file are broken, and said to be.
  ImportedText whole = importText("Caf\xC3", TextEncoding::Utf8, pm::kLegacyEncoding);
  EXPECT_TRUE(whole.legacy());
  EXPECT_EQ(importNotice(whole), "The file is not UTF-8 text: it is read as Code page 850.");
}

TEST(RecordText, EachCharacterACodePageCannotStoreIsNamedWithItsLineAndColumn) {
  // Lines end in CR LF, LF and a lone CR; columns count characters.
  ImportedText t = importText("a\xE2\x82\xAC\r\nb\nc\xC3\xA9\xE6\x9D\xB1\rd\xE2\x82\xAC", TextEncoding::Cp850,
                              pm::kLegacyEncoding);
  // One character that cannot be stored is enough to withhold the whole text, so a caller gets no
  // partly converted bytes.
  EXPECT_TRUE(t.bytes.empty());
  ASSERT_EQ(t.unstorable.size(), 3u);
  EXPECT_EQ(describeUnstorable(t.unstorable),
            "\"\xE2\x82\xAC\" (U+20AC) at line 1, column 2, \"\xE6\x9D\xB1\" (U+6771) at line 3, column 3, "
            "\"\xE2\x82\xAC\" (U+20AC) at line 4, column 2");
  // The limit is the number of characters spelled out; the others are only counted, here 3 - 1 =
  // 2.
  EXPECT_EQ(describeUnstorable(t.unstorable, 1), "\"\xE2\x82\xAC\" (U+20AC) at line 1, column 2 and 2 more");
  // Stored, the text takes CR LF line ends in the code page.
  EXPECT_EQ(importText("a\xC3\xA9\nb\rc", TextEncoding::Cp850, pm::kLegacyEncoding).bytes, "a\x82\r\nb\r\nc");
}

TEST(RecordText, ATextGoesOutAsUtf8WithTheLineEndsAskedFor) {
  // Without a third argument the line ends become CR LF. A lone LF or CR gains its partner, and an
  // existing CR LF is not doubled.
  EXPECT_EQ(textForFile("Caf\x82\nna\x8Bve\r\nend\r", TextEncoding::Cp850),
            "Caf\xC3\xA9\r\nna\xC3\xAFve\r\nend\r\n");
  EXPECT_EQ(textForFile("Caf\xC3\xA9\r\nx", TextEncoding::Utf8, Ends::Lf), "Caf\xC3\xA9\nx");
}

// The folders are dropped and the extension stays in the name. A character the encoding cannot
// store makes the call fail and is handed back through the last argument, while a name that is
// merely too long is shortened and still succeeds.
TEST(RecordText, AFileNameBecomesARecordNameOfTheModule) {
  std::string name;
  EXPECT_TRUE(recordNameOfFile("/home/me/Caf\xC3\xA9.txt", TextEncoding::Cp850, &name));
  EXPECT_EQ(name, "Caf\x82.txt");
  char32_t bad = 0;
  EXPECT_FALSE(recordNameOfFile("notes/\xE2\x82\xAC.txt", TextEncoding::Cp850, &name, &bad));
  EXPECT_EQ(bad, U'\u20AC');
  EXPECT_TRUE(recordNameOfFile(std::string(37, 'n') + "\xE2\x82\xAC", TextEncoding::Utf8, &name));
  EXPECT_EQ(name, std::string(37, 'n'));  // 40 bytes: the euro sign does not fit whole
}

TEST(ModuleConversion, RecordsTakeTheNewEncodingAndWhatNoLongerFitsIsNamed) {
  constexpr unsigned L = 1000;
  // An empty expected list stands for a conversion that must be refused; the loop below relies on
  // this.
  struct Case {
    const char* what;
    std::vector<StoredRecord> records;
    TextEncoding from, to;
    std::vector<StoredRecord> expected;  // when possible
    std::vector<std::string> faults;     // refusals, then changes, as described
  };
  // The text fits its slot before the conversion, since a length of 1000 leaves 999 bytes beside
  // the terminator.
  const std::string full(998, '\x82');  // 998 bytes of code page 850, 1996 in UTF-8
  // Each character takes two bytes, so an odd limit of 999 would split one. The first piece
  // therefore ends at 998 bytes, and the other 998 fit into one further record.
  const std::string fullUtf8 = [] {
    std::string s;
    for (int i = 0; i < 998; ++i) s += "\xC3\xA9";
    return s;
  }();
  // In UTF-8 these 39 characters take 78 bytes. The 39-byte limit falls inside the twentieth, so
  // 19 characters, 38 bytes, remain. A second record named with just those 19 then has the same
  // name, which refuses the conversion.
  const std::string longName(39, '\x82');
  // A continuation takes the first free number, so "Letter 3" follows because "Letter 2" is taken,
  // and it stands after the existing records.
  const Case cases[] = {
      {"code page 850 to UTF-8",
       {{"Caf\x82", "na\x8Bve\r\nx"}},
       TextEncoding::Cp850,
       TextEncoding::Utf8,
       {{"Caf\xC3\xA9", "na\xC3\xAFve\r\nx"}},
       {}},
      {"a text that grows past its slot goes on in a record of the next free number",
       {{"Letter", full}, {"Letter 2", "kept"}},
       TextEncoding::Cp850,
       TextEncoding::Utf8,
       {{"Letter", fullUtf8.substr(0, 998)}, {"Letter 2", "kept"}, {"Letter 3", fullUtf8.substr(998)}},
       {"\"Letter\": its text takes 1996 bytes in UTF-8, more than the 999 its slot holds; the rest goes on "
        "in new "
        "records"}},
      {"a name that grows past 39 bytes is cut at a character",
       {{longName, "x"}},
       TextEncoding::Cp850,
       TextEncoding::Utf8,
       {{pm::toUtf8(longName.substr(0, 19), TextEncoding::Cp850), "x"}},
       {"\"" + pm::toUtf8(longName, TextEncoding::Cp850) +
        "\": its name takes 78 bytes in UTF-8 and is cut to 39"}},
      {"two names the cut makes one",
       {{longName, "a"}, {longName.substr(0, 19), "b"}},
       TextEncoding::Cp850,
       TextEncoding::Utf8,
       {},
       {"\"" + pm::toUtf8(longName, TextEncoding::Cp850) +
            "\": its name, cut to 39 bytes in UTF-8, is another record's",
        "\"" + pm::toUtf8(longName, TextEncoding::Cp850) +
            "\": its name takes 78 bytes in UTF-8 and is cut to 39"}},
      {"characters the code page cannot store",
       {{"Prices", "5 \xE2\x82\xAC\r\nok"}, {"\xE6\x9D\xB1", "x"}},
       TextEncoding::Utf8,
       TextEncoding::Cp850,
       {},
       {"\"Prices\": its text holds \"\xE2\x82\xAC\" (U+20AC) at line 1, column 3, which Code page 850 "
        "cannot store",
        "\"\xE6\x9D\xB1\": its name holds \"\xE6\x9D\xB1\" (U+6771), which Code page 850 cannot store"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModuleConversion plan = convertRecords(c.records, c.from, c.to, L);
    std::vector<std::string> faults;
    // Refusals are gathered before changes, and the expected lists depend on that order. A plan
    // can have both, as when a cut name meets another record's.
    for (const ConversionFault& f : plan.refusals) faults.push_back(describeFault(f, c.to, L));
    for (const ConversionFault& f : plan.changes) faults.push_back(describeFault(f, c.to, L));
    EXPECT_EQ(faults, c.faults);
    // Changes alone do not stop a conversion: a shortened name or a continued text still leaves
    // the plan possible.
    EXPECT_EQ(plan.possible(), !c.expected.empty());
    if (c.expected.empty()) continue;
    ASSERT_EQ(plan.records.size(), c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      EXPECT_EQ(plan.records[k].name, c.expected[k].name) << k;
      // The texts are compared inside EXPECT_TRUE, so a failure prints the record's position and
      // not close to a thousand bytes of text.
      EXPECT_TRUE(plan.records[k].text == c.expected[k].text) << k;
    }
  }

  // Continuations that would take the module past its 1000 records.
  std::vector<StoredRecord> many;
  // Each of the 600 texts needs one continuation, which would make 1200 records.
  for (int k = 0; k < 600; ++k) many.push_back({"Note " + std::to_string(k), full});
  ModuleConversion plan = convertRecords(many, TextEncoding::Cp850, TextEncoding::Utf8, L);
  EXPECT_TRUE(plan.tooMany);
  EXPECT_FALSE(plan.possible());
}

TEST(ModuleConversion, AModulesRecordsAreReadInIndexOrder) {
  TempDir dir;
  std::string path = dir.file("OLD.QNB");
  writeFile(path, buildModule(1000, {{"Caf\x82", "na\x8Bve"}, {"Second", ""}}));
  unsigned len = 0;
  std::vector<StoredRecord> records;
  // The names and texts come back as the bytes the module stores, still in its code page;
  // converting them is left to convertRecords.
  ASSERT_TRUE(readAllRecords(path, &len, &records));
  EXPECT_EQ(len, 1000u);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "Caf\x82");
  EXPECT_EQ(records[0].text, "na\x8Bve");
  // A record with an empty text is still a record and keeps its place in the list.
  EXPECT_EQ(records[1].text, "");
  EXPECT_FALSE(readAllRecords(dir.file("NONE.QNB"), &len, &records));
}

}  // namespace
