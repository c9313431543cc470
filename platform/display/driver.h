// The interface between the layer and a display driver.
//
// The layer owns every window and control. It tells the driver that a window
// changed (windowChanged, coalescable, from any thread, never under the
// layer's lock); the driver reads what it needs through platform/display/
// view.h and reports the user's input back through platform/display/input.h,
// which only posts. A driver never blocks on an application thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pm_types.h"

namespace pm {

// What changed about a window; several bits may come at once.
enum Change : uint32_t {
  kCreated = 1u << 0,
  kDestroyed = 1u << 1,
  kText = 1u << 2,      // window text, title
  kPosition = 1u << 3,  // position, size, z-order, min/max state
  kVisibility = 1u << 4,
  kEnabled = 1u << 5,
  kContent = 1u << 6,    // list items, editor text, menu items
  kSelection = 1u << 7,  // list selection, editor selection or cursor
  kState = 1u << 8,      // check state, default emphasis, read-only, wrap, limits
  kPresParams = 1u << 9,
  kFocus = 1u << 10,
  kActive = 1u << 11,
  kPointer = 1u << 12,
  kUpdate = 1u << 13,  // drawing switched on or off
  kPopup = 1u << 14,   // a popup menu opened (see PopupView)
};

// Fixed measures of the display: the screen and the system font.
struct Metrics {
  LONG screenWidth = 1024;
  LONG screenHeight = 768;
  LONG charWidth = 7;    // average character width of the system font
  LONG charHeight = 16;  // character cell height of the system font
  LONG titleBarHeight = 22;
  LONG menuHeight = 22;
  LONG sizeBorder = 4;
  LONG dialogBorder = 3;
  LONG thinBorder = 1;
  LONG scrollBarSize = 16;
  LONG minMaxButton = 20;
};

enum class PaletteKind { Color, Font };

// One file offered to or received from another program.
struct ExternalFile {
  std::string path;  // full path of the file
};

// Every call has a default that shows nothing and answers "none", so a
// driver implements only what it shows.
class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;

  // Screen and font measures; stable for the whole run.
  virtual Metrics metrics() const { return {}; }

  // A window changed. May be called from any thread; must not block and
  // must not call back into the layer before returning.
  virtual void windowChanged(HWND, uint32_t /*changes*/) {}

  // Sound a beep (frequency in Hz, duration in ms) without blocking.
  virtual void beep(ULONG /*frequency*/, ULONG /*duration*/) {}

  // The desktop clipboard's text; false when it holds none.
  virtual bool clipboardText(std::string* /*text*/) { return false; }
  virtual void setClipboardText(const std::string& /*text*/) {}

  // Show the colour or the font palette; a colour or font the user drops
  // from it reaches the target window through pm::inputPresParam.
  virtual void showPalette(PaletteKind) {}

  // A drag that left the program's windows: offer the files to other
  // programs. Returns true when another program took the drop.
  virtual bool dragOut(const std::vector<ExternalFile>& /*files*/) { return false; }
};

// The driver in use, for a call to it: the one way the layer reaches the
// driver. It aborts when the caller holds the window tree's lock, as a
// driver call may take its time or come back into the layer. The headless
// driver unless another was installed.
DisplayDriver& displayDriver();
// The display's measures, read from the driver when it was installed; read
// freely, also under the lock.
const Metrics& displayMetrics();
// Installs a driver (the layer does not own it); nullptr restores the
// headless driver. Call before the first window is created.
void setDisplayDriver(DisplayDriver* driver);

}  // namespace pm
