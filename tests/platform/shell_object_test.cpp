#include <gtest/gtest.h>

#include <string>

#include "platform/display/headless/headless_driver.h"
#include "platform/pm_dos.h"
#include "platform/pm_win.h"
#include "tests/platform/sys_test_support.h"

namespace {

TEST(ShellObjectTest, FolderIsMadeOnceInItsLocation) {
  test::TempDir dir;
  HOBJECT folder =
      WinCreateObject("WPFolder", "TMPDIR", "CLOSED=DEFAULT", dir.path().c_str(), CO_FAILIFEXISTS);
  EXPECT_NE(folder, 0u);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "TMPDIR"));
  test::writeFile(dir / "TMPDIR/kept.txt", "x");

  std::string withSlash = dir.path() + "/";
  EXPECT_EQ(WinCreateObject("WPFolder", "TMPDIR", "CLOSED=DEFAULT", withSlash.c_str(), CO_FAILIFEXISTS), 0u);
  EXPECT_NE(WinCreateObject("WPFolder", "TMPDIR", "", withSlash.c_str(), CO_UPDATEIFEXISTS), 0u);
  EXPECT_NE(WinCreateObject("WPFolder", "TMPDIR", "", withSlash.c_str(), CO_REPLACEIFEXISTS), 0u);
  EXPECT_EQ(test::readFile(dir / "TMPDIR/kept.txt"), "x");

  test::writeFile(dir / "plain", "");
  struct Refused {
    const char* title;
    std::string location;
  };
  const Refused refused[] = {
      {"a/b", dir.path()},  {".", dir.path()},     {"..", dir.path()},
      {"", dir.path()},     {nullptr, dir.path()}, {"x", dir / "missing"},
      {"x", dir / "plain"}, {"plain", dir.path()},  // a file of that name is no folder
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.title != nullptr ? r.title : "(null)");
    EXPECT_EQ(WinCreateObject("WPFolder", r.title, "", r.location.c_str(), CO_UPDATEIFEXISTS), 0u);
  }
  EXPECT_EQ(test::countEntries(dir.path()), 2u);
}

TEST(ShellObjectTest, PalettesAskTheDriverAndOtherClassesFail) {
  pm::HeadlessDriver& driver = pm::headlessDriver();
  driver.clearRecords();
  HOBJECT colors =
      WinCreateObject("WPColorPalette", "Color Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
  HOBJECT fonts =
      WinCreateObject("WPFontPalette", "Font Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
  EXPECT_NE(colors, 0u);
  EXPECT_NE(fonts, 0u);
  EXPECT_NE(colors, fonts);
  EXPECT_EQ(WinCreateObject("WPColorPalette", "Color Palette", "", "<WP_CONFIG>", CO_UPDATEIFEXISTS), colors);
  EXPECT_EQ(WinCreateObject("WPProgram", "x", "", "/", 0), 0u);
  EXPECT_EQ(WinCreateObject(nullptr, "x", "", "/", 0), 0u);
  EXPECT_EQ(
      driver.paletteRequests(),
      (std::vector<pm::PaletteKind>{pm::PaletteKind::Color, pm::PaletteKind::Font, pm::PaletteKind::Color}));
  driver.clearRecords();
}

TEST(BeepTest, BeepsAndAlarmsAreLoggedInOrder) {
  pm::clearBeepLog();
  EXPECT_EQ(DosBeep(300, 50), NO_ERROR);
  EXPECT_TRUE(WinAlarm(0, WA_ERROR));
  EXPECT_TRUE(WinAlarm(0, WA_WARNING));
  EXPECT_TRUE(WinAlarm(0, WA_NOTE));
  EXPECT_FALSE(WinAlarm(0, 99));
  std::vector<pm::Beep> log = pm::beepLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].frequency, 300u);
  EXPECT_EQ(log[0].duration, 50u);
  EXPECT_NE(log[1].frequency, log[2].frequency);
  EXPECT_NE(log[2].frequency, log[3].frequency);
  pm::clearBeepLog();
  EXPECT_TRUE(pm::beepLog().empty());
}

}  // namespace
