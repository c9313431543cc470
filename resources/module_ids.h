// The ids of the module dialogs: the module list (230), the copy and move
// target (8), the default module (10), the file locator's template (680),
// the extension (1250), a new module (11) and a new record size (590).
#pragma once

#include "platform/pm_types.h"

namespace ModuleListIds {

inline constexpr ULONG kDialog = 230;
inline constexpr ULONG kList = 235;
inline constexpr USHORT kOk = 231;
inline constexpr USHORT kCancel = 232;
inline constexpr USHORT kAdd = 233;
inline constexpr USHORT kRemove = 234;
inline constexpr USHORT kNew = 236;
inline constexpr USHORT kDropped = 237;  // a module file dropped on the list

}  // namespace ModuleListIds

namespace TargetIds {

inline constexpr ULONG kDialog = 8;
inline constexpr ULONG kList = 664;

}  // namespace TargetIds

namespace DefaultModuleIds {

inline constexpr ULONG kDialog = 10;
inline constexpr ULONG kCombo = 640;

}  // namespace DefaultModuleIds

namespace LocatorIds {

inline constexpr ULONG kDialog = 680;
inline constexpr ULONG kFileSize = 681;

}  // namespace LocatorIds

namespace ExtensionIds {

inline constexpr ULONG kDialog = 1250;
inline constexpr ULONG kField = 1251;

}  // namespace ExtensionIds

namespace NewModuleIds {

inline constexpr ULONG kDialog = 11;
inline constexpr ULONG kName = 382;
inline constexpr ULONG kSize = 383;

}  // namespace NewModuleIds

namespace NewSizeIds {

inline constexpr ULONG kDialog = 590;
inline constexpr ULONG kCurrentSize = 547;
inline constexpr ULONG kSizeSpin = 591;

}  // namespace NewSizeIds
