// Colours and fonts: the block pValue (three 128-byte slots per window:
// font, text colour, background colour) applied to and captured from
// windows.
#pragma once

#include "platform/pm.h"
#include "services/settings.h"

// Slot indices of the windows' blocks.
inline constexpr int PV_VIEW = 0;
inline constexpr int PV_EDIT = 3;
inline constexpr int PV_SEARCHVIEW = 6;
inline constexpr int PV_ADD = 9;
inline constexpr int PV_MAINLIST = 12;
inline constexpr ULONG PV_SLOT = 128;

// Applies block `index` to the controls id and id2 of the dialog: fonts,
// then text colours, then backgrounds.
void setParams(HWND hwnd, int index, ULONG id, ULONG id2);
// The user dropped a colour or font on a window: its forced-default option
// `force` is switched off and its Settings item unchecked.
void setPPMenuDef(Setting force);
// Sets the text colour of the window; 1.
int setRGBColor(HWND hwnd, int r, int g, int b);
// Reads the window's own font, text colour and background into block
// `index`; a parameter the window does not carry leaves its slot. Each
// value read is also set on `follower` when there is one.
void captureParams(HWND hwnd, int index, HWND follower = 0);
// Opens the desktop's colour or font palette.
void openColorPalette();
void openFontPalette();
