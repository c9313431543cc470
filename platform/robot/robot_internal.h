// Private to the scripted user: small readings of the window tree that
// its actions and checks share.
#pragma once

#include <chrono>
#include <string>

#include "platform/display/view.h"

namespace pm::robot::internal {

// The window as a person reads it (texts in UTF-8, see readableView).
bool viewOf(HWND hwnd, WindowView* view);
// The window and its parents show.
bool showing(HWND hwnd);
// The child of the desktop that holds the window; 0 for a stale handle.
HWND topLevelOf(HWND hwnd);
// A text without its mnemonic marks ("~Yes" is "Yes").
std::string plainText(const std::string& text);
// A window as a script names it: "control 202 in dialog 101", "dialog 2".
std::string describeWindow(HWND hwnd);
// "2.5 s".
std::string seconds(std::chrono::milliseconds ms);
// The script's name of a colour slot: "foreground", "background", ...
const char* colorSlotName(ULONG presParam);

}  // namespace pm::robot::internal
