// The global search over modules of both kinds: "café" found in a UTF-8
// module and in a code page 850 one (é as 0x82) alike, by text and by
// name, each result listed as its module holds it and read back from it.
#include <gtest/gtest.h>

#include <atomic>

#include "layer_test_support.h"
#include "main_window_fixture.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "search/result_read.h"
#include "search/results_window.h"
#include "search/search_workers.h"
#include "services/module_encoding.h"
#include "services/search_globals.h"
#include "tests/support/forwarding_io.h"

using namespace testing_pm;

namespace {

class SearchEncodings : public MainWindowTest {
 protected:
  void SetUp() override {
    forgetModuleEncodings();
    setUpMainWindow("encodings",
                    {
                        {{"Caf\xC3\xA9 meeting", "Lunch at the CAF\xC3\xA9 at noon."}, {"Plain", "x"}},
                        {{"Caf\x82 notes", "The caf\x82 opens at 8."}, {"R\x82sum\x82", "none"}},
                        {{"Prices", "5 \xE2\x82\xAC for a caf\xC3\xA9"}},
                    });
  }
  void TearDown() override { forgetModuleEncodings(); }

  std::shared_ptr<SearchSession> session_;  // the last search

  // The collected search (by text, or by name with `names`) for `needle`
  // not case sensitive, until its window shows the count; the results.
  // With `openSecond` the second result is opened in the View window.
  std::vector<std::string> collect(const char* needle, bool names, bool openSecond = false) {
    session_ = newSession(needle, names, true);
    EXPECT_TRUE(pm::beginThread(names ? result2Recs : resultRecs, 16384, handToThread(session_)));
    std::vector<std::string> results;
    Person person([&] {
      results = viewOf(hwndResults).items;
      if (openSecond) {
        // The second result opens from the code page module as stored.
        HWND results = WinQueryWindow(hwndResults, QW_OWNER);
        EXPECT_TRUE(pm::inputSelectItem(hwndResults, 1));
        EXPECT_TRUE(pm::inputClick(WinWindowFromID(results, 692)));
        Person::waitForInput();
        HWND view = shownDialog(440);
        EXPECT_TRUE(view);
        EXPECT_STREQ(dataRecs.noteName, "Caf\x82 notes");
        EXPECT_EQ(currentModule().datFile, module('B'));
        if (view) EXPECT_TRUE(pm::inputClick(WinWindowFromID(view, 443)));
        Person::waitForInput();
      }
      WinPostMsg(hwndRFrame, WM_COMMAND, MPFROMSHORT(696), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    if (names)
      results2(hwndMainDlg, session_);
    else
      results1(hwndMainDlg, session_);
    pump();
    return results;
  }
};

TEST_F(SearchEncodings, CafeIsFoundInBothKindsOfModule) {
  EXPECT_EQ(collect("caf\xC3\xA9", false, true),
            (std::vector<std::string>{"Caf\xC3\xA9 meeting", "Caf\x82 notes", "Prices"}));
  for (int m = 0; m < 3; ++m) EXPECT_EQ(resultsOf(*session_, m), 1) << m;
  // By name, the names upper-cased as compared: only a to z change.
  EXPECT_EQ(collect("caf\xC3\xA9", true), (std::vector<std::string>{"CAF\xC3\xA9 MEETING", "CAF\x82 NOTES"}));
  // The euro sign, which code page 850 cannot store, only where it can be.
  EXPECT_EQ(collect("5 \xE2\x82\xAC", false), (std::vector<std::string>{"Prices"}));
}

// Bytes read of the modules' slots.
struct CountedReads final : ForwardingIo {
  using ForwardingIo::ForwardingIo;
  int64_t pread(int fd, void* b, std::size_t n, int64_t o) override {
    int64_t got = real.pread(fd, b, n, o);
    if (got > 0 && o >= INDEXSIZE) slotBytes += got;
    return got;
  }
  std::atomic<int64_t> slotBytes{0};
};

// The first search over modules never seen before reads each of them once:
// the scan that searches a module finds its encoding too, and the main
// list and the results show its names in it.
TEST_F(SearchEncodings, AFirstSearchReadsEachModuleOnce) {
  forgetModuleEncodings();
  CountedReads reads(storeIo());
  std::vector<std::string> results;
  {
    UseIo use(reads);
    results = collect("the", false);
  }
  EXPECT_EQ(results, (std::vector<std::string>{"Caf\xC3\xA9 meeting", "Caf\x82 notes"}));
  // The five records of the three modules, each slot once.
  EXPECT_EQ(reads.slotBytes.load(), 5 * (SLOTHEADER + 1000));
  EXPECT_EQ(knownModuleEncoding(module('A').c_str()), pm::TextEncoding::Utf8);
  EXPECT_EQ(knownModuleEncoding(module('B').c_str()), pm::kLegacyEncoding);
  EXPECT_EQ(knownModuleEncoding(module('C').c_str()), pm::TextEncoding::Utf8);
}

}  // namespace
