// The ids of the record and results files: "Save Current Record To Ascii
// File ..." (dialog 350), "Save All records to file" (370) and the drag
// pointer of a record file (22).
#pragma once

#include "platform/pm_types.h"

namespace FileIds {

inline constexpr ULONG kDragPointer = 22;

}  // namespace FileIds

namespace RecordFileIds {

inline constexpr ULONG kDialog = 350;
inline constexpr ULONG kName = 351;
inline constexpr USHORT kOk = 352;
inline constexpr USHORT kCancel = 353;

}  // namespace RecordFileIds

namespace SaveAllIds {

inline constexpr ULONG kDialog = 370;
inline constexpr ULONG kName = 371;

}  // namespace SaveAllIds
