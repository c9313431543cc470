// Menu bars and popup menus: items with submenus, check marks and
// disabled items, chosen by a person; the choice reaches the owner as
// WM_COMMAND.
#include "platform/controls/menu.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/control_procs.h"
#include "platform/pm_controls.h"
#include "platform/pm_resources.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct MenuItem {
  USHORT id = 0;            // command id (0 for a separator)
  std::string text;         // "~Open", empty for a separator
  USHORT style = MIS_TEXT;  // MIS_TEXT, MIS_SUBMENU, MIS_SEPARATOR
  USHORT attribute = 0;     // MIA_CHECKED, MIA_DISABLED, ...
  std::vector<MenuItem> submenu;
};

struct MenuData : ControlData {
  bool isBar = false;  // the frame's menu bar, not a popup
  std::vector<MenuItem> items;
  bool popupVisible = false;  // a popup menu shows now
  LONG popupX = 0;            // where it shows, desktop coordinates
  LONG popupY = 0;
  HWND popupOwner = 0;  // where its command goes

  void fillView(WindowView& view) const override {
    view.menu = toView(items);
    view.popupVisible = popupVisible;
    view.popupX = popupX;
    view.popupY = popupY;
  }

  static std::vector<MenuItemView> toView(const std::vector<MenuItem>& items) {
    std::vector<MenuItemView> result;
    for (const MenuItem& i : items)
      result.push_back(
          MenuItemView{i.id, i.text, i.attribute, (i.style & MIS_SEPARATOR) != 0, toView(i.submenu)});
    return result;
  }
};

HWND visiblePopup = 0;  // the popup menu that shows, under the lock

std::vector<MenuItem> fromTemplate(const std::vector<MenuItemTemplate>& items) {
  std::vector<MenuItem> result;
  for (const MenuItemTemplate& t : items) {
    MenuItem i;
    i.id = t.id;
    i.text = t.text ? t.text : "";
    i.attribute = t.attribute;
    i.submenu = fromTemplate(t.submenu);
    i.style = !t.text ? MIS_SEPARATOR : !t.submenu.empty() ? MIS_SUBMENU : MIS_TEXT;
    result.push_back(std::move(i));
  }
  return result;
}

// The item with the id, searching submenus when asked; its chain of
// parents (outermost first) goes to `path`. Under the lock.
MenuItem* findItem(std::vector<MenuItem>& items, USHORT id, bool deep,
                   std::vector<MenuItem*>* path = nullptr) {
  for (MenuItem& i : items) {
    if (i.id == id && !(i.style & MIS_SEPARATOR)) return &i;
    if (deep && !i.submenu.empty()) {
      if (path) path->push_back(&i);
      if (MenuItem* found = findItem(i.submenu, id, deep, path)) return found;
      if (path) path->pop_back();
    }
  }
  return nullptr;
}

MRESULT setItemAttr(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  USHORT id = SHORT1FROMMP(mp1);
  bool deep = SHORT2FROMMP(mp1) != 0;
  USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
  bool changed;
  {
    TreeLock lock;
    MenuItem* item = findItem(data->items, id, deep);
    if (!item) return MRFROMLONG(FALSE);
    USHORT old = item->attribute;
    item->attribute = static_cast<USHORT>((old & ~mask) | (value & mask));
    changed = old != item->attribute;
  }
  if (changed) notifyChanged(hwnd, kContent);
  return MRFROMLONG(TRUE);
}

MRESULT queryItemAttr(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  TreeLock lock;
  MenuItem* item = findItem(data->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  return item ? MRFROMSHORT(item->attribute & SHORT1FROMMP(mp2)) : MRFROMSHORT(0);
}

MRESULT queryItemText(HWND hwnd, MPARAM mp1, MPARAM mp2, bool lengthOnly) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  std::string text;
  {
    TreeLock lock;
    MenuItem* item = findItem(data->items, SHORT1FROMMP(mp1), true);
    if (!item) return MRFROMSHORT(0);
    text = item->text;
  }
  if (lengthOnly) return MRFROMSHORT(static_cast<USHORT>(text.size()));
  USHORT max = SHORT2FROMMP(mp1);
  char* buffer = static_cast<char*>(mp2);
  if (!buffer || max == 0) return MRFROMSHORT(0);
  size_t n = std::min<size_t>(max - 1u, text.size());
  text.copy(buffer, n);
  buffer[n] = 0;
  return MRFROMSHORT(static_cast<USHORT>(n));
}

MRESULT setItemText(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  {
    TreeLock lock;
    MenuItem* item = findItem(data->items, SHORT1FROMMP(mp1), true);
    if (!item) return MRFROMLONG(FALSE);
    item->text = mp2 ? static_cast<const char*>(mp2) : "";
  }
  notifyChanged(hwnd, kContent);
  return MRFROMLONG(TRUE);
}

MRESULT insertItem(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto data = controlData<MenuData>(hwnd);
  const auto* mi = static_cast<const MENUITEM*>(mp1);
  if (!data || !mi) return MRFROMSHORT(static_cast<USHORT>(MIT_ERROR));
  MenuItem item;
  item.id = mi->id;
  item.style = mi->afStyle;
  item.attribute = mi->afAttribute;
  item.text = mp2 ? static_cast<const char*>(mp2) : "";
  SHORT position;
  {
    TreeLock lock;
    auto& items = data->items;
    size_t at = (mi->iPosition < 0 || static_cast<size_t>(mi->iPosition) > items.size())
                    ? items.size()
                    : static_cast<size_t>(mi->iPosition);
    items.insert(items.begin() + static_cast<long>(at), std::move(item));
    position = static_cast<SHORT>(at);
  }
  notifyChanged(hwnd, kContent);
  return MRFROMSHORT(static_cast<USHORT>(position));
}

bool eraseItem(std::vector<MenuItem>& items, USHORT id, bool deep) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->id == id) {
      items.erase(it);
      return true;
    }
    if (deep && eraseItem(it->submenu, id, deep)) return true;
  }
  return false;
}

MRESULT deleteItem(HWND hwnd, MPARAM mp1) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  bool erased;
  {
    TreeLock lock;
    erased = eraseItem(data->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  }
  if (erased) notifyChanged(hwnd, kContent);
  return MRFROMSHORT(0);
}

MRESULT queryItem(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto data = controlData<MenuData>(hwnd);
  auto* out = static_cast<MENUITEM*>(mp2);
  if (!data || !out) return MRFROMLONG(FALSE);
  TreeLock lock;
  MenuItem* item = findItem(data->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!item) return MRFROMLONG(FALSE);
  *out = MENUITEM{0, item->style, item->attribute, item->id, 0, 0};
  return MRFROMLONG(TRUE);
}

MRESULT itemCount(HWND hwnd) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  TreeLock lock;
  return MRFROMSHORT(static_cast<USHORT>(data->items.size()));
}

MRESULT itemIdFromPosition(HWND hwnd, MPARAM mp1) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  TreeLock lock;
  size_t at = SHORT1FROMMP(mp1);
  return at < data->items.size() ? MRFROMSHORT(data->items[at].id) : MRFROMSHORT(MIT_ERROR);
}

MRESULT itemPositionFromId(HWND hwnd, MPARAM mp1) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  TreeLock lock;
  for (size_t i = 0; i < data->items.size(); ++i)
    if (data->items[i].id == SHORT1FROMMP(mp1)) return MRFROMSHORT(static_cast<USHORT>(i));
  return MRFROMSHORT(MIT_NONE);
}

MRESULT isItemValid(HWND hwnd, MPARAM mp1) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  TreeLock lock;
  std::vector<MenuItem*> path;
  MenuItem* item = findItem(data->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &path);
  if (!item || (item->attribute & MIA_DISABLED)) return MRFROMLONG(FALSE);
  for (MenuItem* p : path)
    if (p->attribute & MIA_DISABLED) return MRFROMLONG(FALSE);
  return MRFROMLONG(TRUE);
}

void hidePopup(HWND hwnd, MenuData& data) {
  {
    TreeLock lock;
    if (!data.popupVisible) return;
    data.popupVisible = false;
    if (visiblePopup == hwnd) visiblePopup = 0;
  }
  WinShowWindow(hwnd, FALSE);
  notifyChanged(hwnd, kPopup);
}

// A person chose an item: a leaf that is not disabled (nor any menu above
// it) sends its command to the owner; a popup closes.
MRESULT chooseItem(HWND hwnd, USHORT id) {
  auto data = controlData<MenuData>(hwnd);
  if (!data) return nullptr;
  HWND owner;
  bool isBar;
  {
    TreeLock lock;
    std::vector<MenuItem*> path;
    MenuItem* item = findItem(data->items, id, true, &path);
    if (!item || !item->submenu.empty() || (item->attribute & MIA_DISABLED)) return nullptr;
    for (MenuItem* p : path)
      if (p->attribute & MIA_DISABLED) return nullptr;
    isBar = data->isBar;
    owner = isBar ? 0 : data->popupOwner;
    if (!isBar && !data->popupVisible) return nullptr;
  }
  if (isBar) owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!isBar) hidePopup(hwnd, *data);
  if (owner) WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
  return MRFROMLONG(TRUE);
}

}  // namespace

MRESULT menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      setControlData(hwnd, std::make_shared<MenuData>());
      return nullptr;
    case MM_SETITEMATTR:
      return setItemAttr(hwnd, mp1, mp2);
    case MM_QUERYITEMATTR:
      return queryItemAttr(hwnd, mp1, mp2);
    case MM_QUERYITEMTEXT:
      return queryItemText(hwnd, mp1, mp2, false);
    case MM_QUERYITEMTEXTLENGTH:
      return queryItemText(hwnd, mp1, mp2, true);
    case MM_SETITEMTEXT:
      return setItemText(hwnd, mp1, mp2);
    case MM_INSERTITEM:
      return insertItem(hwnd, mp1, mp2);
    case MM_DELETEITEM:
    case MM_REMOVEITEM:
      return deleteItem(hwnd, mp1);
    case MM_QUERYITEM:
      return queryItem(hwnd, mp1, mp2);
    case MM_QUERYITEMCOUNT:
      return itemCount(hwnd);
    case MM_ITEMIDFROMPOSITION:
      return itemIdFromPosition(hwnd, mp1);
    case MM_ITEMPOSITIONFROMID:
      return itemPositionFromId(hwnd, mp1);
    case MM_ISITEMVALID:
      return isItemValid(hwnd, mp1);
    case MM_ENDMENUMODE:
    case WM_PMI_DISMISSMENU:
      if (auto data = controlData<MenuData>(hwnd)) hidePopup(hwnd, *data);
      return nullptr;
    case WM_PMI_MENUITEM:
      return chooseItem(hwnd, SHORT1FROMMP(mp1));
    case WM_CHAR:
      if (SHORT1FROMMP(mp1) & KC_VIRTUALKEY && SHORT2FROMMP(mp2) == VK_ESC)
        if (auto data = controlData<MenuData>(hwnd); data && !data->isBar) {
          if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) hidePopup(hwnd, *data);
          return MRFROMLONG(TRUE);
        }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

HWND loadMenu(HWND parent, HWND owner, ULONG idMenu, ULONG id, MenuKind kind) {
  bool isBar = kind == MenuKind::Bar;
  const MenuTemplate* t = findMenu(idMenu);
  if (!t) {
    debugLog("no menu template %u", idMenu);
    return 0;
  }
  HWND menu = WinCreateWindow(parent, WC_MENU, "", isBar ? WS_VISIBLE : 0, 0, 0, 0, 0, owner, HWND_TOP, id,
                              nullptr, nullptr);
  if (!menu) return 0;
  if (auto data = controlData<MenuData>(menu)) {
    TreeLock lock;
    data->isBar = isBar;
    data->items = fromTemplate(t->items);
  }
  notifyChanged(menu, kContent);
  return menu;
}

}  // namespace pm::detail

using namespace pm::detail;

HWND WinLoadMenu(HWND owner, HMODULE /*hmod*/, ULONG idMenu) {
  return loadMenu(HWND_DESKTOP, owner, idMenu, idMenu, MenuKind::Popup);
}

BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG /*idItem*/, ULONG /*options*/) {
  auto data = controlData<MenuData>(menu);
  if (!data || data->isBar) return FALSE;
  POINTL p{x, y};
  WinMapWindowPoints(parent ? parent : HWND_DESKTOP, HWND_DESKTOP, &p, 1);
  HWND previous = 0;
  {
    TreeLock lock;
    previous = (visiblePopup && visiblePopup != menu) ? visiblePopup : 0;
  }
  if (previous) WinSendMsg(previous, MM_ENDMENUMODE, nullptr, nullptr);
  {
    TreeLock lock;
    data->popupVisible = true;
    data->popupX = p.x;
    data->popupY = p.y;
    data->popupOwner = owner ? owner : parent;
    visiblePopup = menu;
  }
  WinSetWindowPos(menu, HWND_TOP, p.x, p.y, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ZORDER);
  notifyChanged(menu, pm::kPopup);
  return TRUE;
}
