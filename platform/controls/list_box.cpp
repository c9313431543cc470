// List boxes: a column of text items, one or several selected.
#include <algorithm>
#include <memory>

#include "platform/controls/control_procs.h"
#include "platform/controls/field_text.h"
#include "platform/controls/item_list.h"
#include "platform/controls/typed_chars.h"
#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct ListBoxData : ControlData {
  ItemList list;  // items, selection, cursor and top index

  void fillView(WindowView& view) const override { list.fillView(view); }
};

SelectionMode modeOf(ULONG style) {
  if (style & LS_MULTIPLESEL) return SelectionMode::Multiple;
  if (style & LS_EXTENDEDSEL) return SelectionMode::Extended;
  return SelectionMode::Single;
}

// The height the items have inside the border and the horizontal scroll bar.
LONG itemsHeight(ULONG style, LONG cy) {
  Metrics m = displayMetrics();
  return cy - 2 * m.thinBorder - ((style & LS_HORZSCROLL) ? m.scrollBarSize : 0);
}

MRESULT create(HWND hwnd, MPARAM mp2) {
  auto data = std::make_shared<ListBoxData>();
  const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
  ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
  data->list.mode = modeOf(style);
  data->list.itemHeight = displayMetrics().charHeight;
  data->list.viewHeight = itemsHeight(style, cs ? cs->cy : 0);
  setControlData(hwnd, data);
  return nullptr;
}

// Tells the driver what changed and the owner that the selection changed.
void tell(HWND hwnd, const ListOutcome& out) {
  if (out.changes) notifyChanged(hwnd, out.changes);
  if (out.selected) notifyControlOwner(hwnd, LN_SELECT, MPFROMHWND(hwnd));
}

MRESULT handleListMessage(HWND hwnd, ListBoxData& data, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = nullptr;
  ListOutcome out;
  bool handled;
  {
    TreeLock lock;
    data.list.incoming = encodingOfLocked(hwnd);
    handled = listMessage(data.list, msg, mp1, mp2, &result, &out);
  }
  if (!handled) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  tell(hwnd, out);
  return result;
}

MRESULT handleSize(HWND hwnd, ListBoxData& data, MPARAM mp2) {
  LONG height = itemsHeight(WinQueryWindowULong(hwnd, QWL_STYLE), SHORT2FROMMP(mp2));
  {
    TreeLock lock;
    data.list.viewHeight = height;
    data.list.scrollIntoView(data.list.cursor);
  }
  notifyChanged(hwnd, kContent);
  return nullptr;
}

// Where a moving key takes the cursor; false for other keys.
bool keyTarget(const ItemList& list, USHORT vk, int* to) {
  int page = std::max(1, list.rows() - 1);
  int from = list.cursor;
  switch (vk) {
    case VK_UP:
      *to = from - 1;
      return true;
    case VK_DOWN:
      *to = from + 1;
      return true;
    case VK_HOME:
      *to = 0;
      return true;
    case VK_END:
      *to = list.count() - 1;
      return true;
    case VK_PAGEUP:
      *to = from - page;
      return true;
    case VK_PAGEDOWN:
      *to = from + page;
      return true;
    default:
      return false;
  }
}

void moveByKey(HWND hwnd, ListBoxData& data, int to, USHORT fs) {
  ListOutcome out;
  {
    TreeLock lock;
    bool cursorOnly = (fs & KC_CTRL) && data.list.mode == SelectionMode::Extended;
    CursorMove how = cursorOnly        ? CursorMove::CursorOnly
                     : (fs & KC_SHIFT) ? CursorMove::Extend
                                       : CursorMove::Select;
    data.list.moveCursor(to, how, &out);
  }
  tell(hwnd, out);
}

void clickItem(HWND hwnd, ListBoxData& data, int index) {
  ListOutcome out;
  {
    TreeLock lock;
    data.list.click(index, &out);
  }
  tell(hwnd, out);
}

MRESULT handleChar(HWND hwnd, ListBoxData& data, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  char32_t ch = keyCharacter(mp2);
  USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  if (fs & (KC_KEYUP | KC_ALT)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  if (fs & KC_VIRTUALKEY) {
    int to;
    if (keyTarget(data.list, vk, &to)) {
      moveByKey(hwnd, data, to, fs);
      return MRFROMLONG(TRUE);
    }
    if (vk == VK_ENTER || vk == VK_NEWLINE) {
      notifyControlOwner(hwnd, LN_ENTER, MPFROMHWND(hwnd));
      return MRFROMLONG(TRUE);
    }
    if (vk == VK_SPACE) {
      if (data.list.mode != SelectionMode::Single) clickItem(hwnd, data, data.list.cursor);
      return MRFROMLONG(TRUE);
    }
    if ((vk == VK_LEFT || vk == VK_RIGHT) && (WinQueryWindowULong(hwnd, QWL_STYLE) & LS_HORZSCROLL))
      return MRFROMLONG(TRUE);  // the driver scrolls the view sideways
  }
  if ((fs & KC_CHAR) && !(fs & KC_CTRL) && ch != ' ' && isTypableChar(ch)) {
    int i = data.list.nextStartingWith(ch);
    if (i >= 0) moveByKey(hwnd, data, i, 0);
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

bool pointerItem(HWND hwnd, const ListBoxData& data, MPARAM mp1, int* index) {
  *index = static_cast<int>(static_cast<LONG>(LONGFROMMP(mp1)));
  if (data.list.valid(*index)) return true;
  debugLog("list box %#lx: no item %d to click", static_cast<unsigned long>(hwnd), *index);
  return false;
}

MRESULT handlePointerSelect(HWND hwnd, ListBoxData& data, MPARAM mp1, bool enter) {
  int index;
  if (!pointerItem(hwnd, data, mp1, &index)) return MRFROMLONG(FALSE);
  WinSetFocus(HWND_DESKTOP, hwnd);
  clickItem(hwnd, data, index);
  if (enter) notifyControlOwner(hwnd, LN_ENTER, MPFROMHWND(hwnd));
  return MRFROMLONG(TRUE);
}

MRESULT handleFocus(HWND hwnd, MPARAM mp2) {
  notifyControlOwner(hwnd, SHORT1FROMMP(mp2) ? LN_SETFOCUS : LN_KILLFOCUS, MPFROMHWND(hwnd));
  return nullptr;
}

}  // namespace

MRESULT listBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return create(hwnd, mp2);
  auto data = controlData<ListBoxData>(hwnd);
  if (!data) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CHAR:
      return handleChar(hwnd, *data, mp1, mp2);
    case WM_SIZE:
      return handleSize(hwnd, *data, mp2);
    case WM_SETFOCUS:
      return handleFocus(hwnd, mp2);
    case WM_PMI_CLICK:
      WinSetFocus(HWND_DESKTOP, hwnd);
      return MRFROMLONG(TRUE);
    case WM_PMI_SELECTITEM:
      return handlePointerSelect(hwnd, *data, mp1, false);
    case WM_PMI_ENTERITEM:
      return handlePointerSelect(hwnd, *data, mp1, true);
    default:
      return handleListMessage(hwnd, *data, msg, mp1, mp2);
  }
}

}  // namespace pm::detail
