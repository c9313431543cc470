// Every change of a module, stopped after each of its writes, fsyncs,
// truncations and renames, and crashed with the unsynced part kept, dropped
// or garbled, reopens to exactly the module before or after the change.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "module_builder.h"
#include "store/journal.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "store/sim_io.h"

using namespace fixture;

namespace {

constexpr unsigned L = 1000;
const std::string DIR = "/notes";
const std::string MODULE = DIR + "/work.QNB";

struct Change {
  const char* what;
  int records;                // records of the module before the change
  std::function<int()> make;  // makes the change on the loaded module
  bool restoresIndex = true;  // a failed change leaves recIndex as the file has it
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

void setRecord(const char* name, const char* text) {
  std::memset(&dataRecs, 0, sizeof dataRecs);
  std::strcpy(dataRecs.noteName, name);
  std::strcpy(dataRecs.noteText, text);
}

std::vector<Change> changes() {
  return {
      {"append", 4, [] { setRecord("Added", "appended text"); return appendRecord(MODULE.c_str(), L, 4, 4); }},
      {"append to 0-byte module", -1,
       [] { setRecord("First", "first text"); return appendRecord(MODULE.c_str(), L, 0, 0); }},
      {"rewrite", 4, [] { setRecord("Changed", "rewritten text"); return rewriteRecord(MODULE.c_str(), L, 1); }},
      {"remove first", 4, [] { return removeRecord(MODULE.c_str(), L, 4, 0); }},
      {"remove middle", 4, [] { return removeRecord(MODULE.c_str(), L, 4, 2); }},
      {"remove last", 4, [] { return removeRecord(MODULE.c_str(), L, 4, 3); }},
      {"save index", 4, [] { std::strcpy(recIndex[2].recName, "Renamed"); return saveIndex(MODULE.c_str()); },
       false},
  };
}

DiskImage startImage(const Change& c) {
  if (c.records < 0) return {{MODULE, Bytes{}}};
  return {{MODULE, buildModule(L, numberedRecs(c.records))}};
}

// Puts the disk in place, loads the module's index as a window would, and
// makes the change; the change's result.
int run(SimIo& sim, const Change& c) {
  setStoreIo(&sim);
  std::memset(recIndex, 0, sizeof recIndex);
  recIndex[0].alIndex = static_cast<int16_t>(L);
  unsigned len = 0;
  if (c.records >= 0) {
    EXPECT_EQ(readModuleIndex(MODULE.c_str(), recIndex, &len), IndexRead::Loaded);
  }
  FIXEDLEN = L;
  int rc = c.make();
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
  ASSERT_EQ(run(clean, c), 1);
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
      run(sim, c);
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
  ASSERT_EQ(run(clean, c), 1);
  Bytes after = *clean.file(MODULE);
  DAT cleanIndex[MAXRECS];
  std::memcpy(cleanIndex, recIndex, sizeof recIndex);

  for (int point = 1; point <= clean.points(); ++point) {
    SCOPED_TRACE("change " + std::to_string(point) + " fails");
    SimIo sim(start, {DIR});
    sim.failAt(point);
    int rc = run(sim, c);
    Bytes found = reopen(sim.image());
    if (rc == 1) {
      EXPECT_EQ(found, after);
      EXPECT_EQ(std::memcmp(recIndex, cleanIndex, sizeof recIndex), 0);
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
        for (int i = 0; i < MAXRECS; ++i) ASSERT_STREQ(recIndex[i].recName, loaded[i].recName) << i;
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

TEST(Journal, TornJournalIsIgnoredAndSoundOneRolledBack) {
  Bytes module = buildModule(L, numberedRecs(2));
  Bytes changed = module;
  std::memset(changed.data() + 4, 'X', 10);
  changed.resize(changed.size() + 100);

  std::vector<JournalRegion> regions{{4, std::vector<char>(module.begin() + 4, module.begin() + 14)}};
  std::vector<char> journal = encodeJournal(static_cast<int64_t>(module.size()), regions);
  Bytes sound(journal.begin(), journal.end());

  struct {
    const char* what;
    Bytes journal;
    Bytes expect;
  } cases[] = {
      {"sound", sound, module},
      {"torn", Bytes(sound.begin(), sound.begin() + static_cast<long>(sound.size()) - 9), changed},
      {"empty", Bytes{}, changed},
      {"one byte changed", [&] { Bytes b = sound; b[30] ^= 1; return b; }(), changed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes found = reopen({{MODULE, changed}, {journalPath(MODULE), c.journal}});
    EXPECT_EQ(found, c.expect);
  }
}

TEST(Journal, DecodeRefusesRegionsOutsideTheOldLength) {
  int64_t len = 0;
  std::vector<JournalRegion> regions;
  std::vector<char> ok = encodeJournal(100, {{90, std::vector<char>(10, 'a')}});
  EXPECT_TRUE(decodeJournal(ok, &len, &regions));
  EXPECT_EQ(len, 100);
  std::vector<char> bad = encodeJournal(100, {{95, std::vector<char>(10, 'a')}});
  EXPECT_FALSE(decodeJournal(bad, &len, &regions));
  EXPECT_FALSE(decodeJournal(encodeJournal(-1, {}), &len, &regions));
}

}  // namespace
