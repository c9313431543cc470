// Every change of a module, stopped after each of its writes, fsyncs,
// truncations and renames, and crashed with the unsynced part kept, dropped
// or garbled, reopens to exactly the module before or after the change.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "module_builder.h"
#include "store/history.h"
#include "store/journal.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "store/resize.h"
#include "tests/support/sim_io.h"

using namespace fixture;

namespace {

constexpr unsigned L = 1000;
const std::string DIR = "/notes";
const std::string MODULE = DIR + "/work.QNB";

struct Change {
  const char* what;
  int records;                       // records of the module before the change
  std::function<int(Module&)> make;  // makes the change on the module read
  bool restoresIndex = true;         // a failed change leaves the Module's index as the file has it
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
      {"save index", 4,
       [](Module& m) {
         std::strcpy(m.recIndex[2].recName, "Renamed");
         return saveIndex(m);
       },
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

  const CrashMode modes[] = {CrashMode::KeepAll,      CrashMode::DropLast,  CrashMode::GarbleLast,
                             CrashMode::DropUnsynced, CrashMode::DropNames, CrashMode::KeepLastOnly,
                             CrashMode::OddWrites,    CrashMode::EvenWrites};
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
      {"one byte changed",
       [&] {
         Bytes b = sound;
         b[40] ^= 1;
         return b;
       }(),
       changed},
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
  std::vector<char> ok = encodeJournal({100, 7, {{90, std::vector<char>(10, 'a')}}, 90, 100, {}});
  EXPECT_EQ(decodeJournal(ok, &c), JournalState::Sound);
  EXPECT_EQ(c.oldLength, 100);
  EXPECT_EQ(c.identity, 7u);
  std::vector<char> bad = encodeJournal({100, 7, {{95, std::vector<char>(10, 'a')}}, 90, 100, {}});
  EXPECT_EQ(decodeJournal(bad, &c), JournalState::Torn);
  EXPECT_EQ(decodeJournal(encodeJournal({-1, 0, {}, 0, 0, {}}), &c), JournalState::Torn);
  EXPECT_EQ(decodeJournal(encodeJournal({100, 0, {}, 101, 100, {}}), &c), JournalState::Torn);
  // A companion's part: its regions within its old length, its identity's
  // prefix too, and a suffix that names no other folder.
  CompanionJournal part{"-history", 500, 500, 600, 64, 9, {{64, std::vector<char>(192, 'e')}}};
  std::vector<char> both = encodeJournal({100, 7, {}, 100, 100, part});
  ASSERT_EQ(decodeJournal(both, &c), JournalState::Sound);
  EXPECT_EQ(c.companion.suffix, "-history");
  EXPECT_EQ(c.companion.identity, 9u);
  EXPECT_EQ(c.companion.regions.size(), 1u);
  for (CompanionJournal bad : {CompanionJournal{"-history", 100, 100, 600, 64, 9, part.regions},
                               CompanionJournal{"-history", 500, 500, 600, 501, 9, {}},
                               CompanionJournal{"/x", 500, 500, 600, 64, 9, {}}}) {
    std::vector<char> j = encodeJournal({100, 7, {}, 100, 100, bad});
    EXPECT_EQ(decodeJournal(j, &c), JournalState::Torn);
  }
}

// ------------------------------------------------------------------------
// Changes that keep old records in the module's history: module and
// history after a crash at any point are both as before or both as after.

const std::string HISTORY = historyPath(MODULE);

int64_t fixedClock() { return 1700000000; }

struct HistoryChange {
  const char* what;
  unsigned len;                          // the module's record length
  std::function<void(Module&)> prepare;  // brings the history about, before
  std::function<int(Module&)> make;
  bool replacesWhole = false;  // the history is replaced whole: a failed last
                               // directory fsync leaves it new but says 0
};

// A history of the smallest size, to keep the disk images small.
void smallHistory(Module&) { ASSERT_EQ(setHistoryLimits(MODULE, HistoryLimits{20, MINHISTORYBYTES}), 1); }

void PrintTo(const HistoryChange& c, std::ostream* os) { *os << c.what; }

void saveAs(Module& m, int k, const std::string& text) {
  auto rec = recordOf(m.recIndex[k].recName, text);
  ASSERT_EQ(rewriteRecord(m, k, *rec), 1);
}

std::vector<HistoryChange> historyChanges() {
  return {
      {"first save keeps the first version", MAXTEXT, [](Module&) {},
       [](Module& m) { return rewriteRecord(m, 1, *recordOf("Note 2", "saved once")); }},
      {"save with history", L,
       [](Module& m) {
         smallHistory(m);
         for (int i = 0; i < 3; ++i) saveAs(m, 1, "draft " + std::to_string(i));
         saveAs(m, 2, "other");
       },
       [](Module& m) { return rewriteRecord(m, 1, *recordOf("Renamed", "draft 3")); }},
      {"delete with history", L,
       [](Module& m) {
         smallHistory(m);
         saveAs(m, 1, "draft");
       },
       [](Module& m) { return removeRecord(m, 4, 1, nullptr); }},
      {"save drops the record's oldest version", L,
       [](Module& m) {
         ASSERT_EQ(setHistoryLimits(MODULE, HistoryLimits{3, MINHISTORYBYTES}), 1);
         for (int i = 0; i < 3; ++i) saveAs(m, 1, "draft " + std::to_string(i));
       },
       [](Module& m) { return rewriteRecord(m, 1, *recordOf("Note 2", "draft 3")); }},
      {"save into the slot of a version dropped before", L,
       [](Module& m) {
         ASSERT_EQ(setHistoryLimits(MODULE, HistoryLimits{3, MINHISTORYBYTES}), 1);
         for (int i = 0; i < 4; ++i)
           saveAs(m, 1, std::string(static_cast<std::size_t>(200 + i), 'a' + static_cast<char>(i)));
       },
       [](Module& m) { return rewriteRecord(m, 1, *recordOf("Note 2", "short")); }},
      {"save into a full history drops the oldest", MAXTEXT,
       [](Module& m) {
         ASSERT_EQ(setHistoryLimits(MODULE, HistoryLimits{MAXKEEP, MINHISTORYBYTES}), 1);
         for (int i = 0; i < historyCapacity(MINHISTORYBYTES, MAXTEXT); ++i)
           saveAs(m, i % 4, std::string(static_cast<std::size_t>(100 + i), 'a' + static_cast<char>(i % 26)));
       },
       [](Module& m) { return rewriteRecord(m, 3, *recordOf("Note 4", std::string(MAXTEXT - 1, 'z'))); }},
      {"restore a deleted record", L,
       [](Module& m) {
         smallHistory(m);
         ASSERT_EQ(removeRecord(m, 4, 2, nullptr), 1);
       },
       [](Module& m) {
         History h;
         readHistory(MODULE, &h);
         if (h.versions.empty()) return 0;
         return restoreRemovedRecord(m, 3, h.versions[0], *recordOf("Note 3", "Text of note 3"));
       }},
      {"new limits drop the oldest versions", L,
       [](Module& m) {
         smallHistory(m);
         for (int i = 0; i < 4; ++i) saveAs(m, 0, "draft " + std::to_string(i));
       },
       [](Module&) {
         return setHistoryLimits(MODULE, HistoryLimits{2, 2 * MINHISTORYBYTES});
       },
       true},
      {"save into a wider module widens the history", L,
       [](Module& m) {
         smallHistory(m);
         saveAs(m, 0, "short");
         ASSERT_EQ(resizeModule(MODULE.c_str(), 2000), ResizeResult::Done);
       },
       [](Module& m) { return rewriteRecord(m, 0, *recordOf("Note 1", std::string(1500, 'w'))); }},
  };
}

// Reads the module as a window would (the clock fixed) and runs f on it.
int onModule(SimIo& sim, const std::function<int(Module&)>& f) {
  setStoreIo(&sim);
  setHistoryClock(fixedClock);
  auto m = std::make_unique<Module>();
  EXPECT_EQ(readModuleIndex(MODULE.c_str(), m.get()), IndexRead::Loaded);
  int rc = f(*m);
  setHistoryClock(nullptr);
  setStoreIo(nullptr);
  return rc;
}

DiskImage historyStart(const HistoryChange& c) {
  SimIo sim({{MODULE, buildModule(c.len, numberedRecs(4))}}, {DIR});
  onModule(sim, [&](Module& m) {
    c.prepare(m);
    return 1;
  });
  return sim.image();
}

// What a history holds, whatever its bytes: its limits and its versions
// with their texts ("none" when there are no versions or no file).
std::string logical(const std::optional<Bytes>& bytes) {
  if (!bytes) return "none";
  std::vector<char> b(bytes->begin(), bytes->end());
  std::vector<std::string> problems = historyProblems(b);
  if (!problems.empty()) return "unsound: " + problems.front();
  HistorySalvage s = salvageHistory(b, 0);
  if (s.versions.empty()) return "none";
  std::ostringstream out;
  out << s.limits.keep << "/" << s.limits.bytes;
  for (const SavedVersion& v : s.versions) {
    const KeptVersion& k = v.version;
    out << "|" << k.seq << " " << static_cast<int>(k.kind) << " " << k.name << ">" << k.successor << " "
        << k.restoredSeq << " " << k.restoredAs << " " << k.time << " " << v.text;
  }
  return out.str();
}

struct Both {
  Bytes module;
  std::string history;
  bool operator==(const Both&) const = default;
};

Both bothOf(const DiskImage& disk) {
  auto module = disk.find(MODULE);
  auto history = disk.find(HISTORY);
  return {module == disk.end() ? Bytes{'?'} : module->second,
          logical(history == disk.end() ? std::nullopt : std::optional<Bytes>(history->second))};
}

// Opens the module after a crash the normal way; both files as they are then.
Both reopenBoth(const DiskImage& disk) {
  SimIo sim(disk, {DIR});
  setStoreIo(&sim);
  getFLRecSize(MODULE.c_str());
  History h;
  readHistory(MODULE, &h);
  setStoreIo(nullptr);
  EXPECT_FALSE(sim.file(journalPath(MODULE))) << "journal left after the open";
  return bothOf(sim.image());
}

// A change made once without a crash: the disk before it, both files
// before and after, and the points it went through.
struct CleanRun {
  DiskImage start;
  Both before, after;
  int points = 0;
};

CleanRun cleanRun(const HistoryChange& c) {
  CleanRun r;
  r.start = historyStart(c);
  r.before = bothOf(r.start);
  SimIo clean(r.start, {DIR});
  EXPECT_EQ(onModule(clean, c.make), 1);
  r.after = bothOf(clean.image());
  r.points = clean.points();
  return r;
}

class HistoryCrash : public ::testing::TestWithParam<HistoryChange> {};

TEST_P(HistoryCrash, ModuleAndHistoryReopenBothBeforeOrBothAfter) {
  const HistoryChange& c = GetParam();
  auto [start, before, after, points] = cleanRun(c);
  ASSERT_NE(before.history, after.history);
  ASSERT_EQ(after.history.rfind("unsound", 0), std::string::npos) << after.history;
  ASSERT_GT(points, 4);

  const CrashMode modes[] = {CrashMode::KeepAll,      CrashMode::DropLast,  CrashMode::GarbleLast,
                             CrashMode::DropUnsynced, CrashMode::DropNames, CrashMode::KeepLastOnly,
                             CrashMode::OddWrites,    CrashMode::EvenWrites};
  int sawBefore = 0, sawAfter = 0, tried = 0;
  for (int point = 1; point <= points; ++point) {
    for (CrashMode mode : modes) {
      SCOPED_TRACE("stopped after change " + std::to_string(point) + ", crash mode " +
                   std::to_string(static_cast<int>(mode)));
      SimIo sim(start, {DIR});
      sim.stopAfter(point);
      onModule(sim, c.make);
      ASSERT_TRUE(sim.stopped());
      Both found = reopenBoth(sim.crashImage(mode));
      ++tried;
      if (found == before) {
        ++sawBefore;
      } else if (found == after) {
        ++sawAfter;
      } else {
        ADD_FAILURE() << "module "
                      << (found.module == before.module  ? "old"
                          : found.module == after.module ? "new"
                                                         : "neither")
                      << ", history " << found.history;
      }
    }
  }
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
  std::cout << "[  crash   ] " << c.what << ": " << tried << " crash states, " << sawBefore << " old, "
            << sawAfter << " new\n";
}

// A change whose write, fsync or truncation fails says so and leaves both
// files as they were; one that answers 1 is on disk with its version kept,
// or (only when the history itself could not be written) made alone, with
// m.history saying so.
TEST_P(HistoryCrash, FailureAtAnyPointIsReportedAndUndone) {
  const HistoryChange& c = GetParam();
  auto [start, before, after, points] = cleanRun(c);
  for (int point = 1; point <= points; ++point) {
    SCOPED_TRACE("change " + std::to_string(point) + " fails");
    SimIo sim(start, {DIR});
    sim.failAt(point);
    HistoryNote note = HistoryNote::None;
    int rc = onModule(sim, [&](Module& m) {
      int r = c.make(m);
      note = m.history;
      return r;
    });
    Both found = reopenBoth(sim.image());
    if (rc != 1) {
      if (!(c.replacesWhole && found == after)) {
        EXPECT_EQ(found, before);
      }
    } else if (note == HistoryNote::NotKept) {
      EXPECT_EQ(found.module, after.module);
      EXPECT_EQ(found.history, before.history);
    } else {
      EXPECT_EQ(found, after);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, HistoryCrash, ::testing::ValuesIn(historyChanges()), [](const auto& info) {
  std::string name = info.param.what;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
