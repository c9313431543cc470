// The ids of the module dialogs: the module list (230), the copy and move
// target (8), the default module (10), the file locator's template (680),
// the extension (1250), a new module (11), a new record size (590) and a
// module's text encoding (395).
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

namespace EncodingIds {

inline constexpr ULONG kDialog = 395;
inline constexpr ULONG kModuleName = 101;  // "Data file : " and its name
inline constexpr ULONG kLabel = 102;
inline constexpr ULONG kEncodings = 103;  // the encodings, the module's selected
inline constexpr ULONG kExplained = 104;
inline constexpr ULONG kFrame = 105;
inline constexpr USHORT kReadAs = 1;
inline constexpr USHORT kCancel = 2;
inline constexpr USHORT kConvert = 106;

}  // namespace EncodingIds
