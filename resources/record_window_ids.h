// The ids of the record windows: Add (dialog 2, popup 672), Edit (3, popup
// 670) and View (440, popup 671), and what the three share; the Edit
// window's question when another program changed its record (530).
#pragma once

#include "platform/pm_types.h"

namespace RecordIds {

// In every record window (and the search view).
inline constexpr ULONG kGroupBox = 101;
inline constexpr ULONG kNameLabel = 388;  // "Record :"
inline constexpr USHORT kWordWrap = 386;  // "ww OFF" / "ww ON"
inline constexpr USHORT kColors = 19;     // popup menu items
inline constexpr USHORT kFonts = 21;
inline constexpr USHORT kSelectAll = 458;
inline constexpr USHORT kUndo = 459;             // Add and Edit
inline constexpr USHORT kStamp = 456;            // Add and Edit
inline constexpr USHORT kLineRefresh = 122;      // the "Line :" static afresh
inline constexpr USHORT kResetSearch = 450;      // the in-record search forgotten
inline constexpr USHORT kClearSelection = 2010;  // Edit: the selection collapsed, the search forgotten
inline constexpr USHORT kHistory = 460;          // Edit and View: the record's kept versions

}  // namespace RecordIds

namespace AddIds {

inline constexpr ULONG kDialog = 2;
inline constexpr ULONG kName = 102;
inline constexpr ULONG kEditor = 402;
inline constexpr USHORT kSave = 403;
inline constexpr USHORT kCancel = 404;
inline constexpr ULONG kPopup = 672;

}  // namespace AddIds

namespace EditIds {

inline constexpr ULONG kDialog = 3;
inline constexpr ULONG kName = 501;
inline constexpr ULONG kEditor = 502;
inline constexpr USHORT kSave = 503;
inline constexpr USHORT kCancel = 504;
inline constexpr USHORT kSaveNow = 515;
inline constexpr ULONG kPopup = 670;

}  // namespace EditIds

namespace ViewIds {

inline constexpr ULONG kDialog = 440;
inline constexpr ULONG kName = 441;
inline constexpr ULONG kEditor = 442;
inline constexpr USHORT kOk = 443;
inline constexpr USHORT kPrevious = 595;  // "<"
inline constexpr USHORT kNext = 596;      // ">"
inline constexpr ULONG kPopup = 671;

}  // namespace ViewIds

namespace ChangedIds {

inline constexpr ULONG kDialog = 530;
inline constexpr USHORT kKeepMine = 531;
inline constexpr USHORT kTakeTheirs = 532;
inline constexpr USHORT kGoOn = 533;
inline constexpr ULONG kText = 534;
inline constexpr ULONG kFrame = 535;

}  // namespace ChangedIds
