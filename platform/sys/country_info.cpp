#include "platform/sys/country_info.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pm_dos.h"

namespace pm {

namespace {

// One piece of a strftime format: a conversion (its letter) or literal text.
struct FormatToken {
  char conversion = 0;  // 0 for literal text
  std::string text;
};

// The composite conversions, written out.
std::string_view expansionOf(char conversion) {
  switch (conversion) {
    case 'D':
      return "%m/%d/%y";
    case 'F':
      return "%Y-%m-%d";
    case 'T':
      return "%H:%M:%S";
    case 'R':
      return "%H:%M";
    case 'r':
      return "%I:%M:%S %p";
    default:
      return {};
  }
}

void tokenize(std::string_view format, std::vector<FormatToken>* tokens, int depth = 0) {
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      if (tokens->empty() || tokens->back().conversion != 0) tokens->push_back({});
      tokens->back().text += format[i++];
      continue;
    }
    ++i;
    // Flags, width and the E/O modifiers do not change what is printed.
    while (i < format.size() && std::strchr("_-0^#", format[i]) != nullptr) ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    if (i == format.size()) break;
    char conversion = format[i++];
    if (conversion == '%') {
      tokens->push_back({0, "%"});
    } else if (std::string_view composite = expansionOf(conversion); !composite.empty() && depth == 0) {
      tokenize(composite, tokens, depth + 1);
    } else {
      tokens->push_back({conversion, {}});
    }
  }
}

enum class Field { None, Day, Month, Year, Hour24, Hour12, Minute, AmPm };

Field fieldOf(char conversion) {
  switch (conversion) {
    case 'd':
    case 'e':
      return Field::Day;
    case 'm':
    case 'b':
    case 'B':
    case 'h':
      return Field::Month;
    case 'y':
    case 'Y':
    case 'C':
    case 'g':
    case 'G':
      return Field::Year;
    case 'H':
    case 'k':
      return Field::Hour24;
    case 'I':
    case 'l':
      return Field::Hour12;
    case 'M':
      return Field::Minute;
    case 'p':
    case 'P':
      return Field::AmPm;
    default:
      return Field::None;
  }
}

char separatorIn(const std::string& text, char fallback) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && std::ispunct(u)) return c;
  }
  return fallback;
}

void parseDate(const std::vector<FormatToken>& tokens, DateTimeFormat* result) {
  std::vector<Field> order;
  std::string between;  // literal text between the first two date fields
  for (const FormatToken& token : tokens) {
    Field field = fieldOf(token.conversion);
    if (token.conversion == 0) {
      if (order.size() == 1) between += token.text;
    } else if (field == Field::Day || field == Field::Month || field == Field::Year) {
      bool seen = false;
      for (Field f : order) seen = seen || f == field;
      if (!seen) order.push_back(field);
    }
  }
  if (order.size() != 3) return;
  result->dateKnown = true;
  result->dateOrder = order[0] == Field::Year ? 2 : order[0] == Field::Day ? 1 : 0;
  result->dateSeparator = separatorIn(between, '/');
}

void parseTime(const std::vector<FormatToken>& tokens, DateTimeFormat* result) {
  bool hourSeen = false;
  bool minuteSeen = false;
  bool twelve = false;
  std::string between;  // literal text between the hour and the minutes
  for (const FormatToken& token : tokens) {
    Field field = fieldOf(token.conversion);
    if (token.conversion == 0) {
      if (hourSeen && !minuteSeen) between += token.text;
    } else if (field == Field::Hour24 || field == Field::Hour12) {
      hourSeen = true;
      twelve = twelve || field == Field::Hour12;
    } else if (field == Field::Minute) {
      minuteSeen = minuteSeen || hourSeen;
    } else if (field == Field::AmPm) {
      twelve = true;
    }
  }
  if (!hourSeen) return;
  result->timeKnown = true;
  result->clock24 = !twelve;
  result->timeSeparator = separatorIn(between, ':');
}

// ---------------------------------------------------------- the locale

// The locale a category follows: LC_ALL, then the category's own
// variable, then LANG; empty values count as unset.
std::string localeNameFor(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool isPosixLocale(const std::string& name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// A private locale object; the process's and the thread's locales are
// never touched. Categories whose locale cannot be loaded stay "C".
class UserLocale {
 public:
  UserLocale() : locale_(newlocale(LC_ALL_MASK, "C", locale_t(0))) {
    use(LC_TIME_MASK, "LC_TIME");
    use(LC_NUMERIC_MASK, "LC_NUMERIC");
    use(LC_MONETARY_MASK, "LC_MONETARY");
    use(LC_CTYPE_MASK, "LC_CTYPE");
    use(LC_TELEPHONE_MASK, "LC_TELEPHONE");
  }
  ~UserLocale() {
    if (locale_ != locale_t(0)) freelocale(locale_);
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

  bool valid() const { return locale_ != locale_t(0); }
  std::string item(nl_item what) const {
    const char* text = nl_langinfo_l(what, locale_);
    return text != nullptr ? text : "";
  }
  // The first byte of a numeric item; -1 when there is none.
  int byteItem(nl_item what) const {
    const char* text = nl_langinfo_l(what, locale_);
    return text != nullptr ? static_cast<unsigned char>(text[0]) : -1;
  }
  bool timeIsPosix() const { return timeIsPosix_; }

 private:
  void use(int mask, const char* variable) {
    if (locale_ == locale_t(0)) return;
    std::string name = localeNameFor(variable);
    if (isPosixLocale(name)) {
      if (mask == LC_TIME_MASK) timeIsPosix_ = true;
      return;
    }
    locale_t changed = newlocale(mask, name.c_str(), locale_);
    if (changed != locale_t(0)) {
      locale_ = changed;
    } else if (mask == LC_TIME_MASK) {
      timeIsPosix_ = true;
    }
  }

  locale_t locale_;
  bool timeIsPosix_ = false;  // LC_TIME is C or POSIX, or could not be loaded
};

// Copies a short text into a fixed field, NUL-terminated; a text that does
// not fit is replaced by the fallback.
template <size_t N>
void setField(CHAR (&field)[N], const std::string& text, const char* fallback) {
  const std::string& chosen = text.empty() || text.size() >= N ? std::string(fallback) : text;
  std::memset(field, 0, N);
  std::memcpy(field, chosen.data(), std::min(chosen.size(), N - 1));
}

ULONG codePageOf(const std::string& codeset) {
  if (codeset == "UTF-8") return 1208;
  if (codeset == "ISO-8859-1") return 819;
  if (codeset == "ISO-8859-15") return 923;
  if (codeset == "ANSI_X3.4-1968") return 437;
  return 0;
}

// The number in the first byte of a numeric langinfo item; "unspecified"
// (CHAR_MAX, or -1 read as a byte) and a missing item give the fallback.
int numericItem(const UserLocale& locale, nl_item what, int fallback) {
  int value = locale.byteItem(what);
  return value < 0 || value >= CHAR_MAX ? fallback : value;
}

void fillMonetary(const UserLocale& locale, COUNTRYINFO* info) {
  std::string currency = locale.item(CRNCYSTR);
  std::string symbol = currency.size() > 1 ? currency.substr(1) : "";
  if (symbol.size() >= sizeof info->szCurrency) symbol = locale.item(INT_CURR_SYMBOL).substr(0, 3);
  setField(info->szCurrency, symbol, "$");
  UCHAR format = 0;
  if (!currency.empty() && currency[0] == '+') format |= 0x1;
  if (!currency.empty() && currency[0] == '.') format |= 0x4;
  if (numericItem(locale, P_SEP_BY_SPACE, 0) != 0) format |= 0x2;
  info->fsCurrencyFmt = symbol.empty() ? 0 : format;
  info->cDecimalPlace = static_cast<UCHAR>(numericItem(locale, FRAC_DIGITS, 2));
}

}  // namespace

DateTimeFormat parseDateTimeFormat(std::string_view dateFormat, std::string_view timeFormat) {
  DateTimeFormat result;
  std::vector<FormatToken> tokens;
  tokenize(dateFormat, &tokens);
  parseDate(tokens, &result);
  tokens.clear();
  tokenize(timeFormat, &tokens);
  parseTime(tokens, &result);
  return result;
}

}  // namespace pm

APIRET DosQueryCtryInfo(ULONG cb, PCOUNTRYCODE code, PCOUNTRYINFO info, PULONG cbActual) {
  if (info == nullptr) return ERROR_INVALID_PARAMETER;
  pm::UserLocale locale;
  if (!locale.valid()) return ERROR_NOT_ENOUGH_MEMORY;

  COUNTRYINFO result{};
  std::string prefix = locale.item(_NL_TELEPHONE_INT_PREFIX);
  result.country = prefix.empty() ? 1 : static_cast<ULONG>(std::strtoul(prefix.c_str(), nullptr, 10));
  if (code != nullptr && code->country != 0 && code->country != result.country) {
    return ERROR_INVALID_PARAMETER;
  }
  result.codepage = pm::codePageOf(locale.item(CODESET));

  pm::DateTimeFormat format = pm::parseDateTimeFormat(locale.item(D_FMT), locale.item(T_FMT));
  result.fsDateFmt = format.dateOrder;
  result.szDateSeparator[0] = format.dateSeparator;
  result.szTimeSeparator[0] = format.timeSeparator;
  // The C locale has no national clock; it stands for the original
  // system's default country, which counts in 12 hours.
  bool clock24 = format.timeKnown && format.clock24 && !locale.timeIsPosix();
  result.fsTimeFmt = clock24 ? 1 : 0;

  std::string decimal = locale.item(RADIXCHAR);
  pm::setField(result.szDecimal, decimal, ".");
  // A separator that does not fit one byte is a kind of space (U+202F...).
  std::string thousands = locale.item(THOUSEP);
  if (thousands.size() > 1) thousands = " ";
  pm::setField(result.szThousandsSeparator, thousands, decimal == "," ? "." : ",");
  pm::setField(result.szDataSeparator, std::string(decimal == "," ? ";" : ","), ",");
  pm::fillMonetary(locale, &result);

  ULONG size = std::min<ULONG>(cb, sizeof result);
  std::memcpy(info, &result, size);
  if (cbActual != nullptr) *cbActual = size;
  return NO_ERROR;
}
