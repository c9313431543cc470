// DosGetDateTime: the local date and time, or the fixed moment of a test.
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/pm_dos.h"

namespace {

struct FixedClock {
  std::mutex mutex;
  std::optional<DATETIME> moment;  // set: every query answers it
};

FixedClock& fixedClock() {
  static FixedClock* const clock = new FixedClock();
  return *clock;
}

}  // namespace

APIRET DosGetDateTime(PDATETIME dateTime) {
  if (dateTime == nullptr) return ERROR_INVALID_PARAMETER;
  {
    FixedClock& fixed = fixedClock();
    std::lock_guard lock(fixed.mutex);
    if (fixed.moment) {
      *dateTime = *fixed.moment;
      return NO_ERROR;
    }
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tzset();  // follow a change of TZ
  tm local{};
  if (localtime_r(&now.tv_sec, &local) == nullptr) return ERROR_INVALID_PARAMETER;
  *dateTime = DATETIME{};
  dateTime->hours = static_cast<UCHAR>(local.tm_hour);
  dateTime->minutes = static_cast<UCHAR>(local.tm_min);
  // A leap second reads as the last ordinary second.
  dateTime->seconds = static_cast<UCHAR>(local.tm_sec > 59 ? 59 : local.tm_sec);
  dateTime->hundredths = static_cast<UCHAR>(now.tv_nsec / 10000000);
  dateTime->day = static_cast<UCHAR>(local.tm_mday);
  dateTime->month = static_cast<UCHAR>(local.tm_mon + 1);
  dateTime->year = static_cast<USHORT>(local.tm_year + 1900);
  dateTime->timezone = static_cast<SHORT>(local.tm_gmtoff / 60);
  dateTime->weekday = static_cast<UCHAR>(local.tm_wday);
  return NO_ERROR;
}

namespace pm {

void setFixedDateTime(const DATETIME* moment) {
  FixedClock& fixed = fixedClock();
  std::lock_guard lock(fixed.mutex);
  if (moment != nullptr) {
    fixed.moment = *moment;
  } else {
    fixed.moment.reset();
  }
}

}  // namespace pm
