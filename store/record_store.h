// The record store: a module as a value (Module), and the primitive
// operations on module files. Nothing here shows a window or ends the
// program: every operation answers what happened, and the application's
// loaders (services/module_load.h) tell the user.
//
// Every operation opens the module for the length of the call, rolls back
// an interrupted change first (journal.h), and changes a module only as one
// journalled, atomic change.
//
// Every change is made against the index its Module holds: under the
// module's exclusive lock it first checks that the file still holds the
// index the Module read from it (or last wrote to it), and is refused when
// another program changed it meanwhile (ChangeRefusal::IndexChanged), so
// that a stale index is never written over a newer one.
#pragma once

#include <string>

#include "platform/pm_text.h"
#include "store/module_format.h"

inline constexpr int PATHLEN = 255;  // a path with its terminator

// Why the last change of a Module was refused.
enum class ChangeRefusal {
  None,          // it was made
  Failed,        // refused by its arguments, or the file could not be written
  IndexChanged,  // the file's index is no longer the one the Module read
                 // (another program changed the module meanwhile)
};

// What became of the old record a change replaced or removed (history.h).
enum class HistoryNote {
  None,     // it is kept in the module's history, or there was nothing to keep
  NotKept,  // the change was made without keeping it: the history is
            // damaged or cannot be written
};

// One module as whoever works on it holds it: its path, record length and
// index, and the index as the file held it, which every change checks the
// file against. The program's current module is one of these, owned by
// the main window; a worker or a command that works on another module
// holds its own.
struct Module {
  std::string datFile;                                 // the module's path
  unsigned FIXEDLEN = MAXTEXT;                         // its record length
  DAT recIndex[MAXRECS] = {};                          // its index for use: names cut to 39
                                                       // characters, entry 0 with the 30000 rule
  DAT stored[MAXRECS] = {};                            // its index byte for byte as the file held it
                                                       // when read or last written through this value
  pm::TextEncoding encoding = pm::TextEncoding::Utf8;  // what its bytes mean
  ChangeRefusal refusal = ChangeRefusal::None;         // why its last change was refused
  HistoryNote history = HistoryNote::None;             // what its last change kept
};

// The record length that entry 0 of an index gives: 30000 for a stored
// value of 0 or less, the value itself up to 30000, and 0 for a value the
// record buffers cannot hold (such a module is refused).
unsigned indexLength(const DAT& entry0);

// Entries before the first empty name.
int countRecords(const DAT* index);

enum class IndexRead {
  Loaded,      // read; *len holds the record length
  Missing,     // no such file
  Unreadable,  // there, but it cannot be opened or read
  Damaged,     // its record length is above 30000
};

// Reads the index of `file` into *out, which then names `file`. Bytes a
// short file does not hold read as zero; every name is cut to 39
// characters. When Loaded, entry 0's alIndex holds the record length (30000
// rule applied) and out->FIXEDLEN too, and out->stored the index as the
// file holds it; otherwise out->recIndex and out->stored are all zero and
// out->FIXEDLEN is unchanged. The encoding is kept when out named `file`
// before, and is UTF-8 otherwise, for its holder to set.
IndexRead readModuleIndex(const char* file, Module* out);

// Whether m's file now holds another index than the one m read from it or
// last wrote (another program changed the module meanwhile): the file
// read afresh and compared byte for byte. False when the file holds m's
// index, and when it cannot be read now.
bool indexChangedOnDisk(const Module& m);

// The same into `index` (1000 entries) and *len, for a reader that needs
// no Module.
IndexRead readModuleIndex(const char* file, DAT* index, unsigned* len);

// The same for a module already open for reading as fd (its lock held):
// Loaded, Unreadable or Damaged.
IndexRead readOpenIndex(int fd, DAT* index, unsigned* len);

// Makes *out the module `file` just created empty (0 bytes): its index all
// zero but entry 0's record length len, which its FIXEDLEN takes.
void emptyModule(const char* file, unsigned len, Module* out);

// Writes m.recIndex over the first 44000 bytes of its file. 1 on success;
// 0 when the file cannot be opened, holds another record length than
// m.recIndex names, was changed since m read it, or the write fails (the
// file then as before; m.refusal says why).
int saveIndex(Module& m);

// Reads slot k of `file` (record length len) into *out. 1 when the whole
// slot was read. 0 when the file cannot be opened or len or k is out of
// range (*out untouched), or when the slot is not all there (*out then
// holds what was there, the rest zero). The text is always terminated
// within its len bytes.
int multiRead(const char* file, unsigned len, int k, DATA* out);

// Writes `rec` into slot k of m's file. 1 on success; 0 when the file
// cannot be opened, k is out of range, the module's stored record length
// is not m.FIXEDLEN, it was changed since m read it, or the write fails
// (file as before; m.refusal says why).
int multiWrite(Module& m, int k, const DATA& rec);

// Cuts m's file to 44000 + (n - 1) * (FIXEDLEN + 42) bytes. 1 on success, 0
// on failure or when it was changed since m read it (file as before).
int truncFile(Module& m, int n);

// The record length of a module, read without a Module; 0 when it cannot
// be read or is damaged.
int getFLRecSize(const char* file);

// Clears entry i of an index: posIndex -1 and an empty name; alIndex is
// kept.
void zeroMostIndex(DAT* index, int i);

// Sets the first len bytes (at most 30000) of a record text buffer to 0.
void zeroDataRecs(char* text, unsigned len);

// Copies `from` into *to (name and text as strings, indx as is); 0.
int copyData(const DATA& from, DATAS* to);

// Creates or replaces `file` by a module with no records whose entry 0
// holds len, written whole (temporary file and rename). 1 on success, 0 on
// failure (an existing file then unchanged). These three set a history
// left beside `file` aside ("<file>-history.old"), as one of a module that
// is gone.
int createModule(const char* file, unsigned len);

// Creates `file` as a new module with no records whose entry 0 holds len;
// never replaces a file: 0 when `file` exists already or cannot be
// written (a file it began is then removed). 1 on success.
int createNewModule(const char* file, unsigned len);

// Creates `file` as an empty (0-byte) module, which loads as a module with
// no records. 1 on success; 0 when it exists already or cannot be created.
int createEmptyModule(const char* file);
