// The rollback journal that makes every change of a module atomic.
//
// Before a module's bytes are changed in place, the bytes about to be
// overwritten or cut off and the module's old length are written to the
// journal beside it ("<module>-journal"), which is fsynced, and its
// directory too. Only then is the module changed and fsynced; the journal is
// removed last. A module found with a journal is rolled back before use.
//
// A journal carries its own length and a checksum. The module is touched
// only after the journal and its directory entry are durable, so a journal
// that fails its checks was torn before the module was touched: it is
// ignored and removed. A sound journal is always rolled back; rolling back
// twice, or a change that had not started, does no harm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ModuleWrite {
  int64_t offset;
  const void* data;
  std::size_t count;
};

// One change of a module: the writes in order, then the new length (-1 when
// the module keeps the length the writes give it).
struct ModuleChange {
  std::vector<ModuleWrite> writes;
  int64_t newLength = -1;
};

std::string journalPath(const std::string& module);
bool hasJournal(const std::string& module);

// Applies `change` to the module open for reading and writing as fd (the
// caller holds its exclusive lock). 1 when the change is on disk; 0 when it
// failed, the module then as before (or, when even putting it back failed,
// left with its journal for the next open to roll back).
int applyChange(int fd, const std::string& module, const ModuleChange& change);

// Rolls back an interrupted change of the module open for reading and
// writing as fd (exclusive lock held). 1 when the module is sound: there was
// no journal, a torn one that was removed, or one that was rolled back and
// removed. 0 when a journal is there and could not be dealt with.
int rollBackJournal(int fd, const std::string& module);

// The bytes of a journal for a module of oldLength bytes whose old contents
// at the given offsets are `regions` (offset, bytes); for tests and fuzzing.
struct JournalRegion {
  int64_t offset;
  std::vector<char> bytes;
};
std::vector<char> encodeJournal(int64_t oldLength, const std::vector<JournalRegion>& regions);
// Sets the length and checksum of journal bytes (at least 36) to fit them,
// so a test or fuzzer can reach the checks behind them.
void sealJournal(std::vector<char>& bytes);
// Decodes a journal; false when it is torn or malformed.
bool decodeJournal(const std::vector<char>& bytes, int64_t* oldLength,
                   std::vector<JournalRegion>* regions);
