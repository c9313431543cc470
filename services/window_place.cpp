#include "services/window_place.h"

#include <algorithm>

#include "services/shell_globals.h"

LONG screenWidth() {
  return scrWid ? static_cast<LONG>(scrWid) : WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
}

LONG screenHeight() {
  return scrLen ? static_cast<LONG>(scrLen) : WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
}

SWP positionOf(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return swp;
}

void setSize(HWND hwnd, double cx, double cy) {
  WinSetWindowPos(hwnd, 0, 0, 0, static_cast<LONG>(cx), static_cast<LONG>(cy), SWP_SIZE);
}

void setRect(HWND hwnd, double x, double y, double cx, double cy, ULONG fl) {
  WinSetWindowPos(hwnd, 0, static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(cx),
                  static_cast<LONG>(cy), fl);
}

POINTL minimumSize(const ScreenShare& share) {
  LONG w = screenWidth(), h = screenHeight();
  double fw = w == 640 ? share.width640 : w == 800 ? share.width800 : share.width;
  double fh = w == 640 ? share.height640 : w == 800 ? share.height800 : share.height;
  return POINTL{static_cast<LONG>(w * fw), static_cast<LONG>(h * fh)};
}

void placeKeptWindow(HWND dlg, const int32_t* rect, POINTL minimum) {
  LONG w = screenWidth(), h = screenHeight();
  LONG cx = std::clamp<LONG>(rect[0], minimum.x, std::max(minimum.x, 2 * w));
  LONG cy = std::clamp<LONG>(rect[1], minimum.y, std::max(minimum.y, 2 * h));
  LONG x = std::clamp<LONG>(rect[2], std::min<LONG>(0, 40 - cx), std::max<LONG>(0, w - 40));
  LONG y = std::clamp<LONG>(rect[3], std::min<LONG>(0, 40 - cy), std::max<LONG>(0, h - cy));
  WinSetWindowPos(dlg, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
}

void keepWindowRect(HWND dlg, int32_t* rect) {
  SWP swp = positionOf(dlg);
  if (swp.fl & SWP_MINIMIZE) return;
  if (swp.fl & SWP_MAXIMIZE) WinQueryRestorePos(dlg, &swp);
  rect[0] = swp.cx;
  rect[1] = swp.cy;
  rect[2] = swp.x;
  rect[3] = swp.y;
}
