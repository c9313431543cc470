// Private to the layer: the messages it sends or posts itself. A program
// never sees them unless it subclasses a control, and then passes them on.
#pragma once

#include "platform/pm_types.h"

namespace pm::detail {

inline constexpr ULONG WM_SETWINDOWPARAMS = 0x0E00;    // mp1: const char* text
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x0E01;  // mp1: std::string* text
inline constexpr ULONG WM_FORMATFRAME = 0x0E02;
inline constexpr ULONG WM_UPDATEFRAME = 0x0E03;
inline constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0E04;
inline constexpr ULONG WM_FOCUSCHANGE = 0x0E05;
// A person's input, as the driver or the scripted user posts it.
inline constexpr ULONG WM_PMI_CLICK = 0x0E10;        // a person clicked the control
inline constexpr ULONG WM_PMI_SELECTITEM = 0x0E11;   // mp1: index
inline constexpr ULONG WM_PMI_ENTERITEM = 0x0E12;    // mp1: index
inline constexpr ULONG WM_PMI_COMBOSELECT = 0x0E13;  // mp1: index
inline constexpr ULONG WM_PMI_SPINTO = 0x0E14;       // mp1: value
inline constexpr ULONG WM_PMI_EDITSEL = 0x0E15;      // mp1: anchor, mp2: cursor
inline constexpr ULONG WM_PMI_MENUITEM = 0x0E16;     // mp1: id
inline constexpr ULONG WM_PMI_DISMISSMENU = 0x0E17;
inline constexpr ULONG WM_PMI_MOVESIZE = 0x0E18;  // mp1: RECTL* (heap, freed by the frame)
inline constexpr ULONG WM_PMI_FOCUS = 0x0E19;
inline constexpr ULONG WM_PMI_PRESPARAM = 0x0E1A;  // mp1: id, mp2: std::vector<BYTE>* (heap)
inline constexpr ULONG WM_PMI_DROPFILES = 0x0E1B;  // mp1: std::vector<std::string>* (heap)
inline constexpr ULONG WM_PMI_DRAGOVER = 0x0E1C;   // mp1: target, mp2: request number
inline constexpr ULONG WM_PMI_DRAGDROP = 0x0E1D;   // mp1: target
inline constexpr ULONG WM_PMI_DRAGOUTSIDE = 0x0E1E;
inline constexpr ULONG WM_PMI_DRAGCANCEL = 0x0E1F;
inline constexpr ULONG WM_PMI_DROPTEXT = 0x0E20;  // mp1: std::string* UTF-8 (heap, freed by the control)

}  // namespace pm::detail
