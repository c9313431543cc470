#include "platform/display/headless/headless_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pm_dos.h"
#include "platform/pm_win.h"
#include "platform/win/tree_lock.h"
#include "tests/platform/sys_test_support.h"

namespace {

TEST(HeadlessDriverTest, ScreenSizeComesFromQuilletScreen) {
  struct Case {
    const char* text;
    bool accepted;
    LONG width;
    LONG height;
  };
  const Case cases[] = {
      {"800x600", true, 800, 600}, {"1x1", true, 1, 1},       {"100000x2", true, 100000, 2},
      {"0x600", false, 0, 0},      {"800x", false, 0, 0},     {"x600", false, 0, 0},
      {"800X600", false, 0, 0},    {"800x600x", false, 0, 0}, {"-800x600", false, 0, 0},
      {" 800x600", false, 0, 0},   {"100001x5", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LONG width = -1;
    LONG height = -1;
    EXPECT_EQ(pm::parseScreenSize(c.text, &width, &height), c.accepted);
    EXPECT_EQ(width, c.accepted ? c.width : -1);
    EXPECT_EQ(height, c.accepted ? c.height : -1);
  }

  {
    test::ScopedEnv screen("QUILLET_SCREEN", "640x480");
    pm::Metrics metrics = pm::HeadlessDriver().metrics();
    EXPECT_EQ(metrics.screenWidth, 640);
    EXPECT_EQ(metrics.screenHeight, 480);
    EXPECT_EQ(metrics.charWidth, pm::Metrics().charWidth);
  }
  test::ScopedEnv screen("QUILLET_SCREEN", "huge");
  EXPECT_EQ(pm::HeadlessDriver().metrics().screenWidth, pm::Metrics().screenWidth);
}

TEST(HeadlessDriverTest, DragsOutAreRecordedAndRefusedUnlessAccepted) {
  pm::HeadlessDriver driver;
  std::vector<pm::ExternalFile> files{{"/tmp/TMPDIR/Shopping"}};
  EXPECT_FALSE(driver.dragOut(files));
  driver.setDragOutAccepted(true);
  EXPECT_TRUE(driver.dragOut(files));
  ASSERT_EQ(driver.dragOuts().size(), 2u);
  EXPECT_EQ(driver.dragOuts()[1][0].path, "/tmp/TMPDIR/Shopping");
}

// A driver that only sounds beeps: it keeps them, and everything else is
// the interface's own "nothing".
class BeepingDriver final : public pm::DisplayDriver {
 public:
  void beep(ULONG frequency, ULONG duration) override { beeps.push_back({frequency, duration}); }
  std::vector<pm::Beep> beeps;
};

TEST(HeadlessDriverTest, InstalledDriverSoundsTheBeeps) {
  EXPECT_EQ(&pm::displayDriver(), &pm::headlessDriver());
  BeepingDriver beeping;
  pm::setDisplayDriver(&beeping);
  DosBeep(3700, 150);
  // What it does not implement answers "none".
  EXPECT_EQ(pm::displayMetrics().charHeight, pm::Metrics().charHeight);
  std::string text;
  EXPECT_FALSE(pm::displayDriver().clipboardText(&text));
  EXPECT_FALSE(pm::displayDriver().dragOut({{"/tmp/a.txt"}}));
  pm::setDisplayDriver(nullptr);
  DosBeep(1000, 100);
  EXPECT_EQ(&pm::displayDriver(), &pm::headlessDriver());
  ASSERT_EQ(beeping.beeps.size(), 1u);
  EXPECT_EQ(beeping.beeps[0].frequency, 3700u);
  EXPECT_EQ(beeping.beeps[0].duration, 150u);
}

// Every call to the driver goes through displayDriver(), which refuses a
// caller that holds the window tree's lock: the beep, the clipboard, the
// palettes, and the entry itself for what the layer calls from deeper in
// (window changes, drags out).
TEST(HeadlessDriverDeathTest, EveryDriverCallUnderTheTreeLockAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static const char kText[] = "text";
  struct Case {
    const char* what;
    void (*call)();
  };
  const Case cases[] = {
      {"beep", [] { DosBeep(440, 10); }},
      {"clipboard emptied", [] { WinEmptyClipbrd(0); }},
      {"clipboard written",
       [] { WinSetClipbrdData(0, reinterpret_cast<ULONGPTR>(kText), CF_TEXT, CFI_POINTER); }},
      {"clipboard read", [] { WinQueryClipbrdData(0, CF_TEXT); }},
      {"colour palette", [] { WinCreateObject("WPColorPalette", "Colours", "", "", 0); }},
      {"font palette", [] { WinCreateObject("WPFontPalette", "Fonts", "", "", 0); }},
      {"window changed", [] { pm::displayDriver().windowChanged(HWND_DESKTOP, pm::kText); }},
      {"drag out", [] { pm::displayDriver().dragOut({{"/tmp/a.txt"}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(
        {
          WinOpenClipbrd(0);
          pm::detail::TreeLock lock;
          c.call();
        },
        "the display driver called with the window lock held");
  }
}

}  // namespace
