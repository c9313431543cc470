// The search view and the worker: the view's own search while the worker
// is on its walk after Continue leaves what the worker compares alone;
// each match is shown with the search string selected, the main window
// held until the end; "~Current" and the list file.
#include "search/search_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layer_test_support.h"
#include "main_window_fixture.h"
#include "platform/display/input.h"
#include "search/search_recs.h"
#include "services/current_module.h"
#include "services/main_hold.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"

using namespace testing_pm;

namespace {

void post(HWND hwnd, USHORT command) {
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

HWND control(HWND dlg, ULONG id) { return WinWindowFromID(dlg, id); }

// The top-level window hwnd lies in.
HWND topOf(HWND hwnd) {
  for (pm::WindowView v; pm::queryWindowView(hwnd, &v) && v.parent != HWND_DESKTOP;) hwnd = v.parent;
  return hwnd;
}

// What the person saw at each match.
struct Seen {
  std::string title;
  std::string name;
  LONG anchor, cursor;
  bool mainHeld;
  bool operator==(const Seen&) const = default;
};

class SearchViewTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // "tide" in the texts of the first and the third module.
    setUpMainWindow(
        "view",
        {
            {{"Harbour", "High tide at six."}, {"Shop", "Bread."}, {"Tides", "Low\r\ntide, high tide."}},
            {{"Weather", "Sunny."}, {"Ferry", "Boats."}},
            {{"Walk", "The TIDE turns."}},
        });
  }

  // Starts the search as the Search command does, and runs the main
  // window's loop until the person quits it.
  void search(const char* text, int exact, const std::function<void()>& steps) {
    CURMODONLY() = 0;
    session_ = newSession(text, false, false);
    SearchRequest request = session_->request();
    request.exact = exact;
    CASE = exact;
    session_ = std::make_shared<SearchSession>(hwndMainDlg, request, session_->modules());
    subClassWin(hwndMainDlg);
    disableButtons(hwndMainDlg);
    ASSERT_TRUE(pm::beginThread(searchRecs, 16384, handToThread(session_)));
    Person person(steps);
    QMSG qmsg;
    while (WinGetMsg(0, &qmsg, 0, 0, 0)) WinDispatchMsg(0, &qmsg);
  }
  // The open search view.
  HWND view() const { return session_->view; }

  std::shared_ptr<SearchSession> session_;
};

// After Continue from the second match the worker goes on with the second
// module, which cannot be opened, and waits on its message: meanwhile the
// view's own search runs ("+", then Cl~r, then "+", which asks). Once the
// message is answered the worker finds the third module's match with the
// string of the request.
TEST_F(SearchViewTest, ClearAndPlusInTheViewWhileTheWorkerScansChangeNothingItCompares) {
  fixture::writeFile(module('B'), fixture::Bytes{0, 0, 0x31, 0x75});
  std::vector<Seen> seen;
  Seen duringScan{};
  std::string prompt, box;
  bool endDisabled = false;
  HMQ mainQueue = queue_.hmq();
  auto look = [&seen, this] {
    HWND shown = view();
    HWND editor = control(shown, 902);
    seen.push_back({viewOf(shown).text, viewOf(control(shown, 901)).text, viewOf(editor).anchor,
                    viewOf(editor).cursor, !viewOf(control(hwndMainDlg, 1001)).enabled});
  };
  search("tide", 0, [&] {
    look();
    post(view(), 905);
    Person::waitForInput();
    look();
    post(view(), 905);
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    box = log.back().title + ": " + log.back().text;
    HWND shown = view();
    post(shown, 907);
    Person::waitForInput();
    duringScan = {viewOf(shown).text, viewOf(control(shown, 901)).text, viewOf(control(shown, 902)).anchor,
                  viewOf(control(shown, 902)).cursor, true};
    post(shown, 910);
    post(shown, 907);
    Person::waitForInput();
    if (HWND asked = shownDialog(210)) {
      prompt = viewOf(control(asked, 211)).text;
      post(asked, 213);
      Person::waitForInput();
    }
    WinPostMsg(log.back().hwnd, WM_COMMAND, MPFROMSHORT(MBID_OK), nullptr);
    Person::waitForInput();
    look();
    post(view(), 905);
    Person::waitForInput();
    endDisabled = !viewOf(control(view(), 905)).enabled;
    post(view(), 904);
    Person::waitForInput();
    WinPostQueueMsg(mainQueue, WM_QUIT, nullptr, nullptr);
  });
  const char* a = "Search Record       Module : A.QNB       1k";
  EXPECT_EQ(seen, (std::vector<Seen>{{a, "Harbour", 5, 9, true},
                                     {a, "Tides", 4, 8, true},
                                     {"Search Record       Module : C.QNB       1k", "Walk", 4, 8, true}}));
  EXPECT_EQ(box, "Error ...: data file could NOT be opened!");
  // "+" found the record's second occurrence; the prompt after Cl~r offers
  // the string of the search.
  EXPECT_EQ(duringScan, (Seen{a, "Tides", 15, 19, true}));
  EXPECT_EQ(prompt, "tide");
  EXPECT_TRUE(endDisabled);
  // The request as it was; the main window given back on the current module.
  EXPECT_STREQ(schText, "tide");
  EXPECT_EQ(CASE, 0);
  EXPECT_TRUE(viewOf(control(hwndMainDlg, 1001)).enabled);
  EXPECT_FALSE(mainWindowHeld());
  EXPECT_STREQ(currentModule().datFile.c_str(), qnb[0].noteText);
  EXPECT_EQ(viewOf(hwndMLBox).items, (std::vector<std::string>{"Harbour", "Shop", "Tides"}));
}

// A match that comes while a box of the view asks (Print's "Is Your Printer
// Ready?", pressed while the walk waits on the second module's message)
// loads behind the box, which keeps the keyboard: Enter answers the box,
// and the view's editor has the keyboard again at the new match.
TEST_F(SearchViewTest, AMatchThatComesWhileABoxOfTheViewAsksLeavesTheKeyboardWithTheBox) {
  fixture::writeFile(module('B'), fixture::Bytes{0, 0, 0x31, 0x75});
  pgm(Setting::ConfirmPrint) = 1;
  HMQ mainQueue = queue_.hmq();
  HWND asked = 0, keyboardWhileAsked = 0, editor = 0, keyboardAfter = 0;
  std::string nameWhileAsked;
  ULONG answer = 0;
  Seen after{};
  search("tide", 0, [&] {
    for (int match = 0; match < 2; ++match) {
      post(view(), 905);
      Person::waitForInput();
    }
    HWND cannotOpen = pm::messageBoxLog().back().hwnd;
    HWND shown = view();
    post(shown, 389);
    Person::waitForInput();
    asked = pm::messageBoxLog().back().hwnd;
    WinPostMsg(cannotOpen, WM_COMMAND, MPFROMSHORT(MBID_OK), nullptr);
    Person::waitForInput();
    nameWhileAsked = viewOf(control(shown, 901)).text;
    keyboardWhileAsked = topOf(pm::queryFocusWindow());
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    Person::waitForInput();
    answer = pm::messageBoxLog().back().answer;
    keyboardAfter = pm::queryFocusWindow();
    editor = control(shown, 902);
    after = {viewOf(shown).text, viewOf(control(shown, 901)).text, viewOf(editor).anchor,
             viewOf(editor).cursor, true};
    post(shown, 904);
    Person::waitForInput();
    WinPostQueueMsg(mainQueue, WM_QUIT, nullptr, nullptr);
  });
  EXPECT_EQ(nameWhileAsked, "Walk");
  EXPECT_EQ(keyboardWhileAsked, asked);
  EXPECT_EQ(answer, static_cast<ULONG>(MBID_NO));
  EXPECT_EQ(keyboardAfter, editor);
  EXPECT_EQ(after, (Seen{"Search Record       Module : C.QNB       1k", "Walk", 4, 8, true}));
}

// "~Current" at the match in the third module: the list file is replaced
// whole with entries 0 and 2 exchanged and the module stays shown; when the
// list file cannot be written the user is told, and the list, datFile and
// the main window stay on the current module.
TEST_F(SearchViewTest, CurrentRewritesTheListFileOrKeepsTheListAsItWas) {
  struct Case {
    const char* name;
    bool writable;
    std::string list;                // the module list afterwards, by letter
    std::vector<std::string> shown;  // the main list afterwards
  };
  const Case cases[] = {
      {"list file writable", true, "CBA", {"Walk"}},
      {"list file not writable", false, "ABC", {"Harbour", "Shop", "Tides"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startList("ABC", c.writable);
    std::string box;
    HWND asked = 0, keyboard = 0;
    ULONG answer = 0;
    HMQ mainQueue = queue_.hmq();
    search("tide", 0, [&] {
      // Harbour and Tides in the first module, then Walk in the third.
      for (int match = 0; match < 2; ++match) {
        post(view(), 905);
        Person::waitForInput();
      }
      EXPECT_EQ(viewOf(control(view(), 901)).text, "Walk");
      post(view(), 911);
      Person::waitForInput();
      if (!c.writable) {
        auto log = pm::messageBoxLog();
        if (!log.empty()) {
          box = log.back().title + ": " + log.back().text;
          asked = log.back().hwnd;
        }
        keyboard = topOf(pm::queryFocusWindow());
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
        Person::waitForInput();
        answer = pm::messageBoxLog().back().answer;
      }
      WinPostQueueMsg(mainQueue, WM_QUIT, nullptr, nullptr);
    });
    std::vector<std::string> expected;
    for (char letter : c.list) expected.push_back(module(letter));
    EXPECT_EQ(listInMemory(), expected);
    EXPECT_EQ(std::string(currentModule().datFile), expected[0]);
    EXPECT_EQ(viewOf(hwndMLBox).items, c.shown);
    EXPECT_FALSE(mainWindowHeld());
    if (c.writable) {
      EXPECT_EQ(listOnDisk(), expected);
    } else {
      EXPECT_EQ(box, "Error ...: The module list could NOT be written to QUILLET.DAT!");
      // The box had the keyboard, and Enter answered it.
      EXPECT_EQ(keyboard, asked);
      EXPECT_EQ(answer, static_cast<ULONG>(MBID_OK));
      EXPECT_TRUE(std::filesystem::is_directory(listFile()));
    }
  }
}

}  // namespace
