// Copies of the layer's windows for drivers and the scripted user.
#include "platform/display/view.h"

#include "platform/win/dialog.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm {

using namespace detail;

bool queryWindowView(HWND hwnd, WindowView* view) {
  if (!view) return false;
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w) return false;
  WindowView v;
  v.hwnd = w->hwnd;
  v.parent = w->parent;
  v.owner = findWindow(w->owner) ? w->owner : 0;
  if (hwnd == HWND_DESKTOP) {
    v.kind = WindowKind::Desktop;
  } else if (hwnd == HWND_OBJECT) {
    v.kind = WindowKind::Object;
  } else {
    v.kind = w->cls ? w->cls->kind : WindowKind::Other;
    v.className = w->cls ? w->cls->name : "";
  }
  v.id = w->id;
  v.style = w->style;
  v.text = w->text;
  v.encoding = w->encoding;
  v.x = w->x;
  v.y = w->y;
  v.cx = w->cx;
  v.cy = w->cy;
  v.visible = (w->style & WS_VISIBLE) != 0 || hwnd == HWND_DESKTOP;
  v.enabled = (w->style & WS_DISABLED) == 0;
  v.updateEnabled = w->updateEnabled;
  v.destroying = w->destroying;
  v.dialogId = w->isDialog ? w->dialogId : 0;
  for (const auto& [id, value] : w->presParams) v.presParams.push_back({id, value});
  v.accessibleName = w->accessibleName;
  v.label = findWindow(w->label) ? w->label : 0;
  v.frameFlags = w->frameFlags;
  v.minimized = w->minimized;
  v.maximized = w->maximized;
  v.modal = isModalLocked(hwnd);
  if (w->control) w->control->fillView(v);
  *view = std::move(v);
  return true;
}

namespace {

void readableMenu(std::vector<MenuItemView>& items, TextEncoding encoding) {
  for (MenuItemView& item : items) {
    item.text = toUtf8(item.text, encoding);
    readableMenu(item.submenu, encoding);
  }
}

}  // namespace

WindowView readableView(const WindowView& view) {
  WindowView v = view;
  v.text = toUtf8(view.text, view.encoding);
  v.editText = toUtf8(view.editText, view.encoding);
  v.messageBoxText = toUtf8(view.messageBoxText, view.encoding);
  for (size_t i = 0; i < v.items.size(); ++i)
    v.items[i] = toUtf8(v.items[i], i < v.itemEncodings.size() ? v.itemEncodings[i] : view.encoding);
  v.itemEncodings.assign(v.items.size(), TextEncoding::Utf8);
  readableMenu(v.menu, view.encoding);
  v.encoding = TextEncoding::Utf8;
  return v;
}

std::vector<HWND> queryChildren(HWND parent) {
  TreeLock lock;
  Window* w = findWindow(parent);
  if (!w) return {};
  std::vector<HWND> result;
  for (HWND c : w->children)
    if (Window* child = findWindow(c); child && !child->destroying) result.push_back(c);
  return result;
}

bool waitUntilIdle(std::chrono::milliseconds timeout) {
  assertUnlocked("waitUntilIdle");
  TreeLock lock;
  return idleCv().wait_for(lock.guard(), timeout, [] { return idleLocked(); });
}

bool waitUntilIdle(std::chrono::milliseconds timeout, const std::function<bool()>& orUntil) {
  assertUnlocked("waitUntilIdle");
  TreeLock lock;
  return idleCv().wait_for(lock.guard(), timeout, [&orUntil] { return orUntil() || idleLocked(); });
}

bool isIdle() {
  TreeLock lock;
  return idleLocked();
}

uint64_t activityCount() { return detail::activityCount(); }

void wakeIdleWaiters() {
  TreeLock lock;
  noteActivityLocked();
}

}  // namespace pm
