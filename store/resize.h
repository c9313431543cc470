// Changing a module's record length: a complete new copy of the module is
// written beside it and swapped in under its name.
//
// The copy ("TMP$$$$$.QNB" in the module's own folder) is written and
// fsynced while the old module stays under its name; the old module gets a
// second name ("X$X$$$$$.QNB", a hard link), and the copy is renamed over
// the module's name, so that the name always names a complete module, old
// or new. The second name goes once the rename is durable. A crash at any
// moment leaves the old module or the new one; removeResizeLeftovers takes
// away what an unfinished resize left.
//
// One resize at a time works in a folder: it holds an exclusive lock on its
// copy from creation to the swap, and the module's own exclusive lock for
// the whole copy and swap, so no change of the module can come between.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* RESIZECOPY = "TMP$$$$$.QNB";
inline constexpr const char* RESIZEOLD = "X$X$$$$$.QNB";

// What a module holds, as a resize needs to know it.
struct ModuleMeasure {
  int64_t size = 0;      // the file's length in bytes
  unsigned len = 0;      // its record length
  int records = 0;       // records before the first empty name
  unsigned longest = 0;  // the longest record text, in characters
};

// The length of the module's file in bytes; -1 when it cannot be opened.
int64_t moduleFileSize(const char* file);

// Reads the module's length, record length, record count and longest text.
// 1 when read; 0 when it cannot be opened or read or is damaged.
int measureModule(const char* file, ModuleMeasure* out);

enum class ResizeResult {
  Done,        // the module has the new record length
  Unreadable,  // the module cannot be opened or read, or is damaged
  TooLong,     // a record text does not fit the new length (the module
               // changed since it was measured); nothing changed
  Busy,        // another resize works in the module's folder; nothing changed
  Failed,      // a write, fsync or rename failed; the module is as it was
  NotDurable,  // the new module is in place but the folder could not be
               // made durable, nor the old one put back; a crash may bring
               // back the old one
};

// Gives the module `file` (a link is followed to the file it names) the
// record length newLen (1 to 30000): every record in its slot with its
// header and text, cut or filled with zeros to the new length.
ResizeResult resizeModule(const char* file, unsigned newLen);

// Removes the copy and the second name an unfinished resize left beside
// `module` (in the folder of the file a link leads to; the copy only when
// no resize holds it); files that are modules of the module list are never
// touched. The number of files removed.
int removeResizeLeftovers(const std::string& module);
