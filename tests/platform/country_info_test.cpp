#include "platform/sys/country_info.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstring>
#include <ctime>

#include "platform/pm_dos.h"
#include "tests/platform/sys_test_support.h"

namespace {

TEST(CountryInfoTest, DateAndTimeFormatsOfLocales) {
  struct Case {
    const char* dateFormat;
    const char* timeFormat;
    bool dateKnown;
    ULONG order;
    char dateSeparator;
    bool timeKnown;
    bool clock24;
    char timeSeparator;
  };
  const Case cases[] = {
      {"%m/%d/%y", "%H:%M:%S", true, 0, '/', true, true, ':'},  // C
      {"%m/%d/%Y", "%r", true, 0, '/', true, false, ':'},       // en_US
      {"%d/%m/%y", "%T", true, 1, '/', true, true, ':'},        // en_GB
      {"%d.%m.%Y", "%T", true, 1, '.', true, true, ':'},        // de_DE
      {"%Y-%m-%d", "%H.%M.%S", true, 2, '-', true, true, '.'},  // ISO date, Finnish time
      {"%F", "%R", true, 2, '-', true, true, ':'},
      {"%D", "%I:%M:%S %p", true, 0, '/', true, false, ':'},
      {"%Y. %m. %d.", "%H:%M:%S", true, 2, '.', true, true, ':'},  // hu_HU
      {"%e.%-m.%Y", "%k:%M", true, 1, '.', true, true, ':'},       // padding flags
      {"%Od/%Om/%Ey", "%OH:%OM", true, 1, '/', true, true, ':'},   // E and O modifiers
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82%M", true, 2, '/', true, true,
       ':'},  // ja_JP: no ASCII separator
      {"%a %d %b %Y", "%l:%M:%S %P %Z", true, 1, '/', true, false, ':'},
      {"%Y/%d/%m", "%p %I:%M", true, 2, '/', true, false, ':'},  // odd orders: by the first field
      {"100%% %d-%m", "", false, 0, '/', false, false, ':'},     // no year; no time at all
      {"", "%M:%S", false, 0, '/', false, false, ':'},           // no hour
      {"%", "%H", false, 0, '/', true, true, ':'},               // a lone "%"; no minutes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dateFormat) + " | " + c.timeFormat);
    pm::DateTimeFormat f = pm::parseDateTimeFormat(c.dateFormat, c.timeFormat);
    EXPECT_EQ(f.dateKnown, c.dateKnown);
    EXPECT_EQ(f.dateOrder, c.order);
    EXPECT_EQ(f.dateSeparator, c.dateSeparator);
    EXPECT_EQ(f.timeKnown, c.timeKnown);
    EXPECT_EQ(f.clock24, c.clock24);
    EXPECT_EQ(f.timeSeparator, c.timeSeparator);
  }
}

COUNTRYINFO query(ULONG* size = nullptr) {
  COUNTRYCODE code{0, 0};
  COUNTRYINFO info;
  std::memset(&info, 0x55, sizeof info);
  ULONG actual = 0;
  EXPECT_EQ(DosQueryCtryInfo(sizeof info, &code, &info, &actual), NO_ERROR);
  if (size != nullptr) *size = actual;
  return info;
}

void expectDefaults(const COUNTRYINFO& info) {
  EXPECT_EQ(info.fsDateFmt, 0u);
  EXPECT_STREQ(info.szDateSeparator, "/");
  EXPECT_STREQ(info.szTimeSeparator, ":");
  EXPECT_EQ(info.fsTimeFmt & 1, 0);  // 12-hour clock
  EXPECT_STREQ(info.szDecimal, ".");
  EXPECT_STREQ(info.szThousandsSeparator, ",");
  EXPECT_STREQ(info.szCurrency, "$");
  EXPECT_EQ(info.cDecimalPlace, 2);
}

TEST(CountryInfoTest, PosixAndUnknownLocalesGiveTheDefaults) {
  for (const char* name : {"C", "C.UTF-8", "POSIX", "xx_NOWHERE.UTF-8"}) {
    SCOPED_TRACE(name);
    test::ScopedEnv all("LC_ALL", name);
    ULONG size = 0;
    COUNTRYINFO info = query(&size);
    EXPECT_EQ(size, sizeof(COUNTRYINFO));
    expectDefaults(info);
    EXPECT_EQ(info.country, 1u);
  }
}

TEST(CountryInfoTest, CopiesNoMoreThanAskedAndRefusesOtherCountries) {
  test::ScopedEnv all("LC_ALL", "C");
  COUNTRYCODE code{0, 0};
  COUNTRYINFO info;
  std::memset(&info, 0x55, sizeof info);
  ULONG actual = 0;
  EXPECT_EQ(DosQueryCtryInfo(12, &code, &info, &actual), NO_ERROR);
  EXPECT_EQ(actual, 12u);
  EXPECT_EQ(info.fsDateFmt, 0u);
  EXPECT_EQ(static_cast<unsigned char>(info.szCurrency[0]), 0x55);
  code.country = 9999;
  EXPECT_EQ(DosQueryCtryInfo(sizeof info, &code, &info, &actual), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQueryCtryInfo(sizeof info, nullptr, nullptr, &actual), ERROR_INVALID_PARAMETER);
}

// Only where the machine has these locales installed.
TEST(CountryInfoTest, LcAllComesBeforeLcTimeBeforeLang) {
  locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
  if (german == locale_t(0)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  freelocale(german);
  test::ScopedEnv noTime("LC_TIME", std::nullopt);
  {
    test::ScopedEnv all("LC_ALL", std::nullopt);
    test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    COUNTRYINFO info = query();
    EXPECT_EQ(info.fsDateFmt, 1u);
    EXPECT_STREQ(info.szDateSeparator, ".");
    EXPECT_EQ(info.fsTimeFmt & 1, 1);
    EXPECT_STREQ(info.szDecimal, ",");
    EXPECT_EQ(info.country, 49u);
    test::ScopedEnv time("LC_TIME", "C");
    EXPECT_EQ(query().fsDateFmt, 0u);
  }
  test::ScopedEnv all("LC_ALL", "C");
  test::ScopedEnv time("LC_TIME", "de_DE.UTF-8");
  expectDefaults(query());
}

TEST(DateTimeTest, LocalTimeAndTheFixedMomentOfTests) {
  test::ScopedEnv tz("TZ", "UTC0");
  DATETIME now{};
  ASSERT_EQ(DosGetDateTime(&now), NO_ERROR);
  EXPECT_EQ(now.timezone, 0);
  tm check{};
  check.tm_year = now.year - 1900;
  check.tm_mon = now.month - 1;
  check.tm_mday = now.day;
  check.tm_hour = 12;
  timegm(&check);
  EXPECT_EQ(now.weekday, check.tm_wday);
  EXPECT_LT(now.hours, 24);
  EXPECT_LT(now.hundredths, 100);

  {
    test::ScopedEnv east("TZ", "XXX-5:30");
    ASSERT_EQ(DosGetDateTime(&now), NO_ERROR);
    EXPECT_EQ(now.timezone, 330);
  }

  DATETIME fixed{0, 30, 5, 0, 7, 12, 1997, 60, 0};
  pm::setFixedDateTime(&fixed);
  ASSERT_EQ(DosGetDateTime(&now), NO_ERROR);
  pm::setFixedDateTime(nullptr);
  EXPECT_EQ(now.minutes, 30);
  EXPECT_EQ(now.seconds, 5);
  EXPECT_EQ(now.day, 7);
  EXPECT_EQ(now.year, 1997);
  EXPECT_EQ(now.timezone, 60);
  EXPECT_EQ(DosGetDateTime(nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
