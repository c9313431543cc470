// Save ALL: the export file holds the module's records as they were when
// the export started, in the main list's order, while the main window
// goes on changing the module; a write that fails anywhere leaves the old
// file as it was and is reported.
#include "services/module_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "platform/display/view.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/save_all_dialog.h"
#include "services/shell_globals.h"
#include "services/workers.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

using namespace testing_pm;

namespace {

constexpr unsigned kLen = 2000;

// A file that cannot be opened reads as an empty string, so a missing export shows up as a failed
// comparison.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records whose names sort otherwise than their slots, with texts of
// varying length and line ends.
std::vector<fixture::Rec> thousandRecords() {
  std::vector<fixture::Rec> recs;
  for (int i = 0; i < 1000; ++i) {
    // 7919 shares no factor with 1000, so the keys are a permutation of 0 to 999 and no name
    // occurs twice: record 1 becomes Item 919, record 2 Item 838.
    int key = (i * 7919) % 1000;
    std::string text = "Record " + std::to_string(i) + "\r\n";
    // Adds 0 to 299 letters, so the longest text stays near 311 bytes, well inside kLen.
    text.append(static_cast<size_t>(key % 300), static_cast<char>('a' + key % 26));
    recs.push_back({"Item " + std::to_string(key), text});
  }
  return recs;
}

// Follows the given name order and appends the block of the record with that name; this matches
// one block per record as long as the names are unique.
std::string expectedExport(const std::vector<fixture::Rec>& recs, const std::vector<std::string>& order) {
  std::string out;
  for (const std::string& name : order)
    for (const auto& r : recs)
      if (r.name == name) out += exportBlock(r.name, r.text, pm::TextEncoding::Utf8);
  return out;
}

class ModuleExport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quillet-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
    main_ = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 400, 0, HWND_TOP, 256, &fcd,
                            nullptr);
    list_ = WinCreateWindow(main_, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, main_, HWND_TOP, 1000, nullptr,
                            nullptr);
    pm::clearBeepLog();
  }
  void TearDown() override {
    // A SimIo lives on a test's stack, so the store must not keep pointing at one after the test.
    setStoreIo(nullptr);
    WinDestroyWindow(main_);
    std::filesystem::remove_all(dir_);
  }

  std::vector<std::string> listItems() {
    pm::WindowView v;
    pm::queryWindowView(list_, &v);
    return v.items;
  }

  QueueScope queue_;
  std::filesystem::path dir_;
  HWND main_ = 0;
  HWND list_ = 0;
};

TEST_F(ModuleExport, HoldsTheRecordsAsTheyWereWhenItStartedWhileTheMainWindowChangesThem) {
  std::vector<fixture::Rec> recs = thousandRecords();
  std::filesystem::path module = dir_ / "BIG.QNB";
  fixture::writeFile(module, fixture::buildModule(kLen, recs));
  currentModule().datFile = module.string();
  ASSERT_EQ(initLoad_index(list_, currentModule().datFile.c_str(), currentModule()), 1);
  std::vector<std::string> order = listItems();
  ASSERT_EQ(order.size(), 1000u);
  // startSaveAll gets just the window, so the target name has to be in cwdFound before the call.
  copyString(cwdFound, (dir_ / "FOUND.DOC").string());

  startSaveAll(main_);
  // The main window goes on: a record rewritten, one deleted, one added.
  std::memset(&dataRecs, 0, sizeof dataRecs);
  copyString(dataRecs.noteName, "Changed meanwhile");
  copyString(dataRecs.noteText, "new text");
  // Record 3 was Item 757 (3 * 7919 = 23757); the export must still hold it under that name and
  // with its old text.
  EXPECT_EQ(rewriteRecord(currentModule(), 3, dataRecs), 1);
  // The deletion takes the count from 1000 to 999, the number the append below passes.
  EXPECT_EQ(removeRecord(currentModule(), 1000, 10, &dataRecs), 1);
  copyString(dataRecs.noteName, "Added meanwhile");
  EXPECT_EQ(appendRecord(currentModule(), 999, 999, dataRecs), 1);
  // The export is written by a worker, so the file and the beep log can be judged once the workers
  // are done.
  waitForWorkers();

  // Both recs and order were captured before the export began, so any of the three changes
  // reaching the file breaks the equality.
  EXPECT_EQ(readAll(dir_ / "FOUND.DOC"), expectedExport(recs, order));
  auto beeps = pm::beepLog();
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].frequency, 2400u);
  EXPECT_EQ(beeps[0].duration, 100u);
}

TEST_F(ModuleExport, AFailureAnywhereLeavesTheOldFileAsItWas) {
  std::vector<fixture::Rec> recs = fixture::numberedRecs(3);
  const std::string kModule = "/sim/A.QNB", kOut = "/sim/FOUND.DOC";
  fixture::Bytes old = {'o', 'l', 'd'};
  DiskImage image{{kModule, fixture::buildModule(kLen, recs)}, {kOut, old}};
  // Runs one whole export on the simulated disk. The io is set before openModule because the /sim
  // paths exist just in the image, and it is reset before the caller inspects the disk.
  auto run = [&](SimIo& sim) {
    setStoreIo(&sim);
    ExportJob job;
    job.module = openModule(kModule, ModuleUse::Read);
    job.modulePath = kModule;
    // Neither slot order nor sorted order, so the blocks can come out this way just by following
    // job.names.
    job.names = {"Note 2", "Note 3", "Note 1"};
    job.file = kOut;
    int result = writeModuleExport(job);
    setStoreIo(nullptr);
    return result;
  };
  SimIo clean(image);
  ASSERT_EQ(run(clean), 1);
  std::string whole = expectedExport(recs, {"Note 2", "Note 3", "Note 1"});
  fixture::Bytes wholeBytes(whole.begin(), whole.end());
  ASSERT_EQ(clean.file(kOut), wholeBytes);
  // The undisturbed run tells how many changes an export makes, which sets the number of failures
  // to try below.
  int points = clean.points();
  for (int point = 1; point <= points; ++point) {
    // Each round starts again from the same image, so one failure cannot affect the next.
    SimIo sim(image);
    sim.failAt(point);
    int result = run(sim);
    // Empty if the file is gone, which equals neither the old nor the new bytes and so fails the
    // check.
    std::optional<fixture::Bytes> after = sim.file(kOut);
    EXPECT_EQ(result, 0) << "change " << point;
    // Only a failed fsync of the folder, the last change, leaves the new
    // file in place.
    EXPECT_EQ(after, point == points ? wholeBytes : old) << "change " << point;
    DiskImage files = sim.image();
    // The two files are the module and the export.
    EXPECT_EQ(files.size(), 2u) << "a temporary file left at change " << point;
  }
}

}  // namespace
