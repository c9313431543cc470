// The Window List: the entries that make a window show in the task list.
#include "platform/win/switch_list.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/display/driver.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct Entry {
  HSWITCH handle;
  SWCNTRL control;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

void removeSwitchEntriesOfLocked(HWND hwnd) {
  auto& list = entries();
  list.erase(
      std::remove_if(list.begin(), list.end(), [hwnd](const Entry& e) { return e.control.hwnd == hwnd; }),
      list.end());
}

}  // namespace pm::detail

using namespace pm::detail;

HSWITCH WinAddSwitchEntry(PSWCNTRL entry) {
  static HSWITCH nextHandle = 1;
  if (!entry) return 0;
  HSWITCH handle;
  {
    TreeLock lock;
    if (entry->hwnd && !findWindow(entry->hwnd)) return 0;
    SWCNTRL copy = *entry;
    copy.szSwtitle[sizeof copy.szSwtitle - 1] = 0;
    handle = nextHandle++;
    entries().push_back(Entry{handle, copy});
  }
  if (entry->hwnd) notifyChanged(entry->hwnd, pm::kState);
  return handle;
}

HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid) {
  TreeLock lock;
  for (const Entry& e : entries())
    if (e.control.hwnd == hwnd && (pid == 0 || e.control.idProcess == pid)) return e.handle;
  return 0;
}

ULONG WinRemoveSwitchEntry(HSWITCH hsw) {
  HWND hwnd = 0;
  {
    TreeLock lock;
    auto& list = entries();
    auto it = std::find_if(list.begin(), list.end(), [hsw](const Entry& e) { return e.handle == hsw; });
    if (it == list.end()) return 1;
    hwnd = it->control.hwnd;
    list.erase(it);
  }
  if (hwnd) notifyChanged(hwnd, pm::kState);
  return 0;
}

ULONG WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL entry) {
  TreeLock lock;
  for (const Entry& e : entries())
    if (e.handle == hsw) {
      if (entry) *entry = e.control;
      return 0;
    }
  return 1;
}

namespace pm {

std::vector<SwitchEntryView> querySwitchList() {
  TreeLock lock;
  std::vector<SwitchEntryView> result;
  for (const Entry& e : entries())
    result.push_back({e.control.hwnd, e.control.szSwtitle, (e.control.uchVisibility & SWL_VISIBLE) != 0});
  return result;
}

}  // namespace pm
