#include "services/switch_entries.h"

#include <unistd.h>

#include "store/fixed_string.h"

int addSwEntry(HWND hwnd) { return addSwEntry(hwnd, "Quillet"); }

int addSwEntry(HWND hwnd, const char* title) {
  SWCNTRL entry{};
  entry.hwnd = hwnd;
  entry.hwndIcon = 0;
  entry.hprog = 0;
  entry.idProcess = static_cast<PID>(getpid());
  entry.idSession = 0;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  copyString(entry.szSwtitle, title);
  WinAddSwitchEntry(&entry);
  return 1;
}

int removeSwEntry(HWND hwnd) {
  HSWITCH entry = WinQuerySwitchHandle(hwnd, 0);
  if (entry) WinRemoveSwitchEntry(entry);
  return 1;
}
