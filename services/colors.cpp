/*
 * Moves fonts and colours between live windows and the saved block pValue, using presentation
 * parameters. captureParams copies a window's own values into three consecutive slots, and
 * setParams puts those slots on a pair of controls. Both depend on the same slot order: font, text
 * colour, background.
 */
#include "services/colors.h"

#include "services/shell_globals.h"

namespace {

HOBJECT hobjBG = 0;   // the colour palette
HOBJECT hobjFNT = 0;  // the font palette

// The index counts slots, not windows: PV_SEARCHVIEW + 1 is slot 7, at byte 7 * 128 = 896.
BYTE* slot(int index) { return pValue + index * PV_SLOT; }

}  // namespace

void setParams(HWND hwnd, int index, ULONG id, ULONG id2) {
  HWND first = WinWindowFromID(hwnd, id), second = WinWindowFromID(hwnd, id2);
  // A font text fills its slot and one byte more, as stored.
  WinSetPresParam(first, PP_FONTNAMESIZE, PV_SLOT + 1, slot(index));
  WinSetPresParam(second, PP_FONTNAMESIZE, PV_SLOT + 1, slot(index));
  WinSetPresParam(first, PP_FOREGROUNDCOLOR, PV_SLOT, slot(index + 1));
  WinSetPresParam(second, PP_FOREGROUNDCOLOR, PV_SLOT, slot(index + 1));
  WinSetPresParam(first, PP_BACKGROUNDCOLOR, PV_SLOT, slot(index + 2));
  WinSetPresParam(second, PP_BACKGROUNDCOLOR, PV_SLOT, slot(index + 2));
}

void setPPMenuDef(Setting force) {
  // Cleared before the switch, so a setting without a menu item is still switched off.
  pgm(force) = 0;
  USHORT item = 0;
  switch (force) {
    case Setting::ForceView:
      item = 35;
      break;
    case Setting::ForceEdit:
      item = 34;
      break;
    case Setting::ForceSearchView:
      item = 36;
      break;
    case Setting::ForceAdd:
      item = 37;
      break;
    case Setting::ForceMainList:
      item = 455;
      break;
    default:
      return;
  }
  // TRUE makes the menu search its submenus for the item.
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
}

// Changes the window only, not pValue; each component keeps its low 8 bits, so 256 becomes 0.
int setRGBColor(HWND hwnd, int r, int g, int b) {
  ULONG rgb = RGBFROM(static_cast<UCHAR>(r), static_cast<UCHAR>(g), static_cast<UCHAR>(b));
  WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, sizeof rgb, &rgb);
  return 1;
}

void captureParams(HWND hwnd, int index, HWND follower) {
  const ULONG ids[] = {PP_FONTNAMESIZE, PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR};
  for (int i = 0; i < 3; ++i) {
    BYTE value[PV_SLOT] = {};
    ULONG found = 0;
    // QPF_NOINHERIT keeps colours and fonts inherited from an owner out of the block.
    ULONG n = WinQueryPresParam(hwnd, ids[i], 0, &found, PV_SLOT, value, QPF_NOINHERIT);
    if (n) {
      BYTE* s = slot(index + i);
      // Zeroed first so a shorter font name leaves no tail of the old one.
      std::fill(s, s + PV_SLOT, 0);
      std::copy(value, value + n, s);
      if (follower) WinSetPresParam(follower, ids[i], n, value);
    }
  }
}

void openColorPalette() {
  hobjBG =
      WinCreateObject("WPColorPalette", "Color Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
}

void openFontPalette() {
  hobjFNT =
      WinCreateObject("WPFontPalette", "Font Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
}
