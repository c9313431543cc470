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

RECTL fitToScreen(LONG x, LONG y, LONG cx, LONG cy, POINTL minimum) {
  LONG w = screenWidth(), h = screenHeight();
  cx = std::min(std::max(cx, minimum.x), w);
  cy = std::min(std::max(cy, minimum.y), h);
  // The title bar and the border above it, from the window's top edge down.
  LONG title =
      WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
  x = std::clamp<LONG>(x, 0, w - cx);
  y = std::clamp<LONG>(y, std::min(title, h) - cy, h - cy);
  return RECTL{x, y, x + cx, y + cy};
}

void placeKeptWindow(HWND dlg, const int32_t* rect, POINTL minimum) {
  RECTL r = fitToScreen(rect[2], rect[3], rect[0], rect[1], minimum);
  WinSetWindowPos(dlg, HWND_TOP, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                  SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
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
