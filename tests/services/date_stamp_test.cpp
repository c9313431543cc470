// The date/time stamp: one table over the date orders, the stamp kinds and
// the 12-hour and weekday options, with a fixed clock and country; and the
// insertion at the cursor of an editor.
#include "services/date_stamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "layer_test_support.h"

using namespace testing_pm;

namespace {

COUNTRYINFO country(ULONG order, const char* dateSep, const char* timeSep, bool clock24) {
  COUNTRYINFO info{};
  info.fsDateFmt = order;
  info.szDateSeparator[0] = dateSep[0];
  info.szTimeSeparator[0] = timeSep[0];
  info.fsTimeFmt = clock24 ? 1 : 0;
  return info;
}

DATETIME moment(int year, int month, int day, int hours, int minutes, int seconds, int weekday) {
  DATETIME t{};
  t.year = static_cast<USHORT>(year);
  t.month = static_cast<UCHAR>(month);
  t.day = static_cast<UCHAR>(day);
  t.hours = static_cast<UCHAR>(hours);
  t.minutes = static_cast<UCHAR>(minutes);
  t.seconds = static_cast<UCHAR>(seconds);
  t.weekday = static_cast<UCHAR>(weekday);
  return t;
}

// The text as it ends up in the editor: the time part in front of the date.
std::string stamped(const StampText& s) { return s.time + s.date; }

TEST(DateStamp, OneTableOverOrdersKindsAndOptions) {
  const DATETIME sunday = moment(1997, 12, 7, 14, 5, 9, 0);
  const COUNTRYINFO us = country(0, "/", ":", false);
  const COUNTRYINFO de = country(1, ".", ":", true);
  const COUNTRYINFO jp = country(2, "/", ":", false);
  struct Case {
    int mode, ampm, weekday;
    const COUNTRYINFO* country;
    DATETIME when;
    const char* expected;
  } cases[] = {
      // The stamps of the Part's table, month-day-year.
      {1, 0, 1, &us, sunday, "14:05:09  Sun  12/07/97 "},
      {1, 0, 0, &us, sunday, "14:05:09    12/07/97 "},
      {1, 1, 1, &us, sunday, "2:05:09 p.m.  Sun  12/07/97 "},
      {2, 0, 1, &us, sunday, "14:05:09 "},
      {2, 1, 1, &us, sunday, "2:05:09 p.m. "},
      {3, 1, 1, &us, sunday, "Sun  12/07/97 "},
      {3, 0, 0, &us, sunday, "  12/07/97 "},
      // Day-month-year and year-month-day; a year below 10 has one digit.
      {3, 0, 0, &de, sunday, "  7.12.97 "},
      {1, 0, 1, &de, sunday, "14:05:09  Sun  7.12.97 "},
      {3, 0, 0, &jp, sunday, "  97/12/07 "},
      {3, 0, 0, &jp, moment(2005, 3, 7, 0, 0, 0, 1), "  5/03/07 "},
      // Half an hour after midnight and after noon on the 12-hour clock.
      {2, 1, 0, &us, moment(2024, 1, 1, 0, 30, 0, 1), "12:30:00 a.m. "},
      {2, 1, 0, &us, moment(2024, 1, 1, 12, 30, 0, 1), "12:30:00 p.m. "},
      // The 12-hour option where the country keeps a 24-hour clock.
      {1, 1, 0, &de, moment(2024, 3, 5, 21, 7, 3, 2), "21:07:03    5.03.24 "},
      // No country information: year-month-day, "-" and ":", 24 hours.
      {1, 1, 1, nullptr, moment(2024, 3, 5, 21, 7, 3, 2), "21:07:03  Tue  24-03-05 "},
      // A kind the menu shows as "Time and Date".
      {7, 0, 0, &us, sunday, "14:05:09    12/07/97 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stamped(formatStamp(c.mode, c.ampm, c.weekday, c.when, c.country)), c.expected)
        << "kind " << c.mode << " ampm " << c.ampm << " weekday " << c.weekday;
  }
}

TEST(DateStamp, TheWeekdayChoiceHoldsForOneStampOnly) {
  const COUNTRYINFO us = country(0, "/", ":", false);
  const DATETIME friday = moment(2024, 3, 8, 9, 0, 0, 5);
  EXPECT_EQ(formatStamp(3, 0, 0, friday, &us).date, "  3/08/24 ");
  EXPECT_EQ(formatStamp(3, 0, 1, friday, &us).date, "Fri  3/08/24 ");
}

TEST(DateStamp, InsertedAtTheCursorWithTheCursorAfterTheWholeStamp) {
  QueueScope queue;
  HWND owner = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 300, 0, HWND_TOP, 1,
                               nullptr, nullptr);
  HWND mle = WinCreateWindow(owner, WC_MLE, "ab\ncd", WS_VISIBLE, 0, 0, 300, 200, owner, HWND_TOP, 402,
                             nullptr, nullptr);
  WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(3));
  DATETIME when = moment(2024, 3, 5, 14, 30, 0, 2);
  pm::setFixedDateTime(&when);
  setDateTime(owner, 402, STAMP_TIMEDATE, 0, 1);
  pm::setFixedDateTime(nullptr);
  char text[128] = {};
  WinQueryWindowText(mle, sizeof text, text);
  // The time part stands before the date part; the country comes from the
  // locale, so only the shape is fixed here.
  std::string s = text;
  ASSERT_EQ(s.rfind("ab\r\n14", 0), 0u) << s;
  EXPECT_NE(s.find("Tue  "), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 3), " cd") << s;
  LONG stampLength = static_cast<LONG>(s.size() - std::strlen("ab\r\ncd"));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr)),
            static_cast<ULONG>(3 + stampLength));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL), nullptr)),
            static_cast<ULONG>(3 + stampLength));
  WinDestroyWindow(owner);
}

}  // namespace
