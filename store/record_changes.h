// The three changes the windows make to a module's records, each one atomic
// change of the file (journal.h) and each made only here: appending a
// record, rewriting a record in place, and removing a record with
// compaction. They work on the loaded index recIndex and the record buffer
// dataRecs, and take the module's record length from the caller (FIXEDLEN
// for the loaded module, getFLRecSize for another).
//
// Each answers 1 when the change is on disk, and 0 when it was refused or
// failed; the module file and recIndex are then as before, and the caller
// tells the user (fileErrorMsg, index_load.h). Besides the refusals named
// below, every change is refused when `file` is not the loaded module, or
// when its index changed since the program loaded it (lastChangeRefusal(),
// record_store.h): the window then reloads the list from the file.
#pragma once

#include <cstdint>

#include "store/module_format.h"

// Appends dataRecs as record n of `file`: slot n gets the record (header
// name dataRecs.noteName), entry n of recIndex the name and posIndex
// `posIndex` (n for the module's own records, -1 for a copy or move from
// another module), and the index is written. Refused when n is not 0 to
// 999 or not the number of records of recIndex, the name is empty, or the
// module's record length is not len.
int appendRecord(const char* file, unsigned len, int n, int16_t posIndex);

// Appends count records as records n to n + count - 1 of `file` in one
// change, all or none: slot n + i gets recs[i] (header name recs[i].noteName,
// indx n + i), entry n + i of recIndex its name and posIndex n + i, and the
// index is written. Refused when count is not 1 or more, n + count exceeds
// 1000, a name is empty, or the module's record length is not len.
int appendRecords(const char* file, unsigned len, int n, const DATA* recs, int count);

// Rewrites every record of `file` in one change, all or none: its n
// records become recs[0] to recs[n - 1] (slot and index name; each entry
// keeps its posIndex) and recs[n] to recs[count - 1] are appended as
// appendRecords appends them; the index is written. Refused unless n is the
// number of records of recIndex, n <= count <= 1000 and no name is empty,
// or when the module's record length is not len.
int replaceRecords(const char* file, unsigned len, int n, const DATA* recs, int count);

// Writes dataRecs back into slot k of `file`, gives entry k of recIndex the
// name dataRecs.noteName and writes the index. Refused unless k is one of
// the records of recIndex.
int rewriteRecord(const char* file, unsigned len, int k);

// Removes record e of the n records of `file`: the last record moves into
// slot e, its entry over entry e (posIndex e, alIndex len), entry n - 1 is
// cleared (zeroMostIndex), the index written and the file cut to n - 1
// slots. On success dataRecs holds the moved last record. Refused unless
// 0 <= e < n <= 1000 and n is the number of records of recIndex, or when
// slot n - 1 cannot be read whole (e < n - 1).
int removeRecord(const char* file, unsigned len, int n, int e);
