// Entry fields: one line of text that a person types into.
#include <algorithm>
#include <memory>

#include "platform/controls/control_procs.h"
#include "platform/controls/field_text.h"
#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct EntryFieldData : ControlData {
  FieldText field;  // the text, its selection, limit and read-only state

  void fillView(WindowView& view) const override { field.fillView(view); }
};

void sendChange(HWND hwnd) { notifyControlOwner(hwnd, EN_CHANGE, MPFROMHWND(hwnd)); }

bool sendOverflow(HWND hwnd) { return notifyControlOwner(hwnd, EN_OVERFLOW, MPFROMHWND(hwnd)) != nullptr; }

bool sendUnstorable(HWND hwnd, char32_t ch) {
  return notifyControlOwner(hwnd, EN_UNSTORABLE, MPFROMLONG(static_cast<ULONG>(ch))) != nullptr;
}

constexpr FieldHooks kHooks{sendChange, sendOverflow, nullptr, sendUnstorable};

// The template's text is kept whole even when it passes the default limit.
MRESULT create(HWND hwnd, MPARAM mp2) {
  auto data = std::make_shared<EntryFieldData>();
  const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
  ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
  if (cs && cs->pszText) data->field.text = cs->pszText;
  data->field.limit = std::max(kDefaultTextLimit, data->field.text.size());
  data->field.readOnly = (style & ES_READONLY) != 0;
  data->field.unreadable = (style & ES_UNREADABLE) != 0;
  setControlData(hwnd, data);
  return nullptr;
}

MRESULT handleFocus(HWND hwnd, MPARAM mp2) {
  notifyControlOwner(hwnd, SHORT1FROMMP(mp2) ? EN_SETFOCUS : EN_KILLFOCUS, MPFROMHWND(hwnd));
  return nullptr;
}

MRESULT handlePointerClick(HWND hwnd) {
  WinSetFocus(HWND_DESKTOP, hwnd);
  return MRFROMLONG(TRUE);
}

}  // namespace

MRESULT entryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      return create(hwnd, mp2);
    case WM_SETFOCUS:
      return handleFocus(hwnd, mp2);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_PMI_CLICK:
      return handlePointerClick(hwnd);
    default:
      break;
  }
  MRESULT result = nullptr;
  if (auto data = controlData<EntryFieldData>(hwnd);
      data && fieldMessage(hwnd, data->field, kHooks, msg, mp1, mp2, &result))
    return result;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm::detail
