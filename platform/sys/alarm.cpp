// WinAlarm: the three alarm styles as beeps of their own.
#include "platform/pm_dos.h"
#include "platform/pm_win.h"

BOOL WinAlarm(HWND, ULONG style) {
  switch (style) {
    case WA_WARNING:
      return DosBeep(880, 100) == NO_ERROR;
    case WA_NOTE:
      return DosBeep(1320, 60) == NO_ERROR;
    case WA_ERROR:
      return DosBeep(440, 200) == NO_ERROR;
    default:
      return FALSE;
  }
}
