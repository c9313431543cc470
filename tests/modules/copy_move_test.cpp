// Copy and Move as a person uses them, checked on the bytes of both
// modules; and a move stopped at every step of its file changes and
// crashed leaves the record in one module or both, never in neither.
#include "modules/copy_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "modules/record_names.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/name_rules.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

using namespace testing_pm;
using fixture::Bytes;

namespace {

const std::string DIR = "/notes";
const std::string SOURCE = DIR + "/S.QNB";  // the current module, records of 2000 bytes
const std::string SMALL = DIR + "/T.QNB";   // records of 1000 bytes
const std::string SAME = DIR + "/U.QNB";    // records of 2000 bytes
constexpr unsigned kSourceLen = 2000;

// Index order differs from the sorted list: Alpha, Bravo, Charlie, Delta.
const std::vector<fixture::Rec> kSource = {
    {"Delta", "Fourth, first in the index."},
    {"Alpha", "First in the list."},
    {"Charlie", "Third in the list."},
    {"Bravo", "Second in the list, last in the index."},
};
const std::vector<fixture::Rec> kTarget = {{"Plumber", "Call on Monday."}, {"Car service", "Due in May."}};

const std::vector<pm::Beep> kCompletion = {{100, 50},  {300, 60},  {700, 70},
                                           {1300, 80}, {2100, 90}, {3100, 100}};

}  // namespace
namespace pm {
bool operator==(const Beep& a, const Beep& b) {
  return a.frequency == b.frequency && a.duration == b.duration;
}
}  // namespace pm
namespace {

// The person's part: picks module `target` (its position on the list) in
// dialog 8.
void chooseTarget(int target) {
  HWND dlg = shownDialog(8);
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(pm::inputSelectItem(WinWindowFromID(dlg, 664), target));
  EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 1)));
}

// The module after the record `name` with slot header index `indx` and
// text `text` was appended by copy or move: entry n with posIndex -1, slot
// n with the text and zeros to the record length.
Bytes appended(Bytes module, unsigned len, const char* name, int16_t indx, const std::string& text) {
  int n = 0;
  while (n < MAXRECS && fixture::entryAt(module, n).recName[0]) ++n;
  DAT e = fixture::entryAt(module, n);
  e.posIndex = -1;
  std::memset(e.recName, 0, NAMELEN);
  std::strcpy(e.recName, name);
  fixture::putEntry(module, n, e);
  module.resize(static_cast<std::size_t>(slotOffset(len, n + 1)), 0);
  Samp h{};
  h.indx = indx;
  std::strcpy(h.noteName, name);
  uint8_t* slot = module.data() + slotOffset(len, n);
  std::memcpy(slot, &h, sizeof h);
  std::memset(slot + SLOTHEADER, 0, len);
  std::memcpy(slot + SLOTHEADER, text.data(), text.size());
  return module;
}

// The module after the compacting removal of record e of n.
Bytes removed(Bytes module, unsigned len, int n, int e) {
  std::copy_n(module.begin() + slotOffset(len, n - 1), SLOTHEADER + len, module.begin() + slotOffset(len, e));
  module.resize(static_cast<std::size_t>(slotOffset(len, n - 1)));
  DAT last = fixture::entryAt(module, n - 1);
  last.posIndex = static_cast<int16_t>(e);
  last.alIndex = static_cast<int16_t>(len);
  fixture::putEntry(module, e, last);
  DAT cleared = fixture::entryAt(module, n - 1);
  cleared.posIndex = -1;
  std::memset(cleared.recName, 0, NAMELEN);
  fixture::putEntry(module, n - 1, cleared);
  return module;
}

class CopyMove : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    ASSERT_TRUE(WinRegisterClass(0, "CopyMoveMain", WinDefWindowProc, 0, 0));
    hwndMainDlg = WinCreateWindow(HWND_DESKTOP, "CopyMoveMain", "", WS_VISIBLE, 0, 0, 450, 600, 0, HWND_TOP,
                                  256, nullptr, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 40, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    WinCreateWindow(hwndMainDlg, WC_BUTTON, "~Delete", WS_VISIBLE | BS_PUSHBUTTON, 210, 40, 60, 20,
                    hwndMainDlg, HWND_TOP, 1005, nullptr, nullptr);
    WinCreateWindow(hwndMainDlg, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 400, 20, hwndMainDlg, HWND_TOP,
                    1009, nullptr, nullptr);
    copyString(basePath, DIR);
    DATAMOD list[MAXMODS] = {};
    copyString(list[0].noteText, SOURCE);
    copyString(list[1].noteText, SMALL);
    copyString(list[2].noteText, SAME);
    std::memcpy(qnb, list, sizeof qnb);
    start_ = {{SOURCE, fixture::buildModule(kSourceLen, kSource)},
              {SMALL, fixture::buildModule(1000, kTarget)},
              {SAME, fixture::buildModule(kSourceLen, kTarget)},
              {DIR + "/" + QNBFILENAME, Bytes(reinterpret_cast<const uint8_t*>(list),
                                              reinterpret_cast<const uint8_t*>(list) + sizeof list)}};
  }

  void TearDown() override {
    setStoreIo(nullptr);
    WinDestroyWindow(hwndMainDlg);
  }

  // The disk in place and the current module loaded, `name` selected.
  void open(SimIo& sim, const char* name) {
    setStoreIo(&sim);
    currentModule().datFile = SOURCE;
    ASSERT_EQ(initLoad_index(list_, currentModule().datFile.c_str(), currentModule()), 1);
    choice = static_cast<SHORT>(matchName(hwndMainDlg, name));
    ASSERT_GE(choice, 0);
    WinSendMsg(list_, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(choice)), MPFROMSHORT(TRUE));
    pm::clearBeepLog();
  }

  SHORT selected() {
    pump();
    return static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(list_, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  }

  // recIndex and FIXEDLEN describe the current module, as the file has it.
  void expectCurrentLoaded(const Bytes& source) {
    EXPECT_EQ(currentModule().FIXEDLEN, kSourceLen);
    for (int i = 0; i < MAXRECS; ++i)
      ASSERT_STREQ(currentModule().recIndex[i].recName, fixture::entryAt(source, i).recName) << i;
  }

  QueueScope queue_;
  HWND list_ = 0;
  DiskImage start_;
};

TEST_F(CopyMove, MoveAppendsToTheTargetAndCompactsTheSource) {
  struct Case {
    const char* name;
    int e;         // its index entry
    SHORT select;  // the list position selected afterwards
  } cases[] = {
      {"Charlie", 2, 2},  // the middle of the index; the same position shows Delta
      {"Delta", 0, 2},    // the end of the list, the start of the index: the one before it
      {"Bravo", 3, 1},    // the end of the index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimIo sim(start_, {DIR});
    open(sim, c.name);
    Person person([] { chooseTarget(1); });
    moveRecord(hwndMainDlg);
    const fixture::Rec& rec = kSource[static_cast<std::size_t>(c.e)];
    EXPECT_EQ(*sim.file(SMALL),
              appended(start_.at(SMALL), 1000, c.name, static_cast<int16_t>(c.e), rec.text));
    Bytes source = removed(start_.at(SOURCE), kSourceLen, 4, c.e);
    EXPECT_EQ(*sim.file(SOURCE), source);
    EXPECT_EQ(selected(), c.select);
    EXPECT_EQ(pm::beepLog(), kCompletion);
    expectCurrentLoaded(source);
  }
}

TEST_F(CopyMove, CopyAppendsToATargetOfTheSameOrASmallerLength) {
  for (int target : {1, 2}) {
    SCOPED_TRACE(target);
    SimIo sim(start_, {DIR});
    open(sim, "Charlie");
    Person person([target] { chooseTarget(target); });
    copyRecord(hwndMainDlg);
    const std::string& path = target == 1 ? SMALL : SAME;
    unsigned len = target == 1 ? 1000 : kSourceLen;
    EXPECT_EQ(*sim.file(path), appended(start_.at(path), len, "Charlie", 2, kSource[2].text));
    EXPECT_EQ(*sim.file(SOURCE), start_.at(SOURCE));
    EXPECT_EQ(pm::beepLog(), kCompletion);
    expectCurrentLoaded(start_.at(SOURCE));
  }
}

// A target that refuses the write (here its journal cannot be made) keeps
// the record in the current module: Move removes nothing.
TEST_F(CopyMove, AMoveTheTargetRefusesRemovesNothing) {
  SimIo sim(start_, {DIR});
  open(sim, "Alpha");
  sim.failAt(sim.points() + 1);
  Person person([] {
    chooseTarget(1);
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text, "data file could NOT be written!");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  moveRecord(hwndMainDlg);
  EXPECT_EQ(*sim.file(SMALL), start_.at(SMALL));
  EXPECT_EQ(*sim.file(SOURCE), start_.at(SOURCE));
  expectCurrentLoaded(start_.at(SOURCE));
}

// Another program removed Charlie after the list was loaded, so that its
// slot holds Bravo now: nothing is copied under the old name, and the list
// shows the module as it is.
TEST_F(CopyMove, ARecordAnotherProgramMovedIsNotCopiedUnderItsOldName) {
  SimIo before(start_, {DIR});
  open(before, "Charlie");
  DiskImage changed = start_;
  changed[SOURCE] = removed(start_.at(SOURCE), kSourceLen, 4, 2);
  SimIo sim(changed, {DIR});
  setStoreIo(&sim);
  Person person([] {
    chooseTarget(1);
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text, STALEINDEXTEXT);
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  copyRecord(hwndMainDlg);
  EXPECT_EQ(*sim.file(SMALL), start_.at(SMALL));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list_, LM_QUERYITEMCOUNT, nullptr, nullptr)), 3);
  expectCurrentLoaded(changed[SOURCE]);
}

// Where the record is in a module's bytes as a reopening reads them.
bool holds(const DiskImage& disk, const std::string& path, const char* name) {
  SimIo sim(disk, {DIR});
  setStoreIo(&sim);
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  IndexRead read = readModuleIndex(path.c_str(), index.get(), &len);
  setStoreIo(nullptr);
  EXPECT_EQ(read, IndexRead::Loaded) << path;
  return findRecordName(index.get(), countRecords(index.get()), name) >= 0;
}

Bytes reopened(const DiskImage& disk, const std::string& path) {
  SimIo sim(disk, {DIR});
  setStoreIo(&sim);
  getFLRecSize(path.c_str());
  setStoreIo(nullptr);
  return sim.file(path).value_or(Bytes{'?'});
}

// Runs the move, choosing module 1 as its target, and answers every
// message box it shows with Enter (a stopped disk makes later steps fail).
void moveAnsweringBoxes(HAB hab) {
  std::atomic<bool> done{false};
  Person person([&done] {
    chooseTarget(1);
    for (;;) {
      Person::waitForInput();
      if (done) break;
      EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    }
    WinPostMsg(hwndMainDlg, WM_NULL, nullptr, nullptr);
  });
  moveRecord(hwndMainDlg);
  done = true;
  // Waits for input until the person has seen the move end.
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0) && qmsg.msg != WM_NULL) WinDispatchMsg(hab, &qmsg);
}

TEST_F(CopyMove, AMoveCrashedAtAnyPointLeavesTheRecordInOneModuleOrBoth) {
  Bytes sourceAfter, targetAfter;
  int points = 0;
  {
    SimIo clean(start_, {DIR});
    open(clean, "Charlie");
    int before = clean.points();
    moveAnsweringBoxes(queue_.hab());
    points = clean.points() - before;
    sourceAfter = *clean.file(SOURCE);
    targetAfter = *clean.file(SMALL);
  }
  ASSERT_GT(points, 8);
  const CrashMode modes[] = {CrashMode::KeepAll,      CrashMode::DropLast,  CrashMode::GarbleLast,
                             CrashMode::DropUnsynced, CrashMode::DropNames, CrashMode::KeepLastOnly,
                             CrashMode::OddWrites,    CrashMode::EvenWrites};
  bool sawBoth = false;
  for (int point = 1; point <= points; ++point) {
    SimIo sim(start_, {DIR});
    open(sim, "Charlie");
    sim.stopAfter(sim.points() + point);
    moveAnsweringBoxes(queue_.hab());
    setStoreIo(nullptr);
    for (CrashMode mode : modes) {
      SCOPED_TRACE("stopped after change " + std::to_string(point) + ", crash mode " +
                   std::to_string(static_cast<int>(mode)));
      DiskImage disk = sim.crashImage(mode);
      Bytes source = reopened(disk, SOURCE);
      Bytes target = reopened(disk, SMALL);
      EXPECT_TRUE(source == start_.at(SOURCE) || source == sourceAfter);
      EXPECT_TRUE(target == start_.at(SMALL) || target == targetAfter);
      bool inSource = holds(disk, SOURCE, "Charlie");
      bool inTarget = holds(disk, SMALL, "Charlie");
      EXPECT_TRUE(inSource || inTarget) << "the record is in neither module";
      sawBoth = sawBoth || (inSource && inTarget);
    }
  }
  EXPECT_TRUE(sawBoth);
}

}  // namespace
