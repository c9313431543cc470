// Spin buttons: a field holding a number between two limits, or one of an
// array of texts, that the arrows step through, wrapping at the ends.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/controls/control_procs.h"
#include "platform/controls/field_text.h"
#include "platform/controls/item_list.h"
#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct SpinButtonData : ControlData {
  FieldText field;  // what the field shows; typed text waits there
  LONG lower = 0;   // numeric limits
  LONG upper = 0;
  LONG value = 0;                  // the current number, or index into `array`
  bool useArray = false;           // spinning through `array` instead of numbers
  std::vector<std::string> array;  // the texts of SPBM_SETARRAY
  HWND master = 0;                 // SPBM_SETMASTER
  bool spinning = false;           // an arrow key is down: its release ends the spin

  std::string valueText() const {
    if (useArray) return value >= 0 && value < static_cast<LONG>(array.size()) ? array[value] : "";
    return std::to_string(value);
  }
  LONG first() const { return useArray ? 0 : lower; }
  LONG last() const { return useArray ? static_cast<LONG>(array.size()) - 1 : upper; }

  void fillView(WindowView& view) const override {
    field.fillView(view);
    view.value = value;
    view.lower = first();
    view.upper = last();
    if (useArray) view.items = array;
  }
};

void sendChange(HWND hwnd) { notifyControlOwner(hwnd, SPBN_CHANGE, MPFROMHWND(hwnd)); }

bool acceptsChar(ULONG style, char32_t c) {
  return !(style & SPBS_NUMERICONLY) || (c >= '0' && c <= '9') || c == '-' || c == '+';
}

constexpr FieldHooks kHooks{sendChange, nullptr, acceptsChar};

MRESULT create(HWND hwnd, MPARAM mp2) {
  auto data = std::make_shared<SpinButtonData>();
  const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
  ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
  data->field.readOnly = (style & SPBS_READONLY) != 0;
  data->field.text = data->valueText();
  setControlData(hwnd, data);
  return nullptr;
}

// Makes `v` the value and shows it; the owner hears when the text changed.
void showValue(HWND hwnd, SpinButtonData& d, LONG v) {
  bool changed;
  {
    TreeLock lock;
    d.value = v;
    std::string text = d.valueText();
    changed = text != d.field.text;
    d.field.text = std::move(text);
    d.field.anchor = d.field.cursor = 0;
    if (changed) d.field.changed = true;
  }
  notifyChanged(hwnd, kContent | kText | kState | kSelection);
  if (changed) sendChange(hwnd);
}

// The number in a field's text, if it holds one and nothing else.
bool parseNumber(const std::string& text, LONG* number) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(s, &end, 10);
  while (end && *end == ' ') ++end;
  if (end == s || *end || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
  *number = static_cast<LONG>(n);
  return true;
}

int findInArray(const SpinButtonData& d, const std::string& text) {
  for (size_t i = 0; i < d.array.size(); ++i)
    if (compareItemTexts(d.array[i], text) == 0) return static_cast<int>(i);
  return -1;
}

// Takes what was typed into the field as SPBM_QUERYVALUE's flags say:
// true when the field holds a valid value. The value, valid or the last
// valid one, goes to *out.
bool takeField(HWND hwnd, SpinButtonData& d, USHORT flags, LONG* out) {
  LONG n = 0;
  bool number = !d.useArray && parseNumber(d.field.text, &n);
  int index = d.useArray ? findInArray(d, d.field.text) : -1;
  bool valid = d.useArray ? index >= 0 : number && n >= d.lower && n <= d.upper;
  LONG next = d.value;
  if (valid)
    next = d.useArray ? index : n;
  else if (number)
    next = std::clamp(n, d.lower, d.upper);  // out of range: the nearest limit
  bool update = flags == SPBQ_ALWAYSUPDATE || (flags == SPBQ_UPDATEIFVALID && valid);
  if (update) {
    showValue(hwnd, d, next);
  } else if (flags == SPBQ_DONOTUPDATE) {
    next = valid ? next : d.value;
  } else {
    next = d.value;
  }
  if (out) *out = next;
  return valid;
}

MRESULT queryValue(HWND hwnd, SpinButtonData& d, MPARAM mp1, MPARAM mp2) {
  USHORT size = SHORT1FROMMP(mp2);
  USHORT flags = SHORT2FROMMP(mp2);
  LONG value = 0;
  bool valid = takeField(hwnd, d, flags, &value);
  if (mp1 && size == 0) {
    *static_cast<LONG*>(mp1) = value;
  } else if (mp1) {
    std::string text = d.field.text;
    size_t n = std::min<size_t>(text.size(), size - 1u);
    std::memcpy(mp1, text.data(), n);
    static_cast<char*>(mp1)[n] = 0;
  }
  return MRFROMLONG(valid ? TRUE : FALSE);
}

// Steps the value by `steps`, wrapping from one end to the other; false
// when there is nothing to spin.
bool spin(HWND hwnd, SpinButtonData& d, long long steps) {
  takeField(hwnd, d, SPBQ_ALWAYSUPDATE, nullptr);
  long long first = d.first(), last = d.last();
  if (last < first) return false;
  long long range = last - first + 1;
  long long pos = ((d.value - first + steps) % range + range) % range;
  showValue(hwnd, d, static_cast<LONG>(first + pos));
  return true;
}

MRESULT setLimits(HWND hwnd, SpinButtonData& d, LONG upper, LONG lower, bool keepValue) {
  if (upper < lower) return MRFROMLONG(FALSE);
  LONG typed = d.value;
  bool number = parseNumber(d.field.text, &typed);
  {
    TreeLock lock;
    d.useArray = false;
    d.array.clear();
    d.lower = lower;
    d.upper = upper;
  }
  if (!keepValue)
    showValue(hwnd, d, std::clamp(number ? typed : d.value, lower, upper));
  else
    notifyChanged(hwnd, kState);
  return MRFROMLONG(TRUE);
}

MRESULT setArray(HWND hwnd, SpinButtonData& d, MPARAM mp1, MPARAM mp2) {
  auto* texts = static_cast<const char* const*>(mp1);
  ULONG count = texts ? LONGFROMMP(mp2) : 0;
  std::vector<std::string> array;
  for (ULONG i = 0; i < count; ++i) array.emplace_back(texts[i] ? texts[i] : "");
  {
    TreeLock lock;
    d.useArray = true;
    d.array = std::move(array);
  }
  showValue(hwnd, d, 0);
  return MRFROMLONG(TRUE);
}

MRESULT setCurrentValue(HWND hwnd, SpinButtonData& d, LONG v) {
  if (v < d.first() || v > d.last()) return MRFROMLONG(FALSE);
  showValue(hwnd, d, v);
  return MRFROMLONG(TRUE);
}

MRESULT queryLimits(const SpinButtonData& d, MPARAM mp1, MPARAM mp2) {
  if (mp1) *static_cast<LONG*>(mp1) = d.last();
  if (mp2) *static_cast<LONG*>(mp2) = d.first();
  return MRFROMLONG(TRUE);
}

// One press of an arrow as a person makes it: the owner hears of the
// arrow, then of the change.
void arrow(HWND hwnd, SpinButtonData& d, bool up) {
  notifyControlOwner(hwnd, up ? SPBN_UPARROW : SPBN_DOWNARROW, MPFROMHWND(hwnd));
  spin(hwnd, d, up ? 1 : -1);
}

void endSpin(HWND hwnd, SpinButtonData& d) {
  d.spinning = false;
  notifyControlOwner(hwnd, SPBN_ENDSPIN, MPFROMHWND(hwnd));
}

MRESULT handleChar(HWND hwnd, SpinButtonData& d, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  bool arrowKey = (fs & KC_VIRTUALKEY) && (vk == VK_UP || vk == VK_DOWN) && !(fs & KC_ALT);
  if (arrowKey && (fs & KC_KEYUP)) {
    if (d.spinning) endSpin(hwnd, d);
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  }
  if (arrowKey) {
    d.spinning = true;
    arrow(hwnd, d, vk == VK_UP);
    return MRFROMLONG(TRUE);
  }
  MRESULT result = nullptr;
  if (fieldMessage(hwnd, d.field, kHooks, WM_CHAR, mp1, mp2, &result)) return result;
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// The pointer holds an arrow until the value is reached; a value outside
// the limits cannot be reached and is refused.
MRESULT spinTo(HWND hwnd, SpinButtonData& d, LONG target) {
  if (target < d.first() || target > d.last()) {
    debugLog("spin button %#lx: %d lies outside %d to %d", static_cast<unsigned long>(hwnd),
             static_cast<int>(target), static_cast<int>(d.first()), static_cast<int>(d.last()));
    return MRFROMLONG(FALSE);
  }
  WinSetFocus(HWND_DESKTOP, hwnd);
  takeField(hwnd, d, SPBQ_ALWAYSUPDATE, nullptr);
  long long steps = 0, most = static_cast<long long>(d.last()) - d.first() + 1;
  for (; d.value != target && steps < most; ++steps) arrow(hwnd, d, target > d.value);
  if (steps) endSpin(hwnd, d);
  return MRFROMLONG(d.value == target ? TRUE : FALSE);
}

MRESULT handleFocus(HWND hwnd, MPARAM mp2) {
  notifyControlOwner(hwnd, SHORT1FROMMP(mp2) ? SPBN_SETFOCUS : SPBN_KILLFOCUS, MPFROMHWND(hwnd));
  return nullptr;
}

MRESULT handleSpinMessage(HWND hwnd, SpinButtonData& d, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case SPBM_SETLIMITS:
      return setLimits(hwnd, d, static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)),
                       false);
    case SPBM_OVERRIDESETLIMITS:
      return setLimits(hwnd, d, static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)), true);
    case SPBM_QUERYLIMITS:
      return queryLimits(d, mp1, mp2);
    case SPBM_SETCURRENTVALUE:
      return setCurrentValue(hwnd, d, static_cast<LONG>(LONGFROMMP(mp1)));
    case SPBM_QUERYVALUE:
      return queryValue(hwnd, d, mp1, mp2);
    case SPBM_SPINUP:
      return MRFROMLONG(spin(hwnd, d, LONGFROMMP(mp1)) ? TRUE : FALSE);
    case SPBM_SPINDOWN:
      return MRFROMLONG(spin(hwnd, d, -static_cast<long long>(LONGFROMMP(mp1))) ? TRUE : FALSE);
    case SPBM_SETARRAY:
      return setArray(hwnd, d, mp1, mp2);
    case SPBM_SETTEXTLIMIT: {
      MRESULT result = nullptr;
      fieldMessage(hwnd, d.field, kHooks, EM_SETTEXTLIMIT, mp1, nullptr, &result);
      return MRFROMLONG(TRUE);
    }
    case SPBM_SETMASTER: {
      TreeLock lock;
      d.master = HWNDFROMMP(mp1);
      return MRFROMLONG(TRUE);
    }
    default: {
      MRESULT result = nullptr;
      if (fieldMessage(hwnd, d.field, kHooks, msg, mp1, mp2, &result)) return result;
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
  }
}

}  // namespace

MRESULT spinButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return create(hwnd, mp2);
  auto data = controlData<SpinButtonData>(hwnd);
  if (!data) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CHAR:
      return handleChar(hwnd, *data, mp1, mp2);
    case WM_PMI_SPINTO:
      return spinTo(hwnd, *data, static_cast<LONG>(LONGFROMMP(mp1)));
    case WM_PMI_CLICK:
      WinSetFocus(HWND_DESKTOP, hwnd);
      return MRFROMLONG(TRUE);
    case WM_SETFOCUS:
      return handleFocus(hwnd, mp2);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_ENTRYFIELD);
    default:
      return handleSpinMessage(hwnd, *data, msg, mp1, mp2);
  }
}

}  // namespace pm::detail
