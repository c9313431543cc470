// The help manager: the help library format, finding the library, an
// instance without a library, and the help window of a real one.
#include <gtest/gtest.h>
#include <unistd.h>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/pm_resources.h"
#include "platform/win/help_library.h"
#include "tests/platform/sys_test_support.h"

using namespace testing_pm;
using pm::detail::HelpLibrary;

namespace {

const char* const kLibrary =
    "QUILLET HELP 1\r\n"
    "# Quillet's help\r\n"
    "\r\n"
    ".panel 735 Adding a record\r\n"
    "\r\n"
    "Press Add.\r\n"
    "..panel is how a line starts with \".panel\".\r\n"
    "\r\n"
    ".panel 736\n"
    "Second.\n"
    ".panel 740 Deleting records\n";

TEST(HelpLibraryFormat, PanelsAreReadWithNumberTitleAndText) {
  HelpLibrary lib;
  std::string error;
  ASSERT_TRUE(pm::detail::parseHelpLibrary(kLibrary, &lib, &error)) << error;
  ASSERT_EQ(lib.panels.size(), 3u);
  EXPECT_EQ(lib.panels[0].number, 735);
  EXPECT_EQ(lib.panels[0].title, "Adding a record");
  EXPECT_EQ(lib.panels[0].text, "Press Add.\n.panel is how a line starts with \".panel\".");
  EXPECT_EQ(lib.panels[1].title, "Panel 736");
  EXPECT_EQ(lib.panels[1].text, "Second.");
  EXPECT_EQ(lib.panels[2].text, "");
  EXPECT_EQ(lib.find(740), &lib.panels[2]);
  EXPECT_EQ(lib.find(741), nullptr);
}

TEST(HelpLibraryFormat, WhatIsNotALibraryIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1: not a help library"},
      {"HELP\n.panel 1 A\n", "line 1: not a help library"},
      {"QUILLET HELP 1\nstray text\n.panel 1 A\n", "line 2: text before the first panel"},
      {"QUILLET HELP 1\n.panel 0 A\n", "line 2: a panel needs a number"},
      {"QUILLET HELP 1\n.panel 70000 A\n", "line 2: a panel needs a number"},
      {"QUILLET HELP 1\n.panel 12a A\n", "line 2: a panel needs a number"},
      {"QUILLET HELP 1\n.panel A\n", "line 2: a panel needs a number"},
      {"QUILLET HELP 1\n.panel 5 A\ntext\n.panel 5 B\n", "line 4: panel 5 comes twice"},
      {"QUILLET HELP 1\n# only a comment\n", "the library has no panels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HelpLibrary lib;
    std::string error;
    EXPECT_FALSE(pm::detail::parseHelpLibrary(c.text, &lib, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(HelpLibraryFormat, TheLibraryIsLookedForInTheHelpDirectoryThenTheCurrentOne) {
  test::TempDir helpDir, workDir;
  test::writeFile(helpDir / "both.hlp", kLibrary);
  test::writeFile(workDir / "both.hlp", kLibrary);
  test::writeFile(workDir / "here.hlp", kLibrary);
  std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(workDir.path().c_str()), 0);
  {
    test::ScopedEnv env("QUILLET_HELP_DIR", helpDir.path());
    EXPECT_EQ(pm::detail::findHelpLibrary("both.hlp"), helpDir / "both.hlp");
    EXPECT_EQ(pm::detail::findHelpLibrary("here.hlp"), workDir / "here.hlp");
    EXPECT_EQ(pm::detail::findHelpLibrary(workDir / "here.hlp"), workDir / "here.hlp");
    EXPECT_EQ(pm::detail::findHelpLibrary("missing.hlp"), "");
    EXPECT_EQ(pm::detail::findHelpLibrary(""), "");
  }
  {
    test::ScopedEnv env("QUILLET_HELP_DIR", std::nullopt);
    EXPECT_EQ(pm::detail::findHelpLibrary("both.hlp"), workDir / "both.hlp");
  }
  ASSERT_EQ(chdir(before.c_str()), 0);
}

HELPINIT helpInit(const char* library, ULONG showPanelId = CMIC_HIDE_PANEL_ID) {
  static char title[] = "Help for Quillet ver. 3.2";
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = PHELPTABLEFROMID(730);
  init.pszHelpWindowTitle = title;
  init.fShowPanelId = showPanelId;
  init.pszHelpLibraryName = const_cast<char*>(library);
  return init;
}

class Help : public ::testing::Test {
 protected:
  void SetUp() override { test::writeFile(dir_ / "quillet.hlp", kLibrary); }

  // The help window: the top-level frame with the help title.
  static HWND helpWindow() {
    for (HWND h : pm::queryChildren(HWND_DESKTOP)) {
      pm::WindowView v;
      if (pm::queryWindowView(h, &v) && v.kind == pm::WindowKind::Frame &&
          v.text == "Help for Quillet ver. 3.2")
        return h;
    }
    return 0;
  }
  static pm::WindowView part(HWND frame, ULONG id) {
    pm::WindowView v;
    EXPECT_TRUE(pm::queryWindowView(WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), id), &v));
    return v;
  }

  QueueScope queue_;
  test::TempDir dir_;
  test::ScopedEnv env_{"QUILLET_HELP_DIR", dir_.path()};
};

TEST_F(Help, AMissingOrBrokenLibraryGivesAnInstanceWithTheReason) {
  test::writeFile(dir_ / "broken.hlp", "not help\n");
  struct Case {
    const char* library;
    ULONG code;
  };
  const Case cases[] = {{"no-such-library.hlp", HMERR_OPEN_LIB_FILE},
                        {"broken.hlp", HMERR_BAD_LIB_FILE},
                        {nullptr, HMERR_OPEN_LIB_FILE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library ? c.library : "(none)");
    HELPINIT init = helpInit(c.library);
    HWND help = WinCreateHelpInstance(queue_.hab(), &init);
    ASSERT_NE(help, 0u);
    EXPECT_EQ(init.ulReturnCode, c.code);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_HELP_CONTENTS, nullptr, nullptr)), c.code);
    EXPECT_EQ(helpWindow(), 0u);
    EXPECT_TRUE(WinDestroyHelpInstance(help));
    EXPECT_FALSE(WinDestroyHelpInstance(help));
  }
  EXPECT_EQ(WinCreateHelpInstance(queue_.hab(), nullptr), 0u);
  std::thread noQueue([] {
    HELPINIT init = helpInit("quillet.hlp");
    EXPECT_EQ(WinCreateHelpInstance(0, &init), 0u);
  });
  noQueue.join();
}

TEST_F(Help, TheHelpWindowListsThePanelsAndShowsTheChosenOne) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU, 0, 0};
  HWND main = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Main", WS_VISIBLE, 0, 0, 300, 200, 0, HWND_TOP, 1,
                              &fcd, nullptr);
  HELPINIT init = helpInit("quillet.hlp");
  HWND help = WinCreateHelpInstance(queue_.hab(), &init);
  ASSERT_NE(help, 0u);
  EXPECT_EQ(init.ulReturnCode, 0u);
  EXPECT_TRUE(WinAssociateHelpInstance(help, main));

  EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_HELP_CONTENTS, nullptr, nullptr)), 0u);
  HWND window = helpWindow();
  ASSERT_NE(window, 0u);
  pm::WindowView frame;
  ASSERT_TRUE(pm::queryWindowView(window, &frame));
  EXPECT_TRUE(frame.visible);
  EXPECT_EQ(frame.owner, main);
  pm::WindowView list = part(window, 1);
  EXPECT_EQ(list.items, (std::vector<std::string>{"Adding a record", "Panel 736", "Deleting records"}));
  EXPECT_EQ(list.selected, (std::vector<int>{0}));
  pm::WindowView text = part(window, 2);
  EXPECT_TRUE(text.readOnly);
  EXPECT_TRUE(text.wordWrap);
  EXPECT_EQ(text.editText, "Press Add.\n.panel is how a line starts with \".panel\".");
  EXPECT_EQ(part(window, 3).text, "Adding a record") << "the panel's title above its text";
  // Prose in a proportional face, the title in a larger bold one.
  char font[40] = {};
  EXPECT_GT(WinQueryPresParam(WinWindowFromID(WinWindowFromID(window, FID_CLIENT), 2), PP_FONTNAMESIZE, 0,
                              nullptr, sizeof font, font, QPF_NOINHERIT),
            0u);
  EXPECT_STREQ(font, "10.Helv");
  EXPECT_GT(WinQueryPresParam(WinWindowFromID(WinWindowFromID(window, FID_CLIENT), 3), PP_FONTNAMESIZE, 0,
                              nullptr, sizeof font, font, QPF_NOINHERIT),
            0u);
  EXPECT_STREQ(font, "12.Helv Bold");
  // The title sits above the text, both beside the list.
  pm::WindowView title = part(window, 3);
  EXPECT_GE(title.y, text.y + text.cy);
  EXPECT_GE(title.x, list.x + list.cx);
  EXPECT_EQ(title.x, text.x);

  EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(736), nullptr)), 0u);
  EXPECT_EQ(helpWindow(), window) << "the open window is used again";
  EXPECT_EQ(part(window, 2).editText, "Second.");
  EXPECT_EQ(part(window, 3).text, "Panel 736");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(999), nullptr)), HMERR_NO_SUCH_PANEL);
  EXPECT_EQ(part(window, 2).editText, "Second.");

  EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_HELP_INDEX, nullptr, nullptr)), 0u);
  EXPECT_EQ(part(window, 1).items,
            (std::vector<std::string>{"Adding a record", "Deleting records", "Panel 736"}));
  ASSERT_TRUE(pm::inputSelectItem(WinWindowFromID(WinWindowFromID(window, FID_CLIENT), 1), 2));
  pump();
  EXPECT_EQ(part(window, 2).editText, "Second.");

  ASSERT_TRUE(pm::inputSysCommand(window, SC_CLOSE));
  pump();
  EXPECT_FALSE(WinIsWindow(0, window));
  // Escape closes it too, from the list and from the text; the main
  // window does not hear of the key.
  for (ULONG part : {1, 2}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_HELP_CONTENTS, nullptr, nullptr)), 0u);
    window = helpWindow();
    ASSERT_NE(window, 0u) << "the window opens again";
    HWND target = WinWindowFromID(WinWindowFromID(window, FID_CLIENT), part);
    ASSERT_TRUE(pm::inputFocus(target));
    pump();
    ASSERT_TRUE(pm::inputKey(target, pm::keyChar(27), pm::virtualKey(VK_ESC)));
    pump();
    EXPECT_FALSE(WinIsWindow(0, window));
    EXPECT_TRUE(WinIsWindow(0, main));
  }
  EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_HELP_CONTENTS, nullptr, nullptr)), 0u);
  EXPECT_NE(helpWindow(), 0u);
  EXPECT_TRUE(WinDestroyHelpInstance(help));
  EXPECT_EQ(helpWindow(), 0u) << "the window went with its instance";
  WinDestroyWindow(main);
}

TEST_F(Help, PanelNumbersAreShownWhenAsked) {
  HELPINIT init = helpInit("quillet.hlp", 1);
  HWND help = WinCreateHelpInstance(queue_.hab(), &init);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(740), nullptr)), 0u);
  HWND window = helpWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(part(window, 1).items.front(), "735  Adding a record");
  EXPECT_EQ(part(window, 1).selected, (std::vector<int>{2}));
  WinDestroyHelpInstance(help);
}

// The help key: F1 reaches the focus as WM_HELP, which travels up to the
// frame; the instance associated with the frame, or with a frame up the
// owner chain, shows the panel its help table gives.
int helpMessages = 0;
MRESULT countingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_HELP) ++helpMessages;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(Help, TheHelpKeyShowsThePanelOfTheWindowItIsPressedIn) {
  pm::registerHelpTable(pm::HelpTable{731, 733, {{50, 740}}, {{1, 736}}});
  WinRegisterClass(queue_.hab(), "HelpKeyClient", countingClientProc, 0, 0);
  // A frame with a client of its own class holding the fields 50 and 60.
  auto frameWithFields = [](ULONG id, HWND owner) {
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU, 0, 0};
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", WS_VISIBLE, 0, 0, 300, 200, owner, HWND_TOP,
                                 id, &fcd, nullptr);
    HWND client = WinCreateWindow(frame, "HelpKeyClient", "", WS_VISIBLE, 0, 0, 300, 180, frame, HWND_TOP,
                                  FID_CLIENT, nullptr, nullptr);
    for (ULONG field : {50, 60})
      WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE, 10, LONG(field), 100, 20, client, HWND_TOP,
                      field, nullptr, nullptr);
    return frame;
  };
  auto pressF1In = [](HWND frame, ULONG fieldId) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), fieldId));
    ASSERT_TRUE(pm::inputKey(0, pm::KeyChar::None, pm::virtualKey(VK_F1)));
    pump();
  };

  // Without an instance the client hears of the key once, and no loop
  // between frame and client follows.
  HWND main = frameWithFields(1, 0);
  helpMessages = 0;
  pressF1In(main, 60);
  EXPECT_EQ(helpMessages, 1);
  EXPECT_EQ(helpWindow(), 0u);

  HELPINIT init = helpInit("quillet.hlp");
  init.phtHelpTable = PHELPTABLEFROMID(731);
  HWND help = WinCreateHelpInstance(queue_.hab(), &init);
  ASSERT_TRUE(WinAssociateHelpInstance(help, main));
  HWND owned = frameWithFields(7, main);
  struct Case {
    const char* what;
    HWND frame;
    ULONG field;
    int panelShown;  // in the list: 735, 736, 740
  };
  const Case cases[] = {
      {"the frame's extended help panel", main, 60, 1},
      {"the focus's panel in the sub-table", main, 50, 2},
      {"the panel of the owner's frame", owned, 60, 1},
      {"the sub-table holds for the owned frame's field too", owned, 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pressF1In(c.frame, c.field);
    HWND window = helpWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(part(window, 1).selected, (std::vector<int>{c.panelShown}));
  }
  pressF1In(main, 60);
  // In the help window itself the key leaves the panel as it is.
  HWND window = helpWindow();
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(WinWindowFromID(window, FID_CLIENT), 1));
  ASSERT_TRUE(pm::inputKey(0, pm::KeyChar::None, pm::virtualKey(VK_F1)));
  pump();
  EXPECT_EQ(part(window, 2).editText, "Second.");
  EXPECT_EQ(helpWindow(), window);

  // A table without the window: the contents.
  pm::registerHelpTable(pm::HelpTable{731, 733, {}, {}});
  pressF1In(main, 60);
  EXPECT_EQ(part(helpWindow(), 1).selected, (std::vector<int>{0}));
  WinDestroyHelpInstance(help);
  WinDestroyWindow(owned);
  WinDestroyWindow(main);
}

}  // namespace
