#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless/headless_driver.h"
#include "platform/pm_dos.h"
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
      {"800x600", true, 800, 600}, {"1x1", true, 1, 1},     {"100000x2", true, 100000, 2},
      {"0x600", false, 0, 0},      {"800x", false, 0, 0},   {"x600", false, 0, 0},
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
  EXPECT_TRUE(driver.running());
}

// A driver that keeps the beeps it is asked to sound.
class BeepingDriver final : public pm::DisplayDriver {
 public:
  pm::Metrics metrics() const override { return {}; }
  void windowChanged(HWND, uint32_t) override {}
  void beep(ULONG frequency, ULONG duration) override { beeps.push_back({frequency, duration}); }
  bool clipboardText(std::string*) override { return false; }
  void setClipboardText(const std::string&) override {}
  void showPalette(pm::PaletteKind) override {}
  bool dragOut(const std::vector<pm::ExternalFile>&) override { return false; }
  bool running() const override { return true; }
  std::vector<pm::Beep> beeps;
};

TEST(HeadlessDriverTest, InstalledDriverSoundsTheBeeps) {
  EXPECT_EQ(&pm::displayDriver(), &pm::headlessDriver());
  BeepingDriver beeping;
  pm::setDisplayDriver(&beeping);
  DosBeep(3700, 150);
  pm::setDisplayDriver(nullptr);
  DosBeep(1000, 100);
  EXPECT_EQ(&pm::displayDriver(), &pm::headlessDriver());
  ASSERT_EQ(beeping.beeps.size(), 1u);
  EXPECT_EQ(beeping.beeps[0].frequency, 3700u);
  EXPECT_EQ(beeping.beeps[0].duration, 150u);
}

}  // namespace
