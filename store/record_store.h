// The record store: the loaded index, the record buffers and the primitive
// operations on module files. Nothing here calls the platform layer; the
// loaders that fill list boxes and talk to the user are in index_load.h.
//
// Every operation opens the module for the length of the call, rolls back
// an interrupted change first (journal.h), and changes a module only as one
// journalled, atomic change.
//
// Every change is made against the index the program loaded: under the
// module's exclusive lock it first checks that the file still holds that
// index (or the one the program last wrote), and is refused when another
// program changed it meanwhile (ChangeRefusal::IndexChanged), so that a
// stale index is never written over a newer one.
#pragma once

#include <string>

#include "store/module_format.h"

inline constexpr int PATHLEN = 255;  // a path with its terminator

extern DAT recIndex[MAXRECS];   // the index of the module that is loaded
extern DATA dataRecs;           // the main record buffer
extern DATAS dataR;             // the search view's record buffer
extern unsigned int FIXEDLEN;   // record length of the loaded module
extern char datFile[PATHLEN];   // path of the current module
extern int nCho;                // index entry the current command works on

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

// A module's index as read from its file.
struct ModuleIndex {
  std::string file;
  DAT index[MAXRECS];  // for use: names cut to 39 characters, entry 0 with the 30000 rule
  DAT raw[MAXRECS];    // the bytes as the file holds them (zero past its end)
  unsigned len = 0;    // the record length
};

// Reads the index of `file`. Bytes a short file does not hold read as zero;
// every name is cut to 39 characters. When Loaded, entry 0's alIndex holds
// the record length (30000 rule applied) and out->len too; otherwise
// out->index is all zero.
IndexRead readModuleIndex(const char* file, ModuleIndex* out);

// The same into `index` (1000 entries) and *len. Reading into recIndex
// makes it the loaded index, as installIndex does (FIXEDLEN aside).
IndexRead readModuleIndex(const char* file, DAT* index, unsigned* len);

// The same for a module already open for reading as fd (its lock held):
// Loaded, Unreadable or Damaged.
IndexRead readOpenIndex(int fd, DAT* index, unsigned* len);

// Makes `m` the loaded module: recIndex and FIXEDLEN, and the index that
// every later change of m.file checks the file against.
void installIndex(const ModuleIndex& m);
// The same for a module just created empty (0 bytes): recIndex all zero
// but entry 0's record length len.
void installEmptyIndex(const char* file, unsigned len);

// Why the last change made on this thread was refused.
enum class ChangeRefusal {
  None,          // it was made
  Failed,        // refused by its arguments, or the file could not be written
  IndexChanged,  // the file's index is no longer the one the program loaded
                 // (another program changed the module meanwhile)
  NotLoaded,     // the module is not the one whose index is loaded
};
ChangeRefusal lastChangeRefusal();

// Writes recIndex over the first 44000 bytes of `file`. 1 on success; 0 when
// the file cannot be opened, holds another record length than recIndex
// names, is not the loaded module or was changed since it was loaded, or
// the write fails (the file then as before).
int saveIndex(const char* file);

// Reads slot k of `file` (record length len) into dataRecs. 1 when the whole
// slot was read. 0 when the file cannot be opened or len or k is out of
// range (dataRecs untouched), or when the slot is not all there (dataRecs
// then holds what was there, the rest zero). The text is always terminated
// within its len bytes.
int multiRead(const char* file, unsigned len, int k);

// Writes dataRecs into slot k of `file` (record length len). 1 on success; 0
// when the file cannot be opened, len or k is out of range, the module's
// stored record length is not len, it is not the loaded module or was
// changed since, or the write fails (file as before).
int multiWrite(const char* file, unsigned len, int k);

// Cuts `file` to 44000 + (n - 1) * (len + 42) bytes. 1 on success, 0 on
// failure or when it is not the loaded module or was changed since (file
// as before).
int truncFile(const char* file, int n, unsigned len);

// The record length of another module, read without touching recIndex and
// FIXEDLEN; 0 when it cannot be read or is damaged.
int getFLRecSize(const char* file);

// Clears entry i: posIndex -1 and an empty name; alIndex is kept.
void zeroMostIndex(int i);

// Sets the first FIXEDLEN bytes of a record text buffer to 0.
void zeroDataRecs(char* text);

// Copies dataRecs into dataR (name and text as strings, indx as is); 0.
int copyData();

// Creates or replaces `file` by a module with no records whose entry 0
// holds len, written whole (temporary file and rename). 1 on success, 0 on
// failure (an existing file then unchanged).
int createModule(const char* file, unsigned len);

// Creates `file` as a new module with no records whose entry 0 holds len;
// never replaces a file: 0 when `file` exists already or cannot be
// written (a file it began is then removed). 1 on success.
int createNewModule(const char* file, unsigned len);

// Creates `file` as an empty (0-byte) module, which loads as a module with
// no records. 1 on success; 0 when it exists already or cannot be created.
int createEmptyModule(const char* file);
