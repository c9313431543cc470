// The copies sync tools leave beside a file that two machines changed at
// once, by the names each tool gives them, and what becomes of a copy once
// it has been merged: it is moved aside under a name that is no module's
// and no conflict copy's, never deleted.
//
//   Syncthing   NOTES.sync-conflict-20240305-143000-ABCDEF7.QNB
//   Dropbox     NOTES (Anna's conflicted copy 2024-03-05).QNB
//   Nextcloud   NOTES (conflicted copy 2024-03-05 143000).QNB
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SyncTool { Syncthing, Dropbox, Nextcloud };

// The tool's name as the user knows it: "Syncthing", "Dropbox", "Nextcloud".
const char* syncToolName(SyncTool tool);

// The tool that made `copyName` (a file name, no folder) as its conflict
// copy of the file named `moduleName`; nullopt when it is no such copy. The
// extension is compared without regard to letter case, the rest exactly.
std::optional<SyncTool> conflictCopyOf(std::string_view copyName, std::string_view moduleName);

// The conflict copies of the module at `module` that lie in its folder,
// as full paths sorted by name; empty when there are none or the folder
// cannot be read.
std::vector<std::string> findConflictCopies(const std::string& module);

// The module file a conflict copy at `copy` belongs to, when that file is
// beside it (a copy whose module is not there is a module of its own); ""
// otherwise.
std::string conflictCopyOwner(const std::string& copy);

// Where a merged copy goes: "<copy>.merged", or "<copy>.merged-2" and so
// on when that name is taken.
std::string setAsideName(const std::string& copy);
// Moves a merged copy aside, within its folder and never over another
// file. The new path, or "" when it could not be moved (it is then where
// it was).
std::string setAsideConflictCopy(const std::string& copy);
