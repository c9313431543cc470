// Country information from the user's locale (DosQueryCtryInfo).
#pragma once

#include <string_view>

#include "platform/pm_types.h"

namespace pm {

// What the locale's date and time formats (nl_langinfo D_FMT and T_FMT)
// say about dates and times, in COUNTRYINFO's terms.
struct DateTimeFormat {
  bool dateKnown = false;  // D_FMT names a day, a month and a year
  ULONG dateOrder = 0;     // 0 month-day-year, 1 day-month-year, 2 year-month-day
  char dateSeparator = '/';
  bool timeKnown = false;  // T_FMT names an hour
  bool clock24 = false;
  char timeSeparator = ':';
};

// Reads strftime formats such as "%d.%m.%Y" and "%I:%M:%S %p". A
// separator is the first ASCII punctuation character between the first
// two fields; the defaults of DateTimeFormat stand for what is not found.
DateTimeFormat parseDateTimeFormat(std::string_view dateFormat, std::string_view timeFormat);

}  // namespace pm
