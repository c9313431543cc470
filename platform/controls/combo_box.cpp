// Combination boxes: a field above a list. A drop-down list shows the
// selected item in a field that takes no typing; a drop-down and a simple
// combination box let a person type into the field as well.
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

enum class ComboKind { Simple, DropDown, DropDownList };

struct ComboBoxData : ControlData {
  ItemList list;    // the items and their selection
  FieldText field;  // the field's text and selection
  ComboKind kind = ComboKind::Simple;
  bool listShowing = false;  // the list is dropped down (always, when simple)
  bool hilite = false;       // CBM_HILITE emphasis

  void fillView(WindowView& view) const override {
    list.fillView(view);
    field.fillView(view);
    view.listShowing = listShowing;
  }
};

ComboKind kindOf(ULONG style) {
  if (style & CBS_DROPDOWNLIST) return ComboKind::DropDownList;
  if (style & CBS_DROPDOWN) return ComboKind::DropDown;
  return ComboKind::Simple;
}

void sendFieldChange(HWND hwnd) { notifyControlOwner(hwnd, CBN_EFCHANGE, MPFROMHWND(hwnd)); }

constexpr FieldHooks kHooks{sendFieldChange, nullptr, nullptr};

// The list's height: the window less the field and the borders.
LONG listHeight(LONG cy) {
  Metrics m = displayMetrics();
  return cy - (m.charHeight + 6) - 2 * m.thinBorder;
}

MRESULT create(HWND hwnd, MPARAM mp2) {
  auto data = std::make_shared<ComboBoxData>();
  const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
  ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
  data->kind = kindOf(style);
  data->field.readOnly = data->kind == ComboKind::DropDownList;
  if (data->kind != ComboKind::DropDownList && cs && cs->pszText) data->field.text = cs->pszText;
  data->listShowing = data->kind == ComboKind::Simple;
  data->list.itemHeight = displayMetrics().charHeight;
  data->list.viewHeight = listHeight(cs ? cs->cy : 0);
  setControlData(hwnd, data);
  return nullptr;
}

// The field follows the selection: a selected item's text, and for a
// drop-down list nothing when no item is selected. Under the lock.
bool followSelectionLocked(ComboBoxData& d, const ListOutcome& out) {
  int sel = d.list.selectedAfter(LIT_FIRST);
  if (!out.selected && d.kind != ComboKind::DropDownList) return false;
  if (sel < 0 && d.kind != ComboKind::DropDownList) return false;
  std::string text = sel >= 0 ? d.list.items[sel].text : std::string();
  if (text == d.field.text && !out.selected) return false;
  bool changed = text != d.field.text;
  d.field.text = std::move(text);
  d.field.anchor = 0;
  d.field.cursor = d.field.text.size();
  d.field.firstChar = 0;
  if (changed) d.field.changed = true;
  return changed;
}

// Tells the driver, then the owner: the list selection, then the field.
void tell(HWND hwnd, ListOutcome out, bool fieldChanged) {
  if (fieldChanged) out.changes |= kText | kContent | kSelection;
  if (out.changes) notifyChanged(hwnd, out.changes);
  if (out.selected) notifyControlOwner(hwnd, CBN_LBSELECT, MPFROMHWND(hwnd));
  if (fieldChanged) sendFieldChange(hwnd);
}

// Runs a change of the list and lets the field follow it, under one lock.
template <typename Change>
void changeList(HWND hwnd, ComboBoxData& d, Change change) {
  ListOutcome out;
  bool fieldChanged;
  {
    TreeLock lock;
    change(d, &out);
    fieldChanged = followSelectionLocked(d, out);
  }
  tell(hwnd, out, fieldChanged);
}

bool handleListMessage(HWND hwnd, ComboBoxData& d, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  if (msg < LM_QUERYITEMCOUNT || msg > LM_INSERTMULTITEMS) return false;
  bool handled = false;
  changeList(hwnd, d, [&](ComboBoxData& data, ListOutcome* out) {
    data.list.incoming = encodingOfLocked(hwnd);
    handled = listMessage(data.list, msg, mp1, mp2, result, out);
  });
  return handled;
}

enum class ListDrop { Shown, Hidden };

// The other state of the drop-down list.
ListDrop toggled(const ComboBoxData& d) { return d.listShowing ? ListDrop::Hidden : ListDrop::Shown; }

MRESULT showList(HWND hwnd, ComboBoxData& d, ListDrop drop) {
  bool show = drop == ListDrop::Shown;
  if (d.kind == ComboKind::Simple || d.listShowing == show) return MRFROMLONG(TRUE);
  {
    TreeLock lock;
    d.listShowing = show;
    if (show) d.list.scrollIntoView(d.list.cursor);
  }
  notifyChanged(hwnd, kState | kContent);
  if (show) notifyControlOwner(hwnd, CBN_SHOWLIST, MPFROMHWND(hwnd));
  return MRFROMLONG(TRUE);
}

// A drop-down list takes a program's text by selecting the item that
// carries it (the exact text first, else one of another case); a text no
// item carries is refused.
MRESULT setListText(HWND hwnd, ComboBoxData& d, const char* text) {
  std::string wanted = text ? text : "";
  int found = -1;
  for (int pass = 0; pass < 2 && found < 0; ++pass)
    for (int i = 0; i < d.list.count() && found < 0; ++i)
      if (pass == 0 ? d.list.items[i].text == wanted : compareItemTexts(d.list.items[i].text, wanted) == 0)
        found = i;
  if (found < 0) return MRFROMLONG(FALSE);
  changeList(hwnd, d,
             [found](ComboBoxData& data, ListOutcome* out) { data.list.select(found, Selected::On, out); });
  return MRFROMLONG(TRUE);
}

void moveSelection(HWND hwnd, ComboBoxData& d, int to) {
  changeList(hwnd, d, [to](ComboBoxData& data, ListOutcome* out) {
    data.list.moveCursor(to, CursorMove::Select, out);
  });
}

// Where a key moves the selection; false for keys that do not.
bool selectionKey(const ComboBoxData& d, USHORT vk, int* to) {
  int page = std::max(1, d.list.rows() - 1);
  int from = d.list.selectedAfter(LIT_FIRST);
  if (from < 0) from = d.list.cursor;
  bool listOnly = d.kind == ComboKind::DropDownList;
  switch (vk) {
    case VK_UP:
      *to = from - 1;
      return true;
    case VK_DOWN:
      *to = from + 1;
      return true;
    case VK_PAGEUP:
      *to = from - page;
      return true;
    case VK_PAGEDOWN:
      *to = from + page;
      return true;
    case VK_HOME:
      *to = 0;
      return listOnly;
    case VK_END:
      *to = d.list.count() - 1;
      return listOnly;
    default:
      return false;
  }
}

MRESULT handleChar(HWND hwnd, ComboBoxData& d, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  char32_t ch = keyCharacter(mp2);
  USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  bool down = !(fs & KC_KEYUP);
  bool virtualKey = (fs & KC_VIRTUALKEY) != 0;
  if (down && virtualKey && (fs & KC_ALT) && (vk == VK_DOWN || vk == VK_UP))
    return showList(hwnd, d, toggled(d));
  if (!down || (fs & KC_ALT)) return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  int to;
  if (virtualKey && selectionKey(d, vk, &to)) {
    moveSelection(hwnd, d, to);
    return MRFROMLONG(TRUE);
  }
  bool dropped = d.listShowing && d.kind != ComboKind::Simple;
  if (virtualKey && (vk == VK_ENTER || vk == VK_NEWLINE || vk == VK_ESC)) {
    if (dropped) return showList(hwnd, d, ListDrop::Hidden);
    if (vk != VK_ESC) notifyControlOwner(hwnd, CBN_ENTER, MPFROMHWND(hwnd));
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  }
  if (d.kind == ComboKind::DropDownList) {
    if ((fs & KC_CHAR) && !(fs & KC_CTRL) && ch != ' ' && isTypableChar(ch)) {
      int i = d.list.nextStartingWith(ch);
      if (i >= 0) moveSelection(hwnd, d, i);
      return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
  }
  MRESULT result = nullptr;
  if (fieldMessage(hwnd, d.field, kHooks, WM_CHAR, mp1, mp2, &result)) return result;
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// A person picks an item from the list: it is selected and the list closes.
MRESULT handlePointerSelect(HWND hwnd, ComboBoxData& d, MPARAM mp1, bool enter) {
  int index = static_cast<int>(static_cast<LONG>(LONGFROMMP(mp1)));
  if (!d.list.valid(index)) {
    debugLog("combination box %#lx: no item %d to choose", static_cast<unsigned long>(hwnd), index);
    return MRFROMLONG(FALSE);
  }
  WinSetFocus(HWND_DESKTOP, hwnd);
  changeList(hwnd, d, [index](ComboBoxData& data, ListOutcome* out) { data.list.click(index, out); });
  showList(hwnd, d, ListDrop::Hidden);
  if (enter) notifyControlOwner(hwnd, CBN_ENTER, MPFROMHWND(hwnd));
  return MRFROMLONG(TRUE);
}

MRESULT handlePointerClick(HWND hwnd, ComboBoxData& d) {
  WinSetFocus(HWND_DESKTOP, hwnd);
  return showList(hwnd, d, toggled(d));
}

MRESULT handleFocus(HWND hwnd, ComboBoxData& d, MPARAM mp2) {
  if (!SHORT1FROMMP(mp2)) showList(hwnd, d, ListDrop::Hidden);
  return nullptr;
}

MRESULT handleSize(HWND hwnd, ComboBoxData& d, MPARAM mp2) {
  {
    TreeLock lock;
    d.list.viewHeight = listHeight(SHORT2FROMMP(mp2));
  }
  notifyChanged(hwnd, kContent);
  return nullptr;
}

MRESULT setHilite(HWND hwnd, ComboBoxData& d, bool on) {
  bool old = d.hilite;
  {
    TreeLock lock;
    d.hilite = on;
  }
  if (old != on) notifyChanged(hwnd, kState);
  return MRFROMLONG(TRUE);
}

MRESULT handleOther(HWND hwnd, ComboBoxData& d, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = nullptr;
  if (handleListMessage(hwnd, d, msg, mp1, mp2, &result)) return result;
  if (fieldMessage(hwnd, d.field, kHooks, msg, mp1, mp2, &result)) return result;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

MRESULT comboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return create(hwnd, mp2);
  auto data = controlData<ComboBoxData>(hwnd);
  if (!data) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  ComboBoxData& d = *data;
  switch (msg) {
    case WM_CHAR:
      return handleChar(hwnd, d, mp1, mp2);
    case WM_SETWINDOWPARAMS:
      if (d.kind == ComboKind::DropDownList) return setListText(hwnd, d, static_cast<const char*>(mp1));
      return handleOther(hwnd, d, msg, mp1, mp2);
    case CBM_SHOWLIST:
      return showList(hwnd, d, SHORT1FROMMP(mp1) ? ListDrop::Shown : ListDrop::Hidden);
    case CBM_ISLISTSHOWING:
      return MRFROMLONG(d.listShowing ? TRUE : FALSE);
    case CBM_HILITE:
      return setHilite(hwnd, d, SHORT1FROMMP(mp1) != 0);
    case WM_PMI_COMBOSELECT:
    case WM_PMI_SELECTITEM:
      return handlePointerSelect(hwnd, d, mp1, false);
    case WM_PMI_ENTERITEM:
      return handlePointerSelect(hwnd, d, mp1, true);
    case WM_PMI_CLICK:
      return handlePointerClick(hwnd, d);
    case WM_SETFOCUS:
      return handleFocus(hwnd, d, mp2);
    case WM_SIZE:
      return handleSize(hwnd, d, mp2);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_ENTRYFIELD);
    default:
      return handleOther(hwnd, d, msg, mp1, mp2);
  }
}

}  // namespace pm::detail
