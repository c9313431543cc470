// Push buttons, check boxes and radio buttons.
#include <algorithm>

#include "platform/controls/control_procs.h"
#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct ButtonData : ControlData {
  ULONG check = 0;      // 0 unchecked, 1 checked, 2 indeterminate
  bool hilite = false;  // shown pressed

  void fillView(WindowView& view) const override {
    view.checkState = check;
    view.hilite = hilite;
    view.isDefault = (view.style & BS_DEFAULT) != 0;
  }
};

ULONG primaryStyle(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES; }

bool isAuto(ULONG kind) {
  return kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON || kind == BS_AUTO3STATE;
}

bool isRadio(ULONG kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

MRESULT setCheck(HWND hwnd, ULONG state) {
  auto data = controlData<ButtonData>(hwnd);
  if (!data) return nullptr;
  ULONG old;
  {
    TreeLock lock;
    old = data->check;
    data->check = state;
  }
  if (old != state) notifyChanged(hwnd, kState);
  return MRFROMLONG(old);
}

// The other radio buttons of the group lose their check.
void uncheckGroup(HWND hwnd) {
  HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
  std::vector<HWND> siblings;
  {
    TreeLock lock;
    Window* p = findWindow(dlg);
    if (!p) return;
    siblings = p->children;
  }
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end()) return;
  auto start = it;
  while (start != siblings.begin() && !(WinQueryWindowULong(*start, QWL_STYLE) & WS_GROUP)) --start;
  for (auto g = start; g != siblings.end(); ++g) {
    if (g != start && (WinQueryWindowULong(*g, QWL_STYLE) & WS_GROUP)) break;
    if (*g != hwnd && isRadio(primaryStyle(*g))) setCheck(*g, 0);
  }
}

void notifyOwner(HWND hwnd, USHORT code) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

// A click: the button's action, as when a person releases it.
MRESULT click(HWND hwnd, bool byPointer) {
  if (!WinIsWindowEnabled(hwnd)) return nullptr;
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  ULONG kind = style & BS_PRIMARYSTYLES;
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (kind == BS_PUSHBUTTON) {
    ULONG msg = (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : (style & BS_HELP) ? WM_HELP : WM_COMMAND;
    if (owner)
      WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
    return MRFROMLONG(TRUE);
  }
  if (isAuto(kind)) {
    auto data = controlData<ButtonData>(hwnd);
    ULONG now = data ? data->check : 0;
    ULONG next = isRadio(kind) ? 1 : kind == BS_AUTO3STATE ? (now + 1) % 3 : (now ? 0 : 1);
    setCheck(hwnd, next);
    if (isRadio(kind)) uncheckGroup(hwnd);
  }
  notifyOwner(hwnd, BN_CLICKED);
  return MRFROMLONG(TRUE);
}

MRESULT handleChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  USHORT ch = SHORT1FROMMP(mp2);
  bool space = ((fs & KC_VIRTUALKEY) && vk == VK_SPACE) || ((fs & KC_CHAR) && ch == ' ');
  if (space && !(fs & (KC_ALT | KC_CTRL))) {
    if (!(fs & KC_KEYUP)) click(hwnd, false);
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT handlePointerClick(HWND hwnd) {
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  if (!(style & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
  return click(hwnd, true);
}

MRESULT setDefault(HWND hwnd, bool on) {
  WinSetWindowBits(hwnd, QWL_STYLE, on ? BS_DEFAULT : 0, BS_DEFAULT);
  return MRFROMLONG(TRUE);
}

MRESULT setHilite(HWND hwnd, bool on) {
  auto data = controlData<ButtonData>(hwnd);
  if (!data) return nullptr;
  bool old;
  {
    TreeLock lock;
    old = data->hilite;
    data->hilite = on;
  }
  if (old != on) notifyChanged(hwnd, kState);
  return MRFROMLONG(old ? TRUE : FALSE);
}

MRESULT queryDlgCode(HWND hwnd) {
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  ULONG kind = style & BS_PRIMARYSTYLES;
  if (kind == BS_PUSHBUTTON)
    return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0));
  if (isRadio(kind)) return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
  return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
}

}  // namespace

MRESULT buttonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      setControlData(hwnd, std::make_shared<ButtonData>());
      return nullptr;
    case WM_PMI_CLICK:
      return handlePointerClick(hwnd);
    case BM_CLICK:
      return click(hwnd, false);
    case BM_QUERYCHECK: {
      auto data = controlData<ButtonData>(hwnd);
      return MRFROMLONG(data ? data->check : 0);
    }
    case BM_QUERYCHECKINDEX:
      return MRFROMLONG(static_cast<ULONG>(-1));
    case BM_SETCHECK:
      return setCheck(hwnd, SHORT1FROMMP(mp1));
    case BM_SETDEFAULT:
      return setDefault(hwnd, SHORT1FROMMP(mp1) != 0);
    case BM_QUERYHILITE: {
      auto data = controlData<ButtonData>(hwnd);
      return MRFROMLONG(data && data->hilite ? TRUE : FALSE);
    }
    case BM_SETHILITE:
      return setHilite(hwnd, SHORT1FROMMP(mp1) != 0);
    case BM_AUTOSIZE:
      return MRFROMLONG(TRUE);
    case WM_CHAR:
      return handleChar(hwnd, mp1, mp2);
    case WM_QUERYDLGCODE:
      return queryDlgCode(hwnd);
    case WM_ENABLE:
      notifyChanged(hwnd, kEnabled);
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::detail
