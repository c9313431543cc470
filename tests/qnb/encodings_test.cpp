// qnb and the encodings of modules, as whole processes: a module written in
// code page 850 (é as 0x82) prints as UTF-8 and is found by UTF-8 names and
// strings; its encoding comes from --encoding, ./QUILLET.INI or its bytes;
// qnb convert writes it in UTF-8 and back, naming what it cannot store and
// what no longer fits; every export is UTF-8 and comes back as it went;
// text files of every encoding go in as record text.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "../store/module_builder.h"
#include "platform/pm_text.h"
#include "run_program.h"

using namespace fixture;
using qnbtest::Ran;
using qnbtest::runProgram;

namespace {

// Runs qnb as a separate process on two small modules, one in code page 850 and one in UTF-8, and
// compares its output, its exit status and the bytes it stores. The fixture writes both modules
// anew for each test into a directory of its own, where qnb also runs, so plain file names and
// ./QUILLET.INI are found there. Tests chain commands, each reading the files the one before it
// left, and look at the results both through qnb and directly in the module's bytes.
const std::string kQnb = QNB_PROGRAM;

// "Café meeting" and "Résumé" in code page 850, and the same in UTF-8.
const std::vector<Rec> kOld = {{"Caf\x82 meeting", "Lunch at the caf\x82.\r\nNa\x8Bve plan."},
                               {"R\x82sum\x82", "Two pages."}};
// Shares a name with kOld once both are read as UTF-8, so one command line can address either
// module. "Prices" holds a euro sign, which code page 850 lacks; the refused conversion and the
// search that finds nothing in OLD.QNB depend on it.
const std::vector<Rec> kNew = {{"Caf\xC3\xA9 meeting", "Lunch at the caf\xC3\xA9.\r\nNa\xC3\xAFve plan."},
                               {"Prices", "5 \xE2\x82\xAC a caf\xC3\xA9."}};

// Tests may overwrite OLD.QNB and NEW.QNB freely, since each has its own fixture object and with
// it its own directory.
class QnbEncodings : public ::testing::Test {
 protected:
  // Also called from inside a test to put both modules back to their two records.
  void SetUp() override {
    writeFile(dir_.file("OLD.QNB"), buildModule(1000, kOld));
    writeFile(dir_.file("NEW.QNB"), buildModule(1000, kNew));
  }
  Ran qnb(const std::vector<std::string>& args, const std::string& input = "") {
    return runProgram(kQnb, args, dir_.path().string(), input);
  }
  // Reads the file again on every call, so it sees what the last qnb run stored. It gives the
  // bytes as stored, without decoding, and fits only modules with records of 1000 bytes.
  std::string slotText(const std::string& module, int k) {
    return textAt(readFile(dir_.file(module)), 1000, k);
  }
  DAT entry(const std::string& module, int k) { return entryAt(readFile(dir_.file(module)), k); }
  // Judges the output by a tool other than qnb: iconv fails on bytes that are not valid UTF-8. The
  // shell receives the first argument after its command as $0, so the file name needs no quoting
  // inside the command text.
  bool passesIconv(const std::string& file) {
    return runProgram("/bin/sh", {"-c", "iconv -f utf-8 -t utf-8 \"$0\" > /dev/null", file},
                      dir_.path().string())
               .status == 0;
  }

  TempDir dir_;
};

TEST_F(QnbEncodings, ACodePageModulePrintsAsUtf8AndIsFoundByUtf8NamesAndStrings) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"list", {"list", "OLD.QNB"}, 0, "Caf\xC3\xA9 meeting\nR\xC3\xA9sum\xC3\xA9\n"},
      {"list as stored", {"list", "--raw", "OLD.QNB"}, 0, "Caf\x82 meeting\nR\x82sum\x82\n"},
      {"show by a UTF-8 name",
       {"show", "OLD.QNB", "caf\xC3\xA9 MEETING"},
       0,
       "Lunch at the caf\xC3\xA9.\r\nNa\xC3\xAFve plan."},
      {"show with LF line ends",
       {"show", "--lf", "OLD.QNB", "Caf\xC3\xA9 meeting"},
       0,
       "Lunch at the caf\xC3\xA9.\nNa\xC3\xAFve plan."},
      {"show as stored", {"show", "--raw", "OLD.QNB", "Caf\xC3\xA9 meeting"}, 0, kOld[0].text},
      {"show of the same name in a UTF-8 module",
       {"show", "NEW.QNB", "Caf\xC3\xA9 meeting"},
       0,
       kNew[0].text},
      {"show read as Windows-1252",
       {"show", "--encoding", "cp1252", "OLD.QNB", "R\xE2\x80\x9Asum\xE2\x80\x9A"},
       0,
       "Two pages."},
      {"search of both kinds",
       {"search", "-i", "CAF\xC3\xA9", "NEW.QNB", "OLD.QNB"},
       0,
       "NEW.QNB: Caf\xC3\xA9 meeting\nNEW.QNB: Prices\nOLD.QNB: Caf\xC3\xA9 meeting\n"},
      {"search of names",
       {"search", "--names", "sum\xC3\xA9", "NEW.QNB", "OLD.QNB"},
       0,
       "OLD.QNB: R\xC3\xA9sum\xC3\xA9\n"},
      {"search of a string code page 850 cannot hold",
       {"search", "5 \xE2\x82\xAC", "OLD.QNB", "NEW.QNB"},
       0,
       "NEW.QNB: Prices\n"},
      {"check",
       {"check", "OLD.QNB", "NEW.QNB"},
       0,
       "OLD.QNB: ok, 2 records of 1000 bytes, Code page 850 text\nNEW.QNB: ok, 2 records of 1000 bytes\n"},
      {"check of a UTF-8 module",
       {"check", "--encoding", "utf-8", "OLD.QNB"},
       1,
       "OLD.QNB: record 'Caf\xC3\xA9 meeting' (slot 0): its name is not valid UTF-8 (byte 0x82 at line 1, "
       "column 4)\n"
       "OLD.QNB: record 'Caf\xC3\xA9 meeting' (slot 0): its text is not valid UTF-8 (byte 0x82 at line 1, "
       "column 17)\n"
       "OLD.QNB: record 'R\xC3\xA9sum\xC3\xA9' (slot 1): its name is not valid UTF-8 (byte 0x82 at line 1, "
       "column 2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ran ran = qnb(c.args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_EQ(ran.out, c.out);
  }
  // The program's setting in ./QUILLET.INI is taken: 0x82 is "‚" in
  // Windows-1252.
  std::ofstream(dir_.file("QUILLET.INI")) << "[ENCODING]\n" << dir_.file("OLD.QNB") << " = s:cp1252\n";
  // Has to come after the loop: with this setting in place, the rows above that rely on OLD.QNB
  // being taken as code page 850 would fail.
  EXPECT_EQ(qnb({"list", "OLD.QNB"}).out, "Caf\xE2\x80\x9A meeting\nR\xE2\x80\x9Asum\xE2\x80\x9A\n");
}

// The faults of a damaged code page module quote its names in UTF-8, as
// every other output of qnb does.
TEST_F(QnbEncodings, CheckAndRepairOfACodePageModuleQuoteItsNamesInUtf8) {
  Bytes module = buildModule(1000, kOld);
  DAT e = entryAt(module, 0);
  // Eight times the 5 bytes of "Caf\x82 " make 40, which fills the name and leaves no room for a
  // terminator.
  std::memcpy(e.recName, "Caf\x82 Caf\x82 Caf\x82 Caf\x82 Caf\x82 Caf\x82 Caf\x82 Caf\x82 ", NAMELEN);
  putEntry(module, 0, e);
  writeFile(dir_.file("OLD.QNB"), module);
  std::string cafes;
  // The messages quote 39 of the 40 bytes: seven times 5 bytes, then 4 without the last space. In
  // UTF-8 each é becomes two bytes, so the quoted name is longer than the stored one.
  for (int i = 0; i < 7; ++i) cafes += "Caf\xC3\xA9 ";
  cafes += "Caf\xC3\xA9";

  Ran check = qnb({"check", "OLD.QNB"});
  EXPECT_EQ(check.status, 1) << check.err;
  // One change gives two findings, because the slot header still holds the old name and now
  // differs from the entry.
  EXPECT_EQ(check.out, "OLD.QNB: entry 0: name without terminator '" + cafes +
                           "'\n"
                           "OLD.QNB: slot 0 ('" +
                           cafes + "'): its header names 'Caf\xC3\xA9 meeting'\n");
  Ran repair = qnb({"repair", "OLD.QNB", "NEW2.QNB"});
  EXPECT_EQ(repair.status, 0) << repair.err;
  // The name in the slot header is whole, so it replaces the broken one. No text is lost, hence
  // status 0.
  EXPECT_EQ(repair.out,
            "OLD.QNB: entry 0's name had no terminator; saved the record under the name in its slot header, "
            "'Caf\xC3\xA9 meeting'\n"
            "NEW2.QNB: saved 2 of 2 records, 1000 bytes each\n");
}

TEST_F(QnbEncodings, ConvertWritesANewModuleThatShowsTheSameAndBack) {
  Ran to8 = qnb({"convert", "OLD.QNB", "UTF8.QNB", "--to", "utf-8"});
  ASSERT_EQ(to8.status, 0) << to8.err;
  EXPECT_EQ(to8.out, "UTF8.QNB: 2 records in UTF-8, 1000 bytes each\n");
  // Looks at the stored bytes, since show and list print UTF-8 for either kind of module and could
  // not tell them apart.
  EXPECT_STREQ(entry("UTF8.QNB", 0).recName, "Caf\xC3\xA9 meeting");
  EXPECT_EQ(slotText("UTF8.QNB", 0), "Lunch at the caf\xC3\xA9.\r\nNa\xC3\xAFve plan.");
  for (const char* name : {"Caf\xC3\xA9 meeting", "R\xC3\xA9sum\xC3\xA9"})
    EXPECT_EQ(qnb({"show", "UTF8.QNB", name}).out, qnb({"show", "OLD.QNB", name}).out) << name;
  // check names an encoding only for the code page module; a UTF-8 one gets the plain line.
  EXPECT_EQ(qnb({"check", "UTF8.QNB"}).out, "UTF8.QNB: ok, 2 records of 1000 bytes\n");
  ASSERT_EQ(qnb({"convert", "UTF8.QNB", "BACK.QNB", "--to", "cp850"}).status, 0);
  // Going to UTF-8 and back must give the same file byte for byte, not just the same texts.
  EXPECT_EQ(readFile(dir_.file("BACK.QNB")), readFile(dir_.file("OLD.QNB")));

  // Refused, with nothing written: a character code page 850 cannot store,
  // an OUT that exists, an unknown encoding.
  Ran euro = qnb({"convert", "NEW.QNB", "CP.QNB", "--to", "cp850"});
  EXPECT_EQ(euro.status, 2);
  // Columns count characters from 1: "5" and a space come first, so the euro sign is at column 3.
  // The é in the same text is no obstacle, as code page 850 has it.
  EXPECT_EQ(
      euro.err,
      "qnb convert: 'NEW.QNB': \"Prices\": its text holds \"\xE2\x82\xAC\" (U+20AC) at line 1, column 3, "
      "which Code page 850 cannot store\nqnb convert: nothing was written\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("CP.QNB")));
  // UTF8.QNB is there from the first conversion of this test, which is what makes this one fail.
  EXPECT_NE(qnb({"convert", "OLD.QNB", "UTF8.QNB", "--to", "utf-8"}).err.find("already exists"),
            std::string::npos);
  EXPECT_NE(qnb({"convert", "OLD.QNB", "X.QNB", "--to", "ebcdic"}).err.find("unknown encoding"),
            std::string::npos);
}

TEST_F(QnbEncodings, ConvertNamesWhatNoLongerFitsAndWritesItOnlyWhenForced) {
  // 998 bytes of é in code page 850: 1996 in UTF-8, more than a slot holds.
  writeFile(dir_.file("FULL.QNB"), buildModule(1000, {{"Accents", std::string(998, '\x82')}}));
  Ran refused = qnb({"convert", "FULL.QNB", "OUT.QNB", "--to", "utf-8"});
  EXPECT_EQ(refused.status, 2);
  // A record of 1000 bytes holds 999 of text, one being kept for the terminator. Without --force,
  // a change of this kind only gets reported.
  EXPECT_EQ(
      refused.err,
      "qnb convert: 'FULL.QNB': \"Accents\": its text takes 1996 bytes in UTF-8, more than the 999 its slot "
      "holds; the rest goes on in new records\nqnb convert: nothing was written; --force writes 'OUT.QNB' "
      "with these changes\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("OUT.QNB")));
  Ran forced = qnb({"convert", "--force", "FULL.QNB", "OUT.QNB", "--to", "utf-8"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(qnb({"list", "OUT.QNB"}).out, "Accents\nAccents 2\n");
  // The two parts joined must be the whole converted text, so nothing is dropped or doubled where
  // it was split.
  EXPECT_EQ(slotText("OUT.QNB", 0) + slotText("OUT.QNB", 1),
            pm::toUtf8(std::string(998, '\x82'), pm::kLegacyEncoding));
  // 999 bytes have room for 499 é of two bytes each, which is 998; filling the last byte would
  // split the next é. The other 998 of the 1996 bytes go to slot 1.
  EXPECT_EQ(slotText("OUT.QNB", 0).size(), 998u);  // never half a character
}

TEST_F(QnbEncodings, ExportsAreUtf8AndComeBackAsTheyWent) {
  // encoding is needed only to turn the stored record names into the UTF-8 that qnb takes on its
  // command line.
  struct Kind {
    const char* module;
    const std::vector<Rec>& records;
    pm::TextEncoding encoding;
    std::vector<Rec> copy;  // the module imported into: of the same kind
  };
  // The 0x82 in "Older" gives the copy bytes that mark it as code page 850, so the imported UTF-8
  // is turned back into that. The copy for NEW.QNB starts without records and stores UTF-8.
  const Kind kinds[] = {{"OLD.QNB", kOld, pm::TextEncoding::Cp850, {{"Older", "ol\x82"}}},
                        {"NEW.QNB", kNew, pm::TextEncoding::Utf8, {}}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.module);
    // Both rounds use the same directory, so in the second one export has to write over the
    // out.txt of the first.
    ASSERT_EQ(qnb({"export", kind.module, "out.txt"}).status, 0);
    EXPECT_TRUE(passesIconv(dir_.file("out.txt")));
    // The export imported again holds every text as it is stored; each text
    // written out by show and imported again is the same bytes.
    writeFile(dir_.file("copy.QNB"), buildModule(1000, kind.copy));
    ASSERT_EQ(qnb({"import", "--name", "Export", "copy.QNB", "out.txt"}).status, 0);
    // New records go behind those already there. With one record in the copy, the export lands in
    // slot 1 and the single texts in slots 2 and 3; with none, in 0, 1 and 2.
    int slot = static_cast<int>(kind.copy.size());
    std::string whole = slotText("copy.QNB", slot++);
    for (const Rec& r : kind.records) {
      // Searched for and not compared, because the export holds all the records of the module in
      // one text.
      EXPECT_NE(whole.find(r.text), std::string::npos) << r.name;
      std::ofstream(dir_.file("text.txt"), std::ios::binary)
          << qnb({"show", kind.module, pm::toUtf8(r.name, kind.encoding)}).out;
      EXPECT_TRUE(passesIconv(dir_.file("text.txt")));
      // The slot number keeps the record names apart; it moves on only in the comparison below.
      Ran in = qnb({"import", "--name", "Back " + std::to_string(slot), "copy.QNB", "text.txt"});
      ASSERT_EQ(in.status, 0) << in.err;
      EXPECT_EQ(slotText("copy.QNB", slot++), r.text) << r.name;
    }
  }
}

TEST_F(QnbEncodings, TextFilesOfEveryEncodingGoInAsRecordText) {
  // Has a bare LF, while the rows expect CR LF in the module: line ends are converted along with
  // the characters.
  const std::string utf8 = "Caf\xC3\xA9\nna\xC3\xAFve";
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> options;
    std::string module;
    int status;
    std::string text;  // as stored
    std::string err;   // a part of stderr
  };
  // The UTF-16 literal is split after its mark because a C right behind \xFE would be read as a
  // further hex digit. Its length of 12 is the mark plus five characters of two bytes, and must be
  // given since the text contains zeros. A lone CR, as at the end of this file and the
  // Windows-1252 one, is also stored as CR LF.
  const Case cases[] = {
      {"UTF-8 into code page 850", utf8, {}, "OLD.QNB", 0, "Caf\x82\r\nna\x8Bve", ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, {}, "NEW.QNB", 0, "Caf\xC3\xA9\r\nna\xC3\xAFve", ""},
      {"UTF-16LE with its mark",
       std::string("\xFF\xFE"
                   "C\0a\0f\0\xE9\0\r\0",
                   12),
       {},
       "NEW.QNB",
       0,
       "Caf\xC3\xA9\r\n",
       ""},
      {"Windows-1252 named with --from",
       "Caf\xE9 \x80\r",
       {"--from", "cp1252"},
       "NEW.QNB",
       0,
       "Caf\xC3\xA9 \xE2\x82\xAC\r\n",
       "is not UTF-8 text: it is read as Windows-1252"},
      {"a file not UTF-8 taken in the module's code page",
       "Caf\x82",
       {},
       "OLD.QNB",
       0,
       "Caf\x82",
       "it is read as Code page 850 (--from names another)"},
      {"a character the module cannot store",
       "x\n\xE2\x82\xAC",
       {},
       "OLD.QNB",
       2,
       "",
       "'in.txt' holds characters that Code page 850 cannot store: \"\xE2\x82\xAC\" (U+20AC) at line 2, "
       "column 1; "
       "nothing was written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row adds a record, so both modules are put back to two; otherwise a later row's text
    // would not be in slot 2, where it is looked for.
    SetUp();
    std::ofstream(dir_.file("in.txt"), std::ios::binary) << c.file;
    std::vector<std::string> args = {"add"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {c.module, "In text", "in.txt"});
    Ran ran = qnb(args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    // A refused file leaves no third record to read.
    if (c.status == 0) EXPECT_EQ(slotText(c.module, 2), c.text);
  }
  // A UTF-8 file name names its record in the module's encoding.
  std::ofstream(dir_.file("R\xC3\xA9sum\xC3\xA9 2.txt")) << "x";
  // The last row was refused, so OLD.QNB still has two records and this import takes slot 2. The
  // record is named after the whole file name, extension included.
  Ran named = qnb({"import", "OLD.QNB", "R\xC3\xA9sum\xC3\xA9 2.txt"});
  EXPECT_EQ(named.out, "R\xC3\xA9sum\xC3\xA9 2.txt\n");
  // The name is stored with one byte for each é, although it came in and was printed as UTF-8.
  EXPECT_STREQ(entry("OLD.QNB", 2).recName, "R\x82sum\x82 2.txt");
}

}  // namespace
