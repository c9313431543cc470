// The folder of the runs the desktop starts (the menu entry and the file
// manager): Quillet's own data folder instead of the current directory.
#pragma once

#include <string>

// $XDG_DATA_HOME/quillet, or ~/.local/share/quillet when XDG_DATA_HOME is
// unset, empty or relative. "" when there is no home folder either.
std::string desktopDataFolder();

// Makes `folder` (missing parents too, readable by the user alone) and
// makes it the current directory. False, with the reason in *error, when
// either fails.
bool enterFolder(const std::string& folder, std::string* error);

// `path` as a full path, taken from the current directory when relative.
std::string fullPath(const std::string& path);
