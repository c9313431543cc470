/*
 * Turns a module's kept history into text for the windows and tells the user when that history is
 * damaged or was not written. keepHistoryTime gives the store dosNow as its clock, and
 * versionMoment turns such times back into local dates. The two message functions name the module
 * by its file name alone. tellHistoryNotKept also remembers, for the whole run, which modules it
 * has spoken of.
 */
#include "services/record_history.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

#include "store/fixed_string.h"

namespace {

int64_t dosNow() {
  DATETIME now{};
  DosGetDateTime(&now);
  std::tm local{};
  // DATETIME has the full year and months from 1, tm counts years from 1900 and months from 0:
  // March 2024 becomes 124 and 2.
  local.tm_year = now.year - 1900;
  local.tm_mon = now.month - 1;
  local.tm_mday = now.day;
  local.tm_hour = now.hours;
  local.tm_min = now.minutes;
  local.tm_sec = now.seconds;
  // Leaves it to mktime to work out whether daylight saving time applies at that moment.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

}  // namespace

std::string moduleFileName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void keepHistoryTime() { setHistoryClock(dosNow); }

std::string versionMoment(int64_t time) {
  std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "?";
  int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
  COUNTRYCODE code{0, 0};
  COUNTRYINFO info{};
  ULONG got = 0;
  bool known = DosQueryCtryInfo(sizeof info, &code, &info, &got) == NO_ERROR;
  std::string date = known ? std::string(fixedView(info.szDateSeparator)) : "-";
  std::string sep = known ? std::string(fixedView(info.szTimeSeparator)) : ":";
  // 0 is month-day-year, 1 day-month-year, and any other value year-month-day, which is also the
  // order when the country query fails.
  ULONG order = known ? info.fsDateFmt : 2;
  char text[64];
  if (order == 0)
    std::snprintf(text, sizeof text, "%02d%s%02d%s%04d", month, date.c_str(), day, date.c_str(), year);
  else if (order == 1)
    std::snprintf(text, sizeof text, "%02d%s%02d%s%04d", day, date.c_str(), month, date.c_str(), year);
  else
    std::snprintf(text, sizeof text, "%04d%s%02d%s%02d", year, date.c_str(), month, date.c_str(), day);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02d%s%02d%s%02d", local.tm_hour, sep.c_str(), local.tm_min,
                sep.c_str(), local.tm_sec);
  return std::string(text) + " " + clock;
}

std::string versionFirstLine(std::string_view text, pm::TextEncoding encoding) {
  constexpr std::size_t kMost = 50;
  std::string line = pm::toUtf8(text.substr(0, text.find_first_of("\r\n")), encoding);
  std::string out;
  std::size_t chars = 0;
  for (std::size_t at = 0; at < line.size();) {
    // At least one byte is taken even when the sequence length comes back as 0, or the loop would
    // never end.
    std::size_t n = std::max<std::size_t>(pm::utf8SequenceLength(line, at), 1);
    // Counted before it is added: a line of exactly 50 characters stays whole, and the 51st brings
    // the "...".
    if (++chars > kMost) return out + "...";
    unsigned char c = static_cast<unsigned char>(line[at]);
    // Control characters, tabs among them, become one space each so that the text stays a single
    // list line.
    out += c < 0x20 || c == 0x7f ? std::string(" ") : line.substr(at, n);
    at += n;
  }
  // Tests the text as well as the line: a text that starts with a line end gives an empty string,
  // not "(empty)".
  return out.empty() && text.empty() ? "(empty)" : out;
}

bool readModuleHistory(HWND owner, const std::string& file, History* h) {
  if (readHistory(file, h) != HistoryState::Damaged) return true;
  std::string text = "The history of " + moduleFileName(file) + " is damaged (" + h->problem +
                     "), so its kept versions cannot be shown. The data file itself is not touched: " +
                     "'qnb check' tells more, and 'qnb repair' mends the history.";
  DosBeep(1000, 100);
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void tellHistoryNotKept(HWND owner, const Module& m) {
  if (m.history != HistoryNote::NotKept) return;
  static std::mutex mutex;
  static std::set<std::string> told;
  {
    // Guards the set, as changes may come from several threads. The lock ends with this block,
    // before the message box, so an open box holds up no other thread.
    std::lock_guard lock(mutex);
    // insert answers false for a path already in the set, which is how a module's second failure
    // stays silent.
    if (!told.insert(m.datFile).second) return;
  }
  std::string text = "Your change was made, but the record as it was could not be kept in the history of " +
                     moduleFileName(m.datFile) +
                     ": the history is damaged or cannot be written. Until it is mended, older versions are "
                     "not kept. 'qnb check' tells more, and 'qnb repair' mends the history.";
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Attention!", 0, MB_OK | MB_ICONEXCLAMATION);
}
