// The date/time stamp inserted at the cursor of a record editor, in the
// country's date order and separators.
#pragma once

#include <string>

#include "platform/pm.h"

// Stamp kinds (Setting::StampKind).
inline constexpr int STAMP_TIMEDATE = 1;
inline constexpr int STAMP_TIME = 2;
inline constexpr int STAMP_DATE = 3;

// The two parts of a stamp, each ending in a space; a part the kind does
// not have is empty. With no country information (country null) the date
// reads year-month-day with "-" and the time uses ":" and the 24-hour
// clock; the 12-hour option gives a 24-hour time where the country keeps
// one. A kind other than 2 or 3 stamps time and date.
struct StampText {
  std::string date;
  std::string time;
};
StampText formatStamp(int mode, int AMPM, int DAYNAME, const DATETIME& now, const COUNTRYINFO* country);

// Inserts the stamp of this moment at the cursor of editor ID of dialog
// hwnd: the date part, then the time part at the same place (so the time
// comes first), and puts the cursor after both.
void setDateTime(HWND hwnd, ULONG ID, int mode, int AMPM, int DAYNAME);
