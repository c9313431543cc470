/*
 * Formats a date and time stamp and inserts it into a multi-line editor. setDateTime gathers the
 * clock and the country settings, and formatStamp turns them into text without touching any
 * window. The date and time stay separate strings because they are inserted one after the other at
 * the same place.
 */
#include "services/date_stamp.h"

#include <cstdio>
#include <string_view>

#include "services/text_transfer.h"
#include "store/fixed_string.h"

namespace {

constexpr const char* szDayName[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// How the country writes dates and times.
struct Conventions {
  ULONG dateOrder;  // 0 month-day-year, 1 day-month-year, else year-month-day
  std::string dateSeparator;
  std::string timeSeparator;
  bool clock12;  // the country uses a 12-hour clock
};

Conventions conventionsOf(const COUNTRYINFO* country) {
  if (!country) return Conventions{2, "-", ":", false};
  // A clear lowest bit in fsTimeFmt means a 12-hour clock.
  return Conventions{country->fsDateFmt, std::string(fixedView(country->szDateSeparator)),
                     std::string(fixedView(country->szTimeSeparator)), (country->fsTimeFmt & 1) == 0};
}

std::string datePart(int mode, const char* weekday, const DATETIME& now, const Conventions& c) {
  int year = now.year % 100;
  int first, second, third;
  if (c.dateOrder == 0) {
    first = now.month, second = now.day, third = year;
  } else if (c.dateOrder == 1) {
    first = now.day, second = now.month, third = year;
  } else {
    first = year, second = now.month, third = now.day;
  }
  // The leading space sets the date off from the time that will stand before it; a date alone
  // needs none. Only the first number is unpadded: Thursday 7 March 2024, day first with "/",
  // gives "Thu  7/03/24 ".
  const char* format = mode == STAMP_DATE ? "%s  %d%s%02d%s%02d " : " %s  %d%s%02d%s%02d ";
  char text[64];
  std::snprintf(text, sizeof text, format, weekday, first, c.dateSeparator.c_str(), second,
                c.dateSeparator.c_str(), third);
  return text;
}

std::string timePart(int AMPM, const DATETIME& now, const Conventions& c) {
  char text[64];
  const char* sep = c.timeSeparator.c_str();
  if (AMPM && c.clock12) {
    // Maps 0-23 to 1-12: hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 = 12, and hour
    // 13 gives 24 % 12 + 1 = 1.
    int hour = (now.hours + 11) % 12 + 1;
    std::snprintf(text, sizeof text, "%d%s%02d%s%02d %c.m. ", hour, sep, now.minutes, sep, now.seconds,
                  now.hours >= 12 ? 'p' : 'a');
  } else {
    std::snprintf(text, sizeof text, "%02d%s%02d%s%02d ", now.hours, sep, now.minutes, sep, now.seconds);
  }
  return text;
}

}  // namespace

StampText formatStamp(int mode, int AMPM, int DAYNAME, const DATETIME& now, const COUNTRYINFO* country) {
  if (mode != STAMP_TIME && mode != STAMP_DATE) mode = STAMP_TIMEDATE;
  Conventions c = conventionsOf(country);
  // The range check keeps the index inside the seven names; without a name the format's two spaces
  // remain.
  const char* weekday = DAYNAME && now.weekday < 7 ? szDayName[now.weekday] : "";
  StampText stamp;
  if (mode != STAMP_TIME) stamp.date = datePart(mode, weekday, now, c);
  if (mode != STAMP_DATE) stamp.time = timePart(AMPM, now, c);
  return stamp;
}

void setDateTime(HWND hwnd, ULONG ID, int mode, int AMPM, int DAYNAME) {
  COUNTRYCODE code{0, 0};
  COUNTRYINFO info{};
  ULONG got = 0;
  // When the query fails, formatStamp gets null and uses its fallback conventions.
  bool known = DosQueryCtryInfo(sizeof info, &code, &info, &got) == NO_ERROR;
  DATETIME now{};
  DosGetDateTime(&now);
  StampText stamp = formatStamp(mode, AMPM, DAYNAME, now, known ? &info : nullptr);
  ULONG total = 0;
  if (!stamp.date.empty()) total += MLEInsertTextS(hwnd, ID, -1, stamp.date.c_str());
  if (!stamp.time.empty()) total += MLEInsertTextS(hwnd, ID, -1, stamp.time.c_str());
  HWND mle = WinWindowFromID(hwnd, ID);
  // The selection's start is taken as the beginning of the stamp, so adding the inserted lengths
  // gives its end. Setting both ends of the selection there leaves a plain cursor.
  LONG start =
      static_cast<LONG>(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL), nullptr)));
  LONG end = start + static_cast<LONG>(total);
  WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(static_cast<ULONG>(end)), MPFROMLONG(static_cast<ULONG>(end)));
}
