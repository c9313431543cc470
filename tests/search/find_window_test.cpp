// The Find window while its texts stream in: keys typed faster than the
// modules are scanned stop each search before and lose none, and the
// window ends with the answer one search of the whole string gives; Enter
// typed before the texts of a string nothing holds are in waits for them,
// then ends the window for an Add of that name; the window closed while a
// search streams waits for its worker.
#include "search/find_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/held_names.h"
#include "layer_test_support.h"
#include "main_window_fixture.h"
#include "platform/display/input.h"
#include "resources/find_ids.h"
#include "search/find_texts.h"
#include "services/shell_globals.h"

using namespace testing_pm;

namespace {

// Posted by the watch: the texts of the search shown are all in; mp1 the
// length of the field's text then.
constexpr ULONG kTextsIn = WM_USER + 50;

PFNWP findProc = nullptr;

// The window's own procedure, watched: once the texts of the search shown
// are all in (the count no longer ends in "..."), a message says so.
MRESULT watchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = findProc(hwnd, msg, mp1, mp2);
  if (msg == WM_TEXTSDONE) {
    std::string count = viewOf(WinWindowFromID(hwnd, FindIds::kCount)).text;
    size_t typed = viewOf(WinWindowFromID(hwnd, FindIds::kField)).text.size();
    if (count.size() < 3 || count.compare(count.size() - 3, 3, "...") != 0)
      WinPostMsg(hwnd, kTextsIn, MPFROMLONG(static_cast<ULONG>(typed)), nullptr);
  }
  return result;
}

// Four modules of 900 records each, the words of their texts and names
// spread so that every prefix of the phrase typed finds other records.
std::vector<std::vector<fixture::Rec>> modules() {
  const char* words[] = {"harbour", "light", "harbour light", "lighthouse", "harbour master", "high tide"};
  std::vector<std::vector<fixture::Rec>> all(4);
  for (int m = 0; m < 4; ++m)
    for (int k = 0; k < 900; ++k) {
      std::string text = std::string(600, ' ') + words[(k * 7 + m) % 6] + " at " + std::to_string(k);
      std::string name = (k % 50 == 0 ? std::string(words[(k + m) % 6]) + " " : std::string("Log ")) +
                         std::to_string(m) + "-" + std::to_string(k);
      all[static_cast<size_t>(m)].push_back({name, text});
    }
  return all;
}

class FindWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    setUpMainWindow("find", modules());
    CASESENSITIVE() = 0;
    CURMODONLY() = 0;
  }

  HWND open(FindParams* params) {
    params->names = &held_;
    HWND find = WinLoadDlg(HWND_DESKTOP, hwndMainDlg, findRecordsProc, 0, FindIds::kDialog, params);
    findProc = WinSubclassWindow(find, watchProc);
    return find;
  }

  // Runs the loop until the texts of the search of a string of `length`
  // bytes are all in.
  static void untilTextsIn(size_t length) {
    QMSG qmsg;
    while (WinGetMsg(0, &qmsg, 0, 0, 0)) {
      if (qmsg.msg == kTextsIn && LONGFROMMP(qmsg.mp1) == length) return;
      WinDispatchMsg(0, &qmsg);
    }
  }

  // Every key of `text` waits in the queue at once for the field, each to
  // come while the texts of the one before are on their way.
  static void typeAhead(HWND find, const std::string& text) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(find, FindIds::kField));
    ASSERT_TRUE(pm::inputText(0, text));
  }

  static std::string field(HWND find) { return viewOf(WinWindowFromID(find, FindIds::kField)).text; }
  static std::vector<std::string> lines(HWND find) {
    return viewOf(WinWindowFromID(find, FindIds::kList)).items;
  }
  static std::string count(HWND find) { return viewOf(WinWindowFromID(find, FindIds::kCount)).text; }

  HeldNames held_;
};

TEST_F(FindWindowTest, KeysTypedWhileTextsStreamEndInTheAnswerForTheWholeString) {
  const std::string phrase = "harbour light";
  FindParams once;
  HWND oneSearch = open(&once);
  WinSetDlgItemText(oneSearch, FindIds::kField, phrase.c_str());
  untilTextsIn(phrase.size());
  std::vector<std::string> expected = lines(oneSearch);
  std::string expectedCount = count(oneSearch);
  WinDestroyWindow(oneSearch);
  ASSERT_EQ(expectedCount, "12 names, 588 texts");
  ASSERT_EQ(expected.size(), 600u);

  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    FindParams typed;
    HWND find = open(&typed);
    typeAhead(find, phrase);
    untilTextsIn(phrase.size());
    EXPECT_EQ(field(find), phrase);
    EXPECT_EQ(lines(find), expected);
    EXPECT_EQ(count(find), expectedCount);
    WinDestroyWindow(find);
  }
}

TEST_F(FindWindowTest, EnterBeforeTheTextsOfAStringNothingHoldsWaitsThenAsksForAnAdd) {
  FindParams params;
  HWND find = open(&params);
  typeAhead(find, "harbour ligth\n");
  untilTextsIn(13);
  pump();
  EXPECT_EQ(params.end, FindEnd::Add);
  EXPECT_EQ(params.name, "harbour ligth");
  EXPECT_FALSE(viewOf(find).visible);
  WinDestroyWindow(find);
}

TEST_F(FindWindowTest, ClosedWhileTextsStreamItWaitsForItsSearches) {
  FindParams params;
  HWND find = open(&params);
  typeAhead(find, "harbour");
  // Some keys handled, the search of the last one under way.
  QMSG qmsg;
  for (int k = 0; k < 5 && WinGetMsg(0, &qmsg, 0, 0, 0); ++k) WinDispatchMsg(0, &qmsg);
  WinDestroyWindow(find);
  pump();
  EXPECT_FALSE(WinIsWindow(0, find));
  EXPECT_EQ(params.end, FindEnd::Closed);
}

}  // namespace
