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

// A kept rectangle fitted to the screen as it is now (it may have been
// kept on a larger one, or come from a damaged profile): no smaller than
// `minimum`, no larger than the screen, and placed so that its title bar
// lies wholly on the screen; a rectangle that fits already stays as it is.
RECTL fitToScreen(LONG x, LONG y, LONG cx, LONG cy, POINTL minimum);

// Places `dlg` at the kept rectangle (cx, cy, x, y), fitted to the screen,
// on top, shown and active.
void placeKeptWindow(HWND dlg, const int32_t* rect, POINTL minimum);
// Keeps the window's rectangle: the restore rectangle of a maximized
// window, nothing for a minimized one.
void keepWindowRect(HWND dlg, int32_t* rect);
