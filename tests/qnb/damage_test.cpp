// qnb check flags each damage the store's readers guard against, and qnb
// repair makes of each a module that passes the check, never changing the
// damaged one.
#include <gtest/gtest.h>

#include <filesystem>

#include "../store/module_builder.h"
#include "run_program.h"
#include "store/journal.h"

using namespace fixture;
using qnbtest::Ran;
using qnbtest::runProgram;

namespace {

const std::string kQnb = QNB_PROGRAM;

Bytes withEntry(Bytes b, int i, void (*change)(DAT&)) {
  DAT e = entryAt(b, i);
  change(e);
  putEntry(b, i, e);
  return b;
}

Bytes withBytes(Bytes b, long offset, const std::string& raw) {
  if (b.size() < offset + raw.size()) b.resize(offset + raw.size(), 0);
  std::memcpy(b.data() + offset, raw.data(), raw.size());
  return b;
}

Bytes cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

const std::vector<Rec> kRecs = {
    {"Shopping list", "Milk\r\nBread"}, {"Meeting notes", "Budget review."}, {"Garden plan", "Tomatoes."}};
const Bytes kSound = buildModule(1000, kRecs);

// An append stopped after its slot and half its index were written: the
// journal holds the old index and the old length.
struct Interrupted {
  Bytes module, journal;
};
Interrupted interruptedAppend() {
  std::vector<Rec> four = kRecs;
  four.push_back({"Half written", "gone"});
  Bytes after = buildModule(1000, four);
  after = withBytes(after, 3 * 44, std::string(20, 'Z'));  // the index write was torn
  JournalContents c;
  c.oldLength = static_cast<int64_t>(kSound.size());
  c.minLength = c.oldLength;
  c.maxLength = static_cast<int64_t>(after.size());
  c.regions = {{0, std::vector<char>(kSound.begin(), kSound.begin() + INDEXSIZE)}};
  c.identity = moduleIdentity(std::vector<char>(kSound.begin(), kSound.end()), c.oldLength, c.regions);
  std::vector<char> j = encodeJournal(c);
  return {after, Bytes(j.begin(), j.end())};
}

struct Damage {
  const char* what;
  Bytes module;
  Bytes journal;              // empty: none beside it
  std::string finding;        // check prints this
  int repairStatus;           // 0 all saved, 1 something lost
  std::string repairedNames;  // qnb list of the repaired module
};

TEST(QnbDamage, CheckFlagsEachDamageAndRepairMendsIt) {
  Interrupted stopped = interruptedAppend();
  const std::string allNames = "Garden plan\nMeeting notes\nShopping list\n";
  std::vector<Damage> cases = {
      {"short file",
       cut(kSound, slotOffset(1000, 1) + 600),
       {},
       "the file ends inside slot 1 ('Meeting notes'): 600 of its 1042 bytes are there, and the 1 slot after "
       "it is "
       "missing",
       1,
       "Meeting notes\nShopping list\n"},
      {"short index",
       cut(kSound, 2 * 44 + 10),
       {},
       "short file: 98 bytes, where the index alone takes 44000",
       1,
       ""},
      {"record length above 30000",
       withEntry(kSound, 0, [](DAT& e) { e.alIndex = 30001; }),
       {},
       "record length 30001 is above 30000 (the slots fit 1000)",
       0,
       allNames},
      {"record length 32767",
       withEntry(kSound, 0, [](DAT& e) { e.alIndex = 32767; }),
       {},
       "record length 32767 is above 30000 (the slots fit 1000)",
       0,
       allNames},
      {"name without terminator",
       withBytes(kSound, 44 + 4, std::string(40, 'X')),
       {},
       "entry 1: name without terminator 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX'",
       0,
       allNames},
      {"hole in the index",
       withBytes(kSound, 44 + 4, std::string(40, '\0')),
       {},
       "the index ends at entry 1, but 1 later entry holds a name (the first: entry 2 'Garden plan')",
       0,
       allNames},
      {"header names another record",
       withBytes(kSound, slotOffset(1000, 2) + 2, std::string("Other\0", 6)),
       {},
       "slot 2 ('Garden plan'): its header names 'Other'",
       0,
       allNames},
      {"text without terminator",
       withBytes(kSound, slotOffset(1000, 1) + SLOTHEADER, std::string(1000, 't')),
       {},
       "slot 1 ('Meeting notes'): text without terminator",
       0,
       allNames},
      {"two records of one name",
       withBytes(kSound, 2 * 44 + 4, std::string("meeting NOTES\0", 14)),
       {},
       "entries 1 and 2 have the same name 'meeting NOTES'",
       0,
       "Meeting notes\nmeeting NOTES (2)\nShopping list\n"},
      // The salvaged name is the one that gives way, not the intact record's.
      {"a name saved from a slot header that an intact record has",
       withBytes(withBytes(buildModule(1000, {{"Shopping list", "Milk"},
                                              {"Lost name", "salvaged"},
                                              {"Record 002", "intact"}}),
                           44 + 4, std::string(40, 'X')),
                 slotOffset(1000, 1) + 2, std::string("rECORD 002\0", 11)),
       {},
       "entry 1: name without terminator '" + std::string(39, 'X') + "'",
       0,
       "Record 002\nrECORD 002 (2)\nShopping list\n"},
      {"bytes after the last slot",
       withBytes(kSound, kSound.size(), "trailing"),
       {},
       "8 bytes lie after the last slot",
       0,
       allNames},
      {"stale journal", stopped.module, stopped.journal,
       "a journal of an interrupted change lies beside it: the next open rolls the change back (examined as "
       "rolled back)",
       0, allNames},
      {"torn journal", kSound, Bytes(100, 0x5A), "a torn journal lies beside it: the next open removes it", 0,
       allNames},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string cwd = dir.path().string();
    writeFile(dir.file("M.QNB"), c.module);
    if (!c.journal.empty()) writeFile(dir.file("M.QNB-journal"), c.journal);

    Ran check = runProgram(kQnb, {"check", "M.QNB"}, cwd);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("M.QNB: " + c.finding + "\n"), std::string::npos) << check.out;

    Ran repair = runProgram(kQnb, {"repair", "M.QNB", "R.QNB"}, cwd);
    EXPECT_EQ(repair.status, c.repairStatus) << repair.out << repair.err;
    Ran again = runProgram(kQnb, {"check", "R.QNB"}, cwd);
    EXPECT_EQ(again.status, 0) << again.out;
    Ran names = runProgram(kQnb, {"list", "R.QNB"}, cwd);
    EXPECT_EQ(names.out, c.repairedNames);

    // Neither looked at the damaged module through anything but reads.
    EXPECT_EQ(readFile(dir.file("M.QNB")), c.module);
    EXPECT_EQ(std::filesystem::exists(dir.file("M.QNB-journal")), !c.journal.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("R.QNB-journal")));
  }
}

TEST(QnbDamage, RepairSavesTextsAsStoredAndSaysWhatItLost) {
  TempDir dir;
  std::string cwd = dir.path().string();
  // Slot 2 is gone, and slot 1 ends inside its text.
  std::vector<Rec> recs = kRecs;
  recs[1].text = std::string(900, 'm');
  writeFile(dir.file("M.QNB"), cut(buildModule(1000, recs), slotOffset(1000, 1) + SLOTHEADER + 500));
  Ran repair = runProgram(kQnb, {"repair", "M.QNB", "R.QNB"}, cwd);
  EXPECT_EQ(repair.status, 1);
  EXPECT_EQ(repair.out,
            "M.QNB: saved 'Meeting notes' in part: the file ends inside its text (500 bytes kept)\n"
            "M.QNB: could not save 'Garden plan': the file ends before its text\n"
            "R.QNB: saved 2 of 3 records, 1000 bytes each\n");
  EXPECT_EQ(runProgram(kQnb, {"show", "R.QNB", "Shopping list"}, cwd).out, "Milk\r\nBread");
  EXPECT_EQ(runProgram(kQnb, {"show", "R.QNB", "Meeting notes"}, cwd).out, std::string(500, 'm'));
  Bytes r = readFile(dir.file("R.QNB"));
  EXPECT_EQ(r.size(), static_cast<std::size_t>(slotOffset(1000, 2)));
  EXPECT_EQ(entryAt(r, 0).alIndex, 1000);
}

// The index of a module whose stored length is damaged does not say how
// long its slots are; the slot headers do.
TEST(QnbDamage, RepairFindsTheRecordLengthFromTheSlots) {
  TempDir dir;
  std::string cwd = dir.path().string();
  Bytes m = withEntry(buildModule(4000, kRecs), 0, [](DAT& e) { e.alIndex = 31000; });
  writeFile(dir.file("M.QNB"), m);
  Ran repair = runProgram(kQnb, {"repair", "M.QNB", "R.QNB"}, cwd);
  EXPECT_EQ(repair.status, 0);
  EXPECT_NE(repair.out.find("took 4000, which its slots fit"), std::string::npos) << repair.out;
  EXPECT_EQ(runProgram(kQnb, {"show", "R.QNB", "Garden plan"}, cwd).out, "Tomatoes.");
  EXPECT_EQ(runProgram(kQnb, {"check", "R.QNB"}, cwd).out, "R.QNB: ok, 3 records of 4000 bytes\n");
}

}  // namespace
