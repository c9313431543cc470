// Replacing a whole file so that it is always there under its name, either
// old or new, and the new one is on disk before we say so.
#pragma once

#include <string>
#include <string_view>

namespace pm {

enum class ReplaceResult {
  Replaced,    // the new contents are in place and synced
  Failed,      // nothing changed: the old file (if any) is as it was
  NotDurable,  // renamed into place, but the directory could not be synced
};

// Writes `contents` to a new file in the directory of `path`, syncs it,
// renames it over `path` (keeping the old file's permissions) and syncs
// the directory. No temporary file is left behind in any case. Only a
// regular file or a name not yet taken is replaced: anything else under
// the name (a FIFO, a device, a socket, a folder) is left as it is and
// the replacement fails. A symbolic link is written through: the regular
// file it leads to is replaced, and the link stays.
ReplaceResult replaceFile(const std::string& path, std::string_view contents);

}  // namespace pm
