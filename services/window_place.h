// Where the program's own windows stand: the rectangles kept in the
// settings array (cx, cy, x, y, in this order) and the screen's size as
// start-up measured it.
#pragma once

#include <cstdint>

#include "platform/pm.h"

LONG screenWidth();
LONG screenHeight();

SWP positionOf(HWND hwnd);
// Sizes or places a window; the values are truncated to whole pixels.
void setSize(HWND hwnd, double cx, double cy);
void setRect(HWND hwnd, double x, double y, double cx, double cy, ULONG fl);

// The minimum tracking size of a window as parts of the screen: the first
// pair on a screen 640 wide, the second on one 800 wide, the third on any
// other (each product truncated).
struct ScreenShare {
  double width640, height640;
  double width800, height800;
  double width, height;
};
POINTL minimumSize(const ScreenShare& share);

// Places `dlg` at the kept rectangle, on top, shown and active. A size
// from a damaged profile is held between `minimum` and twice the screen,
// and a rectangle the screen no longer shows is brought back so that its
// title bar can be reached.
void placeKeptWindow(HWND dlg, const int32_t* rect, POINTL minimum);
// Keeps the window's rectangle: the restore rectangle of a maximized
// window, nothing for a minimized one.
void keepWindowRect(HWND dlg, int32_t* rect);
