// Menus, private part: the frame loads its menu bar through this.
#pragma once

#include "platform/pm_types.h"

namespace pm::detail {

enum class MenuKind { Bar, Popup };

// Creates a menu window from template `idMenu` as a child of `parent`,
// owned by `owner`, with the window id `id`; a bar shows at once.
HWND loadMenu(HWND parent, HWND owner, ULONG idMenu, ULONG id, MenuKind kind);

}  // namespace pm::detail
