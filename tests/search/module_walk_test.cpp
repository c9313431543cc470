// The walk of the global search, seen from the main window: each module of
// the list loaded into the main list and named in the status line in list
// order while the read-ahead pool scans ahead, the current module shown
// again at the end, the results and their counts per module in that
// order, and the results window told last; a results list that is full
// ending the search with a message; the walk ending at the first
// empty entry of the list; "~Current" of the name search one by one
// rewriting the list file, or, when it cannot, keeping the list and the
// main window as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "main_window_fixture.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "resources/resources.h"
#include "search/result_read.h"
#include "search/results_window.h"
#include "search/search_session.h"
#include "search/search_workers.h"
#include "services/current_module.h"
#include "services/main_hold.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"

using namespace testing_pm;

namespace {

// The status line's texts, in the order the line showed them, and with
// each the number of results the results list held then.
std::vector<std::string>* statusTexts = nullptr;
std::vector<int>* resultsThen = nullptr;
PFNWP statusProc = nullptr;

MRESULT recordStatus(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = statusProc(hwnd, msg, mp1, mp2);
  static bool reading = false;  // the text is read with a message too
  if (reading || !statusTexts) return result;
  reading = true;
  char text[300] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  reading = false;
  if (statusTexts->empty() || statusTexts->back() != text) {
    statusTexts->push_back(text);
    if (resultsThen)
      resultsThen->push_back(
          hwndResults ? SHORT1FROMMR(WinSendMsg(hwndResults, LM_QUERYITEMCOUNT, nullptr, nullptr)) : -1);
  }
  return result;
}

class ModuleWalkTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // Three modules, "tide" in the texts of the first and the third.
    setUpMainWindow(
        "walk", {
                    {{"Harbour", "High tide at six."}, {"Shop", "Bread."}, {"Tides", "Low tide, high tide."}},
                    {{"Weather", "Sunny."}, {"Ferry", "Boats."}},
                    {{"Walk", "The tide turns."}},
                });
  }

  // The collected text search for `needle` until its window has the
  // count; the results it showed.
  std::vector<std::string> collectText(const char* needle) {
    session_ = newSession(needle, false, true);
    EXPECT_TRUE(pm::beginThread(resultRecs, 16384, handToThread(session_)));
    std::vector<std::string> results;
    Person person([&] {
      results = viewOf(hwndResults).items;
      WinPostMsg(hwndRFrame, WM_COMMAND, MPFROMSHORT(696), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    results1(hwndMainDlg, session_);
    pump();
    return results;
  }

  // The name search one by one for `needle`, as the Search command starts
  // it (the main window held first); `steps` play the person at the
  // screen, and the run ends once the worker has let the main window go.
  void searchNamesWith(const char* needle, std::function<void()> steps) {
    session_ = newSession(needle, true, false);
    subClassWin(hwndMainDlg);
    disableButtons(hwndMainDlg);
    Person person([steps] {
      steps();
      Person::waitForInput();
      WinPostMsg(hwndMainDlg, WM_NULL, nullptr, nullptr);
    });
    ASSERT_TRUE(pm::beginThread(searchNames, 16384, handToThread(session_)));
    QMSG qmsg;
    while (WinGetMsg(queue_.hab(), &qmsg, 0, 0, 0) && qmsg.msg != WM_NULL)
      WinDispatchMsg(queue_.hab(), &qmsg);
    EXPECT_FALSE(mainWindowHeld());
  }

  std::shared_ptr<SearchSession> session_;  // the last search
};

TEST_F(ModuleWalkTest, EachModuleIsShownInListOrderAndTheResultsCountedByModule) {
  std::vector<std::string> texts;
  std::vector<int> counts;
  statusTexts = &texts;
  resultsThen = &counts;
  HWND status = WinWindowFromID(hwndMainDlg, 1009);
  statusProc = WinSubclassWindow(status, recordStatus);
  Recorder recorder;
  recorder.watch(hwndMLBox, "main list");
  recorder.only({LM_DELETEALL, LM_INSERTMULTITEMS, LM_SELECTITEM});
  pm::clearBeepLog();

  session_ = newSession("TIDE", false, true);
  ASSERT_TRUE(pm::beginThread(resultRecs, 16384, handToThread(session_)));
  std::vector<std::string> results;
  std::string title;
  {
    Person person([&] {
      pm::WindowView list, window;
      pm::queryWindowView(hwndResults, &list);
      pm::queryWindowView(hwndRFrame, &window);
      results = list.items;
      title = window.text;
      WinPostMsg(hwndRFrame, WM_COMMAND, MPFROMSHORT(696), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    results1(hwndMainDlg, session_);
    pump();
  }
  WinSubclassWindow(status, statusProc);
  statusTexts = nullptr;
  resultsThen = nullptr;

  // Modules 1 and 2 loaded and named in turn, module 0 again at the end;
  // Quit loads it once more.
  const Expect load[] = {{"main list", LM_DELETEALL, Expect::kAny, Expect::kAny, 0},
                         {"main list", LM_INSERTMULTITEMS, Expect::kAny, Expect::kAny, 0},
                         {"main list", LM_SELECTITEM, 0, Expect::kAny, 1}};
  std::vector<Expect> trace;
  for (int module = 0; module < 4; ++module) trace.insert(trace.end(), std::begin(load), std::end(load));
  // The end posts the selection of item 0 once more before Quit.
  trace.insert(trace.begin() + 9, {"main list", LM_SELECTITEM, 0, Expect::kAny, 1});
  EXPECT_TRACE(recorder, trace);
  EXPECT_EQ(texts, (std::vector<std::string>{"B.QNB    2    1k Records", "C.QNB    1    1k Records",
                                             "A.QNB    3    1k Records"}));
  // A module's results are in before the next module shows.
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(results, (std::vector<std::string>{"Harbour", "Tides", "Walk"}));
  EXPECT_EQ(title, "Number of records found : 3");
  EXPECT_EQ(resultsOf(*session_, 0), 2);
  EXPECT_EQ(resultsOf(*session_, 1), 0);
  EXPECT_EQ(resultsOf(*session_, 2), 1);
  ASSERT_EQ(session_->results().size(), 3u);
  EXPECT_EQ(session_->results()[1].slot, 2);  // "Tides", slot 2 of A
  auto beeps = pm::beepLog();
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].frequency, 1200u);
  EXPECT_EQ(beeps[0].duration, 100u);
  EXPECT_STREQ(currentModule().datFile.c_str(), qnb[0].noteText);
}

std::string lastBox() {
  auto log = pm::messageBoxLog();
  return log.empty() ? std::string() : log.back().title + ": " + log.back().text;
}

// Answers the message box on top with OK once the program waits for it.
void answerBox(const std::string& expected) {
  Person::waitForInput();
  EXPECT_EQ(lastBox(), expected);
  EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
}

// The list ends at its first empty entry, whatever follows.
TEST_F(ModuleWalkTest, TheWalkEndsAtTheFirstEmptyEntry) {
  copyString(qnb[3].noteText, fixedView(qnb[2].noteText));
  qnb[2].noteText[0] = 0;
  CURMODONLY() = 0;
  EXPECT_EQ(collectText("tide"), (std::vector<std::string>{"Harbour", "Tides"}));
  EXPECT_EQ(session_->modules().size(), 2u);
}

// 33 modules of 1000 matching records each: the list takes 32767 and the
// search ends there, told once over the results window, which has the
// keyboard back; every result shown still names its module.
TEST_F(ModuleWalkTest, AFullResultsListEndsTheSearch) {
  std::vector<fixture::Rec> recs;
  for (int k = 0; k < 1000; ++k) recs.push_back({"Tide " + std::to_string(k), "High tide."});
  std::filesystem::path full = dir_ / "FULL.QNB";
  fixture::writeFile(full.string(), fixture::buildModule(1000, recs));
  std::memset(qnb, 0, sizeof qnb);
  for (int m = 0; m < 33; ++m) {
    std::filesystem::path link = dir_ / ("L" + std::to_string(m) + ".QNB");
    std::filesystem::create_hard_link(full, link);
    copyString(qnb[m].noteText, link.string());
  }
  currentModule().datFile = fixedView(qnb[0].noteText);
  ASSERT_EQ(initLoad_index(hwndMLBox, currentModule().datFile.c_str(), currentModule()), 1);
  CURMODONLY() = 0;
  struct Case {
    const char* name;
    void (*worker)(void*);
    int (*window)(HWND, std::shared_ptr<SearchSession>);
    const char* last;  // the last result shown
  };
  const Case cases[] = {{"text", resultRecs, results1, "Tide 766"},
                        {"names", result2Recs, results2, "TIDE 766"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_ = newSession("tide", c.worker == result2Recs, true);
    size_t boxes = pm::messageBoxLog().size();
    ASSERT_TRUE(pm::beginThread(c.worker, 16384, handToThread(session_)));
    std::vector<std::string> results;
    std::string title, place;
    {
      Person person([&] {
        answerBox(
            "Attention!: The results list is full: it shows the first 32767 records found, and the "
            "search ended there.");
        Person::waitForInput();
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        EXPECT_TRUE(focus == hwndRFrame || WinIsChild(focus, hwndRFrame)) << "the keyboard is elsewhere";
        results = viewOf(hwndResults).items;
        title = viewOf(hwndRFrame).text;
        ResultPlace last;
        if (resultPlace(*session_, 32766, &last)) place = last.module;
        WinPostMsg(hwndRFrame, WM_COMMAND, MPFROMSHORT(696), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      });
      c.window(hwndMainDlg, session_);
      pump();
    }
    EXPECT_EQ(pm::messageBoxLog().size(), boxes + 1);
    ASSERT_EQ(results.size(), 32767u);
    EXPECT_EQ(results.back(), c.last);
    EXPECT_EQ(title, "Number of records found : 32767");
    EXPECT_EQ(resultsOf(*session_, 31), 1000);
    EXPECT_EQ(resultsOf(*session_, 32), 767);
    EXPECT_EQ(place, fixedView(qnb[32].noteText));
  }
}

// "~Current" after the match in the third module: the list file is
// replaced whole with entries 0 and 2 exchanged and the module stays
// shown, also when a fourth module after it could not be opened (that one
// never becomes current); when the list file cannot be written the user is
// told, and the list, datFile and the main window stay on the current
// module.
TEST_F(ModuleWalkTest, CurrentRewritesTheListFileOrKeepsTheListAsItWas) {
  struct Case {
    const char* name;
    bool writable;
    bool brokenFourth;               // a fourth module that cannot be opened
    std::string list;                // the module list afterwards, by letter
    std::vector<std::string> shown;  // the main list afterwards
    const char* status;
  };
  const Case cases[] = {
      {"list file writable", true, false, "CBA", {"Walk"}, "C.QNB    1    1k Records"},
      {"list file not writable",
       false,
       false,
       "ABC",
       {"Harbour", "Shop", "Tides"},
       "A.QNB    3    1k Records"},
      {"fourth module broken", true, true, "CBAX", {"Walk"}, "C.QNB    1    1k Records"},
  };
  fixture::writeFile(module('X'), fixture::Bytes{0, 0, 0x31, 0x75});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startList(c.brokenFourth ? "ABCX" : "ABC", c.writable);
    CURMODONLY() = 0;
    pm::clearBeepLog();

    searchNamesWith("walk", [&] {
      HWND ask = shownDialog(380);
      ASSERT_TRUE(ask);
      EXPECT_EQ(viewOf(hwndMLBox).items, std::vector<std::string>{"Walk"});
      if (c.brokenFourth) {
        EXPECT_TRUE(pm::inputClick(WinWindowFromID(ask, 465)));
        answerBox("Error ...: data file could NOT be opened!");
        Person::waitForInput();
        HWND end = shownDialog(5);
        ASSERT_TRUE(end);
        EXPECT_TRUE(pm::inputClick(WinWindowFromID(end, 468)));
      } else {
        EXPECT_TRUE(pm::inputClick(WinWindowFromID(ask, 466)));
      }
      if (!c.writable) answerBox("Error ...: The module list could NOT be written to QUILLET.DAT!");
    });

    std::vector<std::string> expected;
    for (char letter : c.list) expected.push_back(module(letter));
    EXPECT_EQ(listInMemory(), expected);
    EXPECT_EQ(std::string(currentModule().datFile), expected[0]);
    EXPECT_EQ(viewOf(hwndMLBox).items, c.shown);
    EXPECT_EQ(viewOf(WinWindowFromID(hwndMainDlg, 1009)).text, c.status);
    EXPECT_EQ(fixedView(currentModule().recIndex[0].recName), c.shown[0]);
    if (c.writable) {
      EXPECT_EQ(listOnDisk(), expected);
      EXPECT_EQ(std::filesystem::file_size(listFile()), static_cast<uintmax_t>(QNBFILESIZE));
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(listFile()));
      auto beeps = pm::beepLog();
      ASSERT_EQ(beeps.size(), 1u);
      EXPECT_EQ(beeps[0].frequency, 1000u);
    }
    // Nothing of the replacement is left beside the list.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename().string().find("QUILLET.DAT."), std::string::npos) << entry.path();
  }
}

}  // namespace
