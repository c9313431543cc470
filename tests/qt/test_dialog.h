// A dialog with every kind of control, for the Qt driver's tests.
#pragma once

#include "platform/pm.h"

namespace testing_qt {

inline constexpr ULONG kTestDialog = 900;
inline constexpr ULONG kNameLabel = 901;
inline constexpr ULONG kName = 902;
inline constexpr ULONG kFixed = 903;
inline constexpr ULONG kUrgent = 904;
inline constexpr ULONG kRed = 905;
inline constexpr ULONG kBlue = 906;
inline constexpr ULONG kCount = 907;
inline constexpr ULONG kList = 908;
inline constexpr ULONG kCombo = 909;
inline constexpr ULONG kNotes = 910;
inline constexpr ULONG kCentered = 911;
inline constexpr ULONG kRight = 912;
inline constexpr ULONG kOptions = 913;
inline constexpr ULONG kTitle = 914;
inline constexpr ULONG kTitleFrame = 915;
inline constexpr ULONG kApply = 916;

// Registers dialog 900 (once).
void registerTestDialog();

}  // namespace testing_qt
