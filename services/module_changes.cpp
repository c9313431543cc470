#include "services/module_changes.h"

#include <algorithm>
#include <vector>

namespace {

// The listeners, kept on the main window's thread.
std::vector<HWND>& listeners() {
  static std::vector<HWND> windows;
  return windows;
}

}  // namespace

void listenForModuleChanges(HWND hwnd) {
  std::vector<HWND>& l = listeners();
  if (std::find(l.begin(), l.end(), hwnd) == l.end()) l.push_back(hwnd);
}

void stopListeningForModuleChanges(HWND hwnd) {
  std::vector<HWND>& l = listeners();
  l.erase(std::remove(l.begin(), l.end(), hwnd), l.end());
}

void tellModuleChanges() {
  // A window may stop listening (close) while it is told.
  std::vector<HWND> now = listeners();
  for (HWND hwnd : now)
    if (WinIsWindow(0, hwnd)) WinSendMsg(hwnd, WM_MODULECHANGED, nullptr, nullptr);
}
