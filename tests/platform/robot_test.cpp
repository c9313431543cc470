// The scripted user: the script language (lines into steps, wrong lines
// into errors with their line numbers) and what its waits and checks say
// when they cannot be met.
#include "platform/robot/robot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "layer_test_support.h"
#include "platform/pm.h"
#include "platform/robot/keys.h"
#include "platform/robot/script.h"

namespace {

using pm::robot::Outcome;
using pm::robot::Robot;
using pm::robot::Target;

const pm::robot::ScriptContext kContext{"/src", "/run", "/scripts", "/fixtures"};

std::vector<pm::robot::Step> parsed(const std::string& text, std::vector<std::string>* errors) {
  pm::robot::Script script;
  pm::robot::parseScript(text, kContext, &script, errors);
  return script.steps;
}

// ------------------------------------------------------------ the parser

TEST(ScriptParser, LinesBecomeStepsInTheirCanonicalSpelling) {
  struct Case {
    const char* line;
    const char* canonical;  // nullptr: the line itself
  };
  const Case cases[] = {
      {"wait dialog 256", nullptr},
      {"  WAIT   Dialog 0x100   # the main window", "wait dialog 256"},
      {"expect title frame 256 \"Quillet ver. 3.2   word wrap OFF\"", nullptr},
      {"select dialog 256 control 1000 item 3", nullptr},
      {"select dialog 256 control 1000 item \"Shopping\"", nullptr},
      {"select dialog 5 control 8 text 0 4", nullptr},
      {"click dialog 256 control 1003", nullptr},
      {"type dialog 2 control 102 \"Shop\\\"ping\\n\\t\\\\\"", nullptr},
      {"type \"# not a comment\"", nullptr},
      {"type \"\\x41\\x1b\"", "type \"A\\x1B\""},
      {"key enter esc shift+tab ctrl+v alt+s f2 a", "key Enter Escape Shift+Tab Ctrl+V Alt+S F2 A"},
      {"key dialog 2 control 102 Backspace Delete Up Home", nullptr},
      {"answer \"Save File?\" Yes", nullptr},
      {"answer \"Save File?\" \"Save all\"", nullptr},
      {"expect messagebox \"Error ...\" \"You must enter a Record Name ...\"", nullptr},
      {"expect messagebox log contains \"A\" \"B\"", nullptr},
      {"expect messagebox log none", nullptr},
      {"expect no messagebox", nullptr},
      {"menu frame 256 item 229", nullptr},
      {"popup item 661", nullptr},
      {"popup dismiss", nullptr},
      {"context-menu dialog 256 control 1000 at 5 6 keyboard", nullptr},
      {"expect items dialog 230 control 235 \"/tmp/a.QNB\" \"/tmp/b.QNB\"", nullptr},
      {"expect items dialog 230 control 235", nullptr},
      {"expect selected dialog 256 control 1000 0 \"Milk\"", nullptr},
      {"expect selected dialog 256 control 1000 none", nullptr},
      {"expect checked frame 256 menu 98", nullptr},
      {"expect disabled popup menu 401", nullptr},
      {"expect unchecked dialog 5 control 6", nullptr},
      {"expect beeps 3700/150 300/50", nullptr},
      {"expect beeps contains 3700/150", nullptr},
      {"expect printer hex \"1B 40 0c\"", "expect printer \"\\x1B@\\x0C\""},
      {"expect file \"QUILLET.DAT\" size 12750", nullptr},
      {"expect file \"OUT.TXT\" hex \"41 0A\"", "expect file \"OUT.TXT\" text \"A\\n\""},
      {"expect windowlist lacks \"Quillet\"", nullptr},
      {"expect pointer wait", nullptr},
      {"expect exit -1", nullptr},
      {"copy \"$SOURCE/tests/fixtures/x.QNB\" \"X.QNB\"", "copy \"/src/tests/fixtures/x.QNB\" \"X.QNB\""},
      {"type \"$RUN/a.QNB \\$RUN $HOME\"", "type \"/run/a.QNB \\$RUN $HOME\""},
      {"file \"a b.txt\" hex \"41 42 0a\"", "file \"a b.txt\" text \"AB\\n\""},
      {"env LANG de_DE.UTF-8", "env LANG \"de_DE.UTF-8\""},
      {"args one \"two words\"", "args \"one\" \"two words\""},
      {"clock 2024-02-29 23:59:00", nullptr},
      {"copy \"$FIXTURES/A.QNB\" \"A.QNB\"", "copy \"/fixtures/A.QNB\" \"A.QNB\""},
      {"file \"L\" records 4 3 \"ab\" \"c\"",
       "file \"L\" text \"ab\\x00\\x00c\\x00\\x00\\x00\\x00\\x00\\x00\\x00\""},
      {"expect file \"M\" at 2 hex \"88 13\"", "expect file \"M\" at 2 text \"\x88\\x13\""},
      {"expect profile \"QUILLET.INI\" \"QLT21\" \"WINPOS\" size 240", nullptr},
      {"expect profile user \"QLT21\" \"FILEEXT\" text \".QNB\"", nullptr},
      {"expect profile \"Q.INI\" \"A\" \"K\" missing", nullptr},
      {"expect position frame 256 100 75 460 640", nullptr},
      {"remove \"A.QNB\"", nullptr},
      {"run copy \"other.qs\"", nullptr},
      {"run \"qnb\" add \"A.QNB\" \"New note\"", "run \"qnb\" \"add\" \"A.QNB\" \"New note\""},
      {"command dialog 256 597", nullptr},
      {"drop frame 256 files \"a.txt\" \"b.txt\"", nullptr},
      {"drop dialog 256 control 1000 colour background ffffcc",
       "drop dialog 256 control 1000 color background 0xFFFFCC"},
      {"check dialog 5 control 6 on", nullptr},
      {"spin dialog 5 control 7 to 12", nullptr},
      {"wait gone messagebox \"Save File?\"", nullptr},
      {"move frame 256 to 10 20", nullptr},
      {"timeout 5", nullptr},
      {"drag start dialog 256 control 1000 at 4 5", nullptr},
      {"drag over dialog 256 control 1000 accepted", nullptr},
      {"drag over frame 256", nullptr},
      {"drag drop dialog 256 control 1000", nullptr},
      {"drag outside refused", nullptr},
      {"drag cancel", nullptr},
      {"expect dragover refused", nullptr},
      {"expect dragout \"Shopping\"", nullptr},
      {"expect dragout none", nullptr},
      {"expect palette colour", "expect palette color"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    std::vector<pm::robot::Step> steps = parsed(c.line, &errors);
    ASSERT_TRUE(errors.empty()) << c.line << ": " << errors.front();
    ASSERT_EQ(steps.size(), 1u) << c.line;
    std::string canonical = pm::robot::render(steps[0]);
    EXPECT_EQ(canonical, c.canonical ? c.canonical : c.line) << c.line;
    // The canonical spelling reads back as the same step.
    std::vector<pm::robot::Step> again = parsed(canonical, &errors);
    ASSERT_EQ(again.size(), 1u) << canonical << (errors.empty() ? "" : ": " + errors.front());
    EXPECT_EQ(pm::robot::render(again[0]), canonical);
  }
}

TEST(ScriptParser, StepsKeepTheirLinesAndSourceAndSetupComesFirst) {
  std::vector<std::string> errors;
  pm::robot::Script script;
  ASSERT_TRUE(
      pm::robot::parseScript("expect failure \"boom\"\n# a comment\n\nenv A b\n"
                             "timeout 3\nwait dialog 1   # first step\n",
                             kContext, &script, &errors));
  ASSERT_EQ(script.expectedFailure, "boom");
  ASSERT_EQ(script.steps.size(), 3u);
  EXPECT_EQ(script.steps[0].line, 4);
  EXPECT_TRUE(pm::robot::isSetup(script.steps[0]));
  EXPECT_EQ(script.steps[2].line, 6);
  EXPECT_EQ(script.steps[2].source, "wait dialog 1");
  EXPECT_EQ(script.steps[2].target, Target::dialog(1));
}

TEST(ScriptParser, WrongLinesAreAllReportedWithTheirNumbers) {
  const std::string text =
      "clik dialog 1\n"                        // 1
      "click dialog\n"                         // 2
      "type dialog 2 control 102 Shopping\n"   // 3
      "key Hyper+Q\n"                          // 4
      "type \"abc\n"                           // 5
      "type \"a\\qb\"\n"                       // 6
      "select dialog 1 control 2 item -1\n"    // 7
      "expect beeps 3700-150\n"                // 8
      "click dialog 70000\n"                   // 9
      "click dialog 1 extra\n"                 // 10
      "expect frobnicated dialog 1\n"          // 11
      "wait dialog 1\n"                        // 12 (fine)
      "file \"x\" text \"y\"\n"                // 13
      "expect failure \"late\"\n"              // 14
      "clock 2023-02-29 10:00:00\n"            // 15
      "\"quoted\" first\n"                     // 16
      "drop dialog 1 color purple 0xFF00FF\n"  // 17
      "check dialog 1 control 2 maybe\n"       // 18
      "expect file \"a\" shiny\n";             // 19
  const std::vector<std::string> expected = {
      "line 1: unknown step \"clik\"",
      "line 2: expected a number for the dialog id, found the end of the line",
      "line 3: expected the text to type in double quotes, found \"Shopping\"",
      "line 4: \"Hyper+Q\" is not a key",
      "line 5: the string \"abc\" has no closing quote",
      "line 6: unknown escape \\q",
      "line 7: an item position is 0 or more",
      "line 8: \"3700-150\" is not a beep of the form 3700/150",
      "line 9: the dialog id must be 0 to 65535",
      "line 10: unexpected \"extra\" at the end of the line",
      "line 11: unknown check \"expect frobnicated\"",
      "line 13: setup lines (file, copy, mkdir, env, args, clock) come before the first step",
      "line 14: \"expect failure\" must be the first step of the script",
      "line 15: \"2023-02-29 10:00:00\" is not a moment of the form 2024-03-05 14:30:00",
      "line 16: a line starts with what to do, not with a string",
      "line 17: \"purple\" is not a colour slot",
      "line 18: \"maybe\" is not on, off or indeterminate",
      "line 19: expected size, text, hex, records, at, contains, exists or missing after the file name",
  };
  std::vector<std::string> errors;
  pm::robot::Script script;
  EXPECT_FALSE(pm::robot::parseScript(text, kContext, &script, &errors));
  EXPECT_EQ(errors, expected);
}

TEST(ScriptParser, SourceMustBeKnownWhereItIsUsed) {
  std::vector<std::string> errors;
  pm::robot::Script script;
  EXPECT_FALSE(
      pm::robot::parseScript("copy \"$SOURCE/x\" \"y\"\n", {"", "/run", "/s", ""}, &script, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "line 1: $SOURCE is not set (QUILLET_SOURCE_DIR)");
}

TEST(KeyNames, NamesGiveTheCharacterTheVirtualKeyAndTheFlags) {
  struct Case {
    const char* name;
    USHORT ch, vk, fs;
  };
  const Case cases[] = {
      {"Enter", 13, VK_NEWLINE, 0},
      {"Escape", 27, VK_ESC, 0},
      {"Tab", 9, VK_TAB, 0},
      {"Shift+Tab", 0, VK_BACKTAB, KC_SHIFT},
      {"F2", 0, VK_F2, 0},
      {"Alt+S", 's', 0, KC_ALT},
      {"Ctrl+V", 'v', 0, KC_CTRL},
      {"Shift+a", 'A', 0, KC_SHIFT},
      {"Backspace", 8, VK_BACKSPACE, 0},
      {"Delete", 0, VK_DELETE, 0},
      {"Ctrl+Shift+Home", 0, VK_HOME, KC_CTRL | KC_SHIFT},
      {"+", '+', 0, 0},
  };
  for (const Case& c : cases) {
    pm::robot::KeyStroke k;
    std::string why;
    ASSERT_TRUE(pm::robot::parseKey(c.name, &k, &why)) << c.name << ": " << why;
    EXPECT_EQ(k.ch, c.ch) << c.name;
    EXPECT_EQ(k.vk, c.vk) << c.name;
    EXPECT_EQ(k.fs, c.fs) << c.name;
  }
}

// ----------------------------------------------------- waits and checks

constexpr ULONG kMainDialog = 9800;
constexpr ULONG kOtherDialog = 9801;
constexpr ULONG kStatus = 1009;
constexpr ULONG kButton = 1003;
constexpr ULONG WM_OPENOTHER = WM_USER + 1;
constexpr ULONG WM_ASK = WM_USER + 2;
constexpr ULONG WM_BUSY = WM_USER + 3;

std::atomic<bool> busy{false};
std::atomic<ULONG> answered{0};

MRESULT mainDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_OPENOTHER:
      WinLoadDlg(HWND_DESKTOP, dlg, WinDefDlgProc, 0, kOtherDialog, nullptr);
      return nullptr;
    case WM_ASK:
      answered =
          WinMessageBox(HWND_DESKTOP, dlg, "Keep the changes?", "Question", 0, MB_YESNO | MB_ICONQUESTION);
      return nullptr;
    case WM_BUSY:
      while (busy) std::this_thread::yield();
      return nullptr;
    case WM_COMMAND:
      return nullptr;
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

// A program on a thread of its own: dialog 9800 with a status line and a
// disabled button, and a message loop until the test ends it.
class RobotChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pm::registerDialog(pm::DialogTemplate{
        kMainDialog,
        "Robot test",
        FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
        WS_VISIBLE,
        10,
        10,
        160,
        60,
        {{WC_STATIC, "A.QNB    11    30k Records", kStatus, WS_VISIBLE | SS_TEXT, 4, 40, 150, 10},
         {WC_BUTTON, "~Add", kButton, WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 4, 4, 50, 14}}});
    pm::registerDialog(pm::DialogTemplate{
        kOtherDialog, "Other", FCF_TITLEBAR | FCF_DLGBORDER, WS_VISIBLE, 20, 20, 80, 40, {}});
  }

  void SetUp() override {
    std::promise<HWND> loaded;
    pm::robot::programStarting();
    program_ = std::thread([&loaded] {
      testing_pm::QueueScope queue;
      HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, mainDlgProc, 0, kMainDialog, nullptr);
      loaded.set_value(dlg);
      QMSG qmsg;
      while (WinGetMsg(0, &qmsg, 0, 0, 0)) WinDispatchMsg(0, &qmsg);
      if (HWND other = WinWindowFromID(HWND_DESKTOP, kOtherDialog)) WinDestroyWindow(other);
      WinDestroyWindow(dlg);
    });
    dlg_ = loaded.get_future().get();
    ASSERT_TRUE(dlg_);
  }

  void TearDown() override {
    busy = false;
    WinPostMsg(dlg_, WM_QUIT, nullptr, nullptr);
    program_.join();
  }

  Robot robot_{pm::robot::Limits{std::chrono::seconds(20), std::chrono::seconds(20)}};
  HWND dlg_ = 0;
  std::thread program_;
};

TEST_F(RobotChecks, AWaitThatTheIdleProgramCannotMeetFailsAtOnceAndListsWhatIsOpen) {
  Outcome o = robot_.waitFor(Target::dialog(kOtherDialog));
  ASSERT_FALSE(o);
  EXPECT_EQ(o.message(),
            "waiting for dialog 9801: there is no dialog 9801, and the program waits for input\n"
            "open windows:\n"
            "  dialog 9800 \"Robot test\"");
  Outcome gone = robot_.waitGone(Target::dialog(kMainDialog));
  ASSERT_FALSE(gone);
  EXPECT_NE(gone.message().find("waiting for dialog 9800 to go away: dialog 9800 is still open, "
                                "and the program waits for input"),
            std::string::npos)
      << gone.message();
}

TEST_F(RobotChecks, AWaitIsMetByWhatTheProgramDoesAfterAPost) {
  WinPostMsg(dlg_, WM_OPENOTHER, nullptr, nullptr);
  EXPECT_TRUE(robot_.waitFor(Target::dialog(kOtherDialog)));
  EXPECT_TRUE(robot_.expectTitle(Target::dialog(kOtherDialog), "Other"));
}

TEST_F(RobotChecks, AWaitWhileTheProgramStaysBusyEndsAtItsLimit) {
  robot_.setLimits({std::chrono::milliseconds(50), std::chrono::milliseconds(50)});
  busy = true;
  WinPostMsg(dlg_, WM_BUSY, nullptr, nullptr);
  Outcome o = robot_.waitFor(Target::dialog(kOtherDialog));
  ASSERT_FALSE(o);
  EXPECT_EQ(o.message().substr(0, o.message().find('\n')),
            "waiting for dialog 9801: there is no dialog 9801 after 0.05 s, and the program is "
            "still busy");
  Outcome action = robot_.click(Target::dialog(kMainDialog).withControl(kButton));
  EXPECT_EQ(action.message().substr(0, action.message().find('\n')),
            "cannot click control 1003 in dialog 9800: the program is busy: it did not wait for "
            "input within 0.05 s");
  busy = false;
}

TEST_F(RobotChecks, ChecksNameWhatTheyExpectedAndWhatTheyFound) {
  Target status = Target::dialog(kMainDialog).withControl(kStatus);
  EXPECT_TRUE(robot_.expectText(status, "A.QNB    11    30k Records"));
  EXPECT_EQ(robot_.expectText(status, "A.QNB    12    30k Records").message(),
            "expected text of control 1009 in dialog 9800 to be \"A.QNB    12    30k Records\", "
            "found \"A.QNB    11    30k Records\"");
  EXPECT_EQ(robot_.expectText(Target::dialog(kMainDialog).withControl(77), "x").message(),
            "expected text of control 77 in dialog 9800 to be \"x\", but dialog 9800 has no "
            "control 77");
  Target button = Target::dialog(kMainDialog).withControl(kButton);
  EXPECT_EQ(robot_.expectEnablement(button, pm::robot::Enablement::Enabled).message(),
            "expected control 1003 in dialog 9800 to be enabled, but it is disabled");
  EXPECT_EQ(robot_.click(button).message(),
            "cannot click control 1003 in dialog 9800: the window is disabled");
  EXPECT_EQ(robot_.expectFile("surely-not-here.txt", pm::robot::FileCheck::Size, "", 3).message(),
            "expected file \"surely-not-here.txt\" to hold 3 bytes, but there is no such file");
}

TEST_F(RobotChecks, AMessageBoxIsListedAnsweredByItsButtonAndLogged) {
  robot_.mark();
  WinPostMsg(dlg_, WM_ASK, nullptr, nullptr);
  ASSERT_TRUE(robot_.waitFor(Target::messageBox("Question")));
  Outcome o = robot_.waitFor(Target::dialog(kOtherDialog));
  EXPECT_NE(o.message().find("  message box \"Question\": \"Keep the changes?\" [Yes] [No]\n"
                             "  dialog 9800 \"Robot test\" (disabled)"),
            std::string::npos)
      << o.message();
  EXPECT_EQ(robot_.answer("Question", "Maybe").message(),
            "cannot answer message box \"Question\" with \"Maybe\": it has no such button (it has "
            "\"Yes\" \"No\")");
  EXPECT_EQ(robot_.expectMessageBox("Question", "Discard?").message(),
            "expected message box \"Question\" saying \"Discard?\", found message box "
            "\"Question\" saying \"Keep the changes?\"");
  EXPECT_TRUE(robot_.answer("Question", "yes"));
  EXPECT_TRUE(robot_.waitGone(Target::messageBox("Question")));
  EXPECT_TRUE(robot_.waitIdle());
  EXPECT_EQ(answered.load(), MBID_YES);
  EXPECT_TRUE(robot_.expectMessageBoxLog({{"Question", "Keep the changes?"}}, pm::robot::Match::Exact));
  EXPECT_EQ(robot_.expectMessageBoxLog({}, pm::robot::Match::Exact).message(),
            "expected message boxes shown to be (none), found \"Question\" \"Keep the changes?\"");
}

TEST_F(RobotChecks, AfterTheEndWindowStepsFailAndTheRestIsChecked) {
  robot_.noteProgramEnded(3);
  EXPECT_EQ(robot_.waitFor(Target::dialog(kOtherDialog)).message(),
            "waiting for dialog 9801: the program has ended (exit status 3)");
  EXPECT_TRUE(robot_.waitGone(Target::dialog(kMainDialog)));
  EXPECT_EQ(robot_.click(Target::dialog(kMainDialog)).message(),
            "cannot click dialog 9800: the program has ended (exit status 3)");
  EXPECT_TRUE(robot_.expectExit(3));
  EXPECT_EQ(robot_.expectExit(0).message(), "expected exit status 0, found 3");
  EXPECT_TRUE(robot_.expectBeeps({}, pm::robot::Match::Exact));
}

}  // namespace
