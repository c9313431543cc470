// Every change of a module, stopped after each of its writes, fsyncs,
// truncations and renames, and crashed with the unsynced part kept, dropped
// or garbled, reopens to exactly the module before or after the change.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <functional>

#include "module_builder.h"
#include "store/journal.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

using namespace fixture;

namespace {

constexpr unsigned L = 1000;
const std::string DIR = "/notes";
const std::string MODULE = DIR + "/work.QNB";

struct Change {
  const char* what;
  int records;                // records of the module before the change
  std::function<int(Module&)> make;  // makes the change on the module read
  bool restoresIndex = true;  // a failed change leaves the Module's index as the file has it
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

std::vector<Change> changes() {
  return {
      {"append", 4, [](Module& m) { return appendRecord(m, 4, 4, *recordOf("Added", "appended text")); }},
      {"append to 0-byte module", -1,
       [](Module& m) { return appendRecord(m, 0, 0, *recordOf("First", "first text")); }},
      {"append three in one change", 4,
       [](Module& m) {
         static DATA recs[3];
         for (int i = 0; i < 3; ++i) {
           std::memset(&recs[i], 0, sizeof recs[i]);
           std::snprintf(recs[i].noteName, sizeof recs[i].noteName, "Piece %d", i + 1);
           std::memset(recs[i].noteText, 'a' + i, L - 1);
         }
         return appendRecords(m, 4, recs, 3);
       }},
      {"rewrite", 4, [](Module& m) { return rewriteRecord(m, 1, *recordOf("Changed", "rewritten text")); }},
      {"replace every record and append two", 4,
       [](Module& m) {
         static DATA recs[6];
         for (int i = 0; i < 6; ++i) {
           std::memset(&recs[i], 0, sizeof recs[i]);
           std::snprintf(recs[i].noteName, sizeof recs[i].noteName, "Converted %d", i + 1);
           std::memset(recs[i].noteText, 'k' + i, L - 1 - i);
         }
         return replaceRecords(m, 4, recs, 6);
       }},
      {"remove first", 4, [](Module& m) { return removeRecord(m, 4, 0, nullptr); }},
      {"remove middle", 4, [](Module& m) { return removeRecord(m, 4, 2, nullptr); }},
      {"remove last", 4, [](Module& m) { return removeRecord(m, 4, 3, nullptr); }},
      {"save index", 4, [](Module& m) { std::strcpy(m.recIndex[2].recName, "Renamed"); return saveIndex(m); },
       false},
  };
}

DiskImage startImage(const Change& c) {
  if (c.records < 0) return {{MODULE, Bytes{}}};
  return {{MODULE, buildModule(L, numberedRecs(c.records))}};
}

// Puts the disk in place, reads the module into m as a window would, and
// makes the change; the change's result.
int run(SimIo& sim, const Change& c, Module& m) {
  setStoreIo(&sim);
  EXPECT_EQ(readModuleIndex(MODULE.c_str(), &m), IndexRead::Loaded);
  // A 0-byte module takes the record length in effect.
  m.recIndex[0].alIndex = static_cast<int16_t>(L);
  m.FIXEDLEN = L;
  int rc = c.make(m);
  setStoreIo(nullptr);
  return rc;
}

// Opens the module after a crash the normal way and gives its bytes.
Bytes reopen(const DiskImage& disk) {
  SimIo sim(disk, {DIR});
  setStoreIo(&sim);
  getFLRecSize(MODULE.c_str());
  setStoreIo(nullptr);
  EXPECT_FALSE(sim.file(journalPath(MODULE))) << "journal left after the open";
  auto bytes = sim.file(MODULE);
  return bytes ? *bytes : Bytes{'?'};
}

class Crash : public ::testing::TestWithParam<Change> {};

TEST_P(Crash, ReopensToTheStateBeforeOrAfter) {
  const Change& c = GetParam();
  DiskImage start = startImage(c);
  Bytes before = start.at(MODULE);
  SimIo clean(start, {DIR});
  auto m = std::make_unique<Module>();
  ASSERT_EQ(run(clean, c, *m), 1);
  Bytes after = *clean.file(MODULE);
  ASSERT_NE(before, after);
  int points = clean.points();
  ASSERT_GT(points, 4);

  const CrashMode modes[] = {CrashMode::KeepAll, CrashMode::DropLast, CrashMode::GarbleLast,
                             CrashMode::DropUnsynced, CrashMode::DropNames, CrashMode::KeepLastOnly,
                             CrashMode::OddWrites, CrashMode::EvenWrites};
  int sawBefore = 0, sawAfter = 0;
  for (int point = 1; point <= points; ++point) {
    for (CrashMode mode : modes) {
      SCOPED_TRACE("stopped after change " + std::to_string(point) + ", crash mode " +
                   std::to_string(static_cast<int>(mode)));
      SimIo sim(start, {DIR});
      sim.stopAfter(point);
      run(sim, c, *m);
      ASSERT_TRUE(sim.stopped());
      Bytes found = reopen(sim.crashImage(mode));
      if (found == before) {
        ++sawBefore;
      } else if (found == after) {
        ++sawAfter;
      } else {
        ADD_FAILURE() << "module is neither the old nor the new one (" << found.size() << " bytes)";
      }
    }
  }
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

// A change whose write, fsync or truncation fails says so, and leaves the
// module as it was; one that answers 1 is on disk.
TEST_P(Crash, FailureAtAnyPointIsReportedAndUndone) {
  const Change& c = GetParam();
  DiskImage start = startImage(c);
  Bytes before = start.at(MODULE);
  SimIo clean(start, {DIR});
  auto m = std::make_unique<Module>();
  ASSERT_EQ(run(clean, c, *m), 1);
  Bytes after = *clean.file(MODULE);
  DAT cleanIndex[MAXRECS];
  std::memcpy(cleanIndex, m->recIndex, sizeof cleanIndex);

  for (int point = 1; point <= clean.points(); ++point) {
    SCOPED_TRACE("change " + std::to_string(point) + " fails");
    SimIo sim(start, {DIR});
    sim.failAt(point);
    int rc = run(sim, c, *m);
    Bytes found = reopen(sim.image());
    if (rc == 1) {
      EXPECT_EQ(found, after);
      EXPECT_EQ(std::memcmp(m->recIndex, cleanIndex, sizeof cleanIndex), 0);
    } else {
      EXPECT_EQ(found, before);
      if (c.records >= 0 && c.restoresIndex) {
        DAT loaded[MAXRECS];
        unsigned len = 0;
        SimIo back({{MODULE, before}}, {DIR});
        setStoreIo(&back);
        readModuleIndex(MODULE.c_str(), loaded, &len);
        setStoreIo(nullptr);
        // What the window holds in memory is still what the file holds.
        for (int i = 0; i < MAXRECS; ++i) ASSERT_STREQ(m->recIndex[i].recName, loaded[i].recName) << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, Crash, ::testing::ValuesIn(changes()), [](const auto& info) {
  std::string name = info.param.what;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// A journal left by a crash is rolled back only onto the module it was
// written for: when another file has taken the module's name meanwhile (a
// copy put back from a backup), that file is used as it is and the journal
// set aside, at every point of every change.
TEST_P(Crash, JournalNeverLandsOnAnotherModule) {
  const Change& c = GetParam();
  DiskImage start = startImage(c);
  SimIo clean(start, {DIR});
  auto m = std::make_unique<Module>();
  ASSERT_EQ(run(clean, c, *m), 1);
  Bytes backup = buildModule(L, {{"Kept", "from the backup"}, {"Also kept", "x"}});

  int setAside = 0;
  takeSetAsideJournals();
  for (int point = 1; point <= clean.points(); ++point) {
    for (CrashMode mode : {CrashMode::KeepAll, CrashMode::DropUnsynced}) {
      SCOPED_TRACE("stopped after change " + std::to_string(point));
      SimIo sim(start, {DIR});
      sim.stopAfter(point);
      run(sim, c, *m);
      DiskImage crashed = sim.crashImage(mode);
      crashed[MODULE] = backup;
      EXPECT_EQ(reopen(crashed), backup);
      setAside += static_cast<int>(takeSetAsideJournals().size());
    }
  }
  // Some of the points left a whole journal, which was set aside.
  EXPECT_GT(setAside, 0);
}

// A sound journal of this module: the bytes at 4..13 before the change.
std::vector<char> journalOf(const Bytes& module) {
  JournalContents c;
  c.oldLength = static_cast<int64_t>(module.size());
  c.minLength = c.oldLength;
  c.maxLength = c.oldLength + 100;
  c.regions = {{4, std::vector<char>(module.begin() + 4, module.begin() + 14)}};
  c.identity = moduleIdentity(std::vector<char>(module.begin(), module.end()), c.oldLength, c.regions);
  return encodeJournal(c);
}

TEST(Journal, TornJournalIsIgnoredAndSoundOneRolledBack) {
  Bytes module = buildModule(L, numberedRecs(2));
  Bytes changed = module;
  std::memset(changed.data() + 4, 'X', 10);
  changed.resize(changed.size() + 100);

  std::vector<char> journal = journalOf(module);
  Bytes sound(journal.begin(), journal.end());

  struct {
    const char* what;
    Bytes journal;
    Bytes expect;
  } cases[] = {
      {"sound", sound, module},
      {"torn", Bytes(sound.begin(), sound.begin() + static_cast<long>(sound.size()) - 9), changed},
      {"empty", Bytes{}, changed},
      {"one byte changed", [&] { Bytes b = sound; b[40] ^= 1; return b; }(), changed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes found = reopen({{MODULE, changed}, {journalPath(MODULE), c.journal}});
    EXPECT_EQ(found, c.expect);
  }
  EXPECT_TRUE(takeSetAsideJournals().empty());
}

// A sound journal whose module is not the file under its name (one byte the
// change does not touch differs, or the file is shorter), and a journal of
// the older format that names no module, are set aside under the next free
// name, reported, and never applied.
TEST(Journal, JournalOfAnotherModuleIsSetAsideNotApplied) {
  Bytes module = buildModule(L, numberedRecs(2));
  std::vector<char> journal = journalOf(module);
  Bytes sound(journal.begin(), journal.end());
  Bytes otherByte = module;
  otherByte[slotOffset(L, 1) + SLOTHEADER] ^= 1;  // a record text the change leaves alone
  Bytes shorter(module.begin(), module.end() - 1);
  Bytes longer = module;
  longer.resize(module.size() + 101);
  Bytes oldFormat = sound;
  oldFormat[7] = '1';
  {
    std::vector<char> v(oldFormat.begin(), oldFormat.end());
    sealJournal(v);
    oldFormat.assign(v.begin(), v.end());
  }
  struct {
    const char* what;
    Bytes module;
    Bytes journal;
  } cases[] = {
      {"another text", otherByte, sound},
      {"shorter", shorter, sound},
      {"longer than the change makes it", longer, sound},
      {"older format", module, oldFormat},
  };
  takeSetAsideJournals();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string earlier = journalPath(MODULE) + ".unmatched";
    SimIo sim({{MODULE, c.module}, {journalPath(MODULE), c.journal}, {earlier, Bytes{'o', 'l', 'd'}}}, {DIR});
    setStoreIo(&sim);
    EXPECT_EQ(getFLRecSize(MODULE.c_str()), static_cast<int>(L));
    setStoreIo(nullptr);
    EXPECT_EQ(*sim.file(MODULE), c.module);
    EXPECT_FALSE(sim.file(journalPath(MODULE)));
    EXPECT_EQ(*sim.file(earlier), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(*sim.file(earlier + "-2"), c.journal);
    EXPECT_EQ(takeSetAsideJournals(), std::vector<std::string>{earlier + "-2"});
  }
}


TEST(Journal, DecodeRefusesRegionsOutsideTheOldLength) {
  JournalContents c;
  std::vector<char> ok = encodeJournal({100, 7, {{90, std::vector<char>(10, 'a')}}, 90, 100});
  EXPECT_EQ(decodeJournal(ok, &c), JournalState::Sound);
  EXPECT_EQ(c.oldLength, 100);
  EXPECT_EQ(c.identity, 7u);
  std::vector<char> bad = encodeJournal({100, 7, {{95, std::vector<char>(10, 'a')}}, 90, 100});
  EXPECT_EQ(decodeJournal(bad, &c), JournalState::Torn);
  EXPECT_EQ(decodeJournal(encodeJournal({-1, 0, {}, 0, 0}), &c), JournalState::Torn);
  EXPECT_EQ(decodeJournal(encodeJournal({100, 0, {}, 101, 100}), &c), JournalState::Torn);
}

}  // namespace
