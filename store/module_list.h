// The module list: up to 50 module paths, entry 0 the current module, kept
// in memory as qnb and on disk as QUILLET.DAT in the program directory; and
// the checks that keep it usable.
#pragma once

#include <string>

#include "platform/pm_types.h"
#include "store/record_store.h"

inline constexpr int MAXMODS = 50;
inline constexpr long QNBFILESIZE = 12750;  // 50 entries of 255 bytes
inline constexpr const char* QNBFILENAME = "QUILLET.DAT";
// The user's own list while association mode has replaced the list file.
inline constexpr const char* KEPTLISTNAME = "QUILLET.DAT.user";
inline constexpr const char* NODEFAULT = "No default ...";

#pragma pack(push, 1)
struct DATAMOD {
  char noteText[PATHLEN];  // a module's full path; empty ends the list
};
struct DATAMODX {
  char noteText[PATHLEN];
};
#pragma pack(pop)
static_assert(sizeof(DATAMOD) == 255 && sizeof(DATAMODX) == 255);
static_assert(sizeof(DATAMOD) * MAXMODS == QNBFILESIZE);

extern DATAMOD qnb[MAXMODS];      // the module list; entry 0 is the current module
extern DATAMODX qnb2[MAXMODS];    // scratch, and the user's own list in association mode
extern char basePath[PATHLEN];    // the program directory
extern char EXTENTION[5];         // module file extension with its period, ".QNB" by default
extern char datFileOrg[PATHLEN];  // the current module while association mode is on
extern char stickyName[PATHLEN];  // the default module, or "No default ..."
extern ULONG ASSOCI;              // 1 while running on a module named on the command line

// The path of a file in the program directory: basePath, "/" unless
// basePath ends in one, and the name.
std::string basePathFile(const char* name);
// The path of the module list file.
std::string qnbFilePath();
// The path of the user's list kept during association mode.
std::string keptListPath();

// Reads a list file into `list` (50 entries): every path is cut to 254
// characters and the non-empty entries are moved up in order, so the list
// has no holes. 1 when the file was read; 0 when it cannot be opened or
// read, `list` then all empty. A file shorter than 12750 bytes gives what
// it holds.
int readQNBFile(const std::string& path, DATAMOD* list);
int readQNBFile(const std::string& path, DATAMODX* list);
// Writes the 50 entries of `list` as the list file, whole (temporary file,
// fsync, rename). 1 on success, 0 on failure (the old file unchanged).
int writeQNBFile(const std::string& path, const DATAMOD* list);
int writeQNBFile(const std::string& path, const DATAMODX* list);

// 1 when a regular file of that name exists, 0 otherwise.
int existFile(const char* path);
// 1 when `path` names the file of the current module `current` or of a
// module of the list (through a link or another name too), 0 otherwise:
// such a file is no place for an export.
int isListedModule(const char* path, const std::string& current);
// 1 when the path names an existing directory (a trailing "/" allowed), 0
// otherwise. The caller's string is not changed.
int existPath(const char* path);

// Cleans the list file at `path`: entries whose files no longer exist are
// dropped, the others moved up in order, into qnb and back into the file.
// 1 when a module remains, -1 when none does (qnb[0] empty). 0 when the
// cleaned list could not be written back (qnb holds it all the same). A
// list file that cannot be read is an empty list and is not rewritten.
int validateQNB(const std::string& path);

// Start-up: assembles qnb, *datFile (the current module's path: in, the
// module chosen so far; out, the one to load), stickyName and ASSOCI from
// the list file and the module named on the command line (`arg`, "" for
// none), and writes the list file. In association mode the user's own list goes to qnb2 and
// is kept on disk (keepUserList) before the list file is replaced by the
// one-module list; when it cannot be kept, the list file is left as it is.
// 1 on success; 0 when the list file could not be written (the globals are
// set all the same).
int chkQNB(const char* arg, std::string* datFile);

// Association mode keeps the user's own list safe whatever happens to the
// run. Before the list file is replaced by the run's one-module list, the
// user's list is written whole to QUILLET.DAT.user, which the run holds a
// shared lock on until it ends; a run that ends cleanly writes it back as
// the list file and removes it. A run that dies (a kill, a crash) leaves it
// unlocked, and the next start of any run puts it back (recoverUserList).
// Several runs at once share one kept list: the first one keeps the list
// file as it was, the later ones find the list already kept.
//
// keepUserList reads the user's list into qnb2 (from the kept list when
// another run keeps it, else from the list file; empty when there is none)
// and keeps it. 1 when it is kept; 0 when it could not be kept.
int keepUserList();
// Writes the kept list back as the list file and, unless another run
// still keeps it, removes it. 1 on success or when nothing is kept; 0 when
// the list file could not be written (the kept list stays for the next
// start to put back).
int restoreUserList();
// Drops the kept list without writing it back (the extension change
// discards the list); 1.
int dropUserList();
// Start-up, before the list file is read: a kept list whose run is gone
// is put back as the list file, and leftover temporary files of the list
// file, the kept list and QUILLET.INI whose writers are gone are removed.
// 1 when all is in order; 0 when a kept list could not be put back (it
// stays for the next start).
int recoverUserList();
