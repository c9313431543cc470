// The three changes the windows make to a module's records, each one atomic
// change of the file (journal.h) and each made only here: appending a
// record, rewriting a record in place, and removing a record with
// compaction. Each works on the Module it is given (its file, record
// length and index) and takes the record it writes as an argument.
//
// A change that replaces a record's name or text, or removes the record,
// keeps the old record in the module's history (history.h) in the same
// atomic change; m.history says whether it could (a damaged history never
// stops the change).
//
// Each answers 1 when the change is on disk, and 0 when it was refused or
// failed; the module file and m.recIndex are then as before, m.refusal says
// why, and the caller tells the user (fileErrorMsg, services/module_load.h).
// Besides the refusals named below, every change is refused when m's file
// no longer holds the index m read from it (ChangeRefusal::IndexChanged,
// record_store.h): the window then reloads the list from the file.
#pragma once

#include <cstdint>

#include "store/history.h"
#include "store/module_format.h"
#include "store/record_store.h"

// Appends `rec` as record n of m's file: slot n gets the record (header
// name rec.noteName), entry n of m.recIndex the name and posIndex
// `posIndex` (n for the module's own records, -1 for a copy or move from
// another module), and the index is written. Refused when n is not 0 to
// 999 or not the number of records of m.recIndex, the name is empty, or
// the module's record length is not m.FIXEDLEN.
int appendRecord(Module& m, int n, int16_t posIndex, const DATA& rec);

// Appends count records as records n to n + count - 1 of m's file in one
// change, all or none: slot n + i gets recs[i] (header name recs[i].noteName,
// indx n + i), entry n + i of m.recIndex its name and posIndex n + i, and
// the index is written. Refused when count is not 1 or more, n + count
// exceeds 1000, a name is empty, or the module's record length is not
// m.FIXEDLEN.
int appendRecords(Module& m, int n, const DATA* recs, int count);

// Rewrites every record of m's file in one change, all or none: its n
// records become recs[0] to recs[n - 1] (slot and index name; each entry
// keeps its posIndex) and recs[n] to recs[count - 1] are appended as
// appendRecords appends them; the index is written. Refused unless n is the
// number of records of m.recIndex, n <= count <= 1000 and no name is
// empty, or when the module's record length is not m.FIXEDLEN.
int replaceRecords(Module& m, int n, const DATA* recs, int count);

// Writes `rec` back into slot k of m's file, gives entry k of m.recIndex
// the name rec.noteName and writes the index; the record as it was goes
// into the history unless its name and text stay as they were. Refused
// unless k is one of the records of m.recIndex.
int rewriteRecord(Module& m, int k, const DATA& rec);

// Removes record e of the n records of m's file: the last record moves into
// slot e, its entry over entry e (posIndex e, alIndex FIXEDLEN), entry n - 1
// is cleared (zeroMostIndex), the index written and the file cut to n - 1
// slots; the removed record goes into the history as `kept` (Deleted, or
// Moved for a move to another module). On success *moved (unless null)
// holds the moved last record. Refused unless 0 <= e < n <= 1000 and n is
// the number of records of m.recIndex, or when slot n - 1 cannot be read
// whole (e < n - 1).
int removeRecord(Module& m, int n, int e, DATA* moved, VersionKind kept = VersionKind::Deleted);

// Appends `rec` as record n, as appendRecord does, bringing back the
// removed record `removal` of m's history: it is marked as brought back
// under rec's name in the same change (so that it is no longer among the
// removed records, and the record keeps its older versions). When the
// history no longer holds it, the record is appended all the same and
// m.history says NotKept.
int restoreRemovedRecord(Module& m, int n, const KeptVersion& removal, const DATA& rec);
