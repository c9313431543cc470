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
// ignored and removed. A sound journal also names its module: the checksum
// of every byte of the old module that the change leaves alone (its
// identity), and the shortest and longest the module is while the change
// is under way. It is rolled back only onto a module that still holds
// those bytes and has a length in that range; rolling back twice, or a
// change that had not started, does no harm. (A change that leaves no old
// byte alone, the first record of an empty module, is told by the length
// alone.) A sound journal of another module (a copy put back from a backup,
// say), one of an older format, or anything under the journal's name that
// is not a regular file is never applied: it is set aside as
// "<module>-journal.unmatched" (or "...unmatched-2" and so on) and the
// store reports it (takeSetAsideJournals).
//
// A change may also change a second file beside the module, its companion
// (the module's history, history.h), in the same atomic step: the journal
// then holds the companion's old bytes and length too, both files are
// changed and fsynced before the journal goes, and a rollback puts both
// back. The companion is rolled back only when it still holds the bytes
// its part of the journal names (its identity covers a prefix of it given
// by the change); one that does not is left as it is, and the module is
// rolled back alone. The companion is changed only under the module's
// exclusive lock.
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

// The companion's part of a change: the file named by the module's path and
// `suffix` (which must exist), its writes in order, then its new length (-1
// to keep the one the writes give it). Its identity covers its first
// identityLength bytes outside the writes.
struct CompanionChange {
  std::string suffix;  // empty: the change has no companion
  std::vector<ModuleWrite> writes;
  // Writes into bytes that nothing in the companion refers to before the
  // change (space freed earlier): their old bytes are not journalled, and a
  // rollback leaves them as the change wrote them. Made after `writes`.
  std::vector<ModuleWrite> freeWrites;
  int64_t newLength = -1;
  int64_t identityLength = 0;
};

// One change of a module: the writes in order, then the new length (-1 when
// the module keeps the length the writes give it), and the companion's part.
struct ModuleChange {
  std::vector<ModuleWrite> writes;
  int64_t newLength = -1;
  CompanionChange companion;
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
// no journal, a torn one that was removed, one that was rolled back and
// removed, or one of another module that was set aside. 0 when a journal is
// there and could not be dealt with.
int rollBackJournal(int fd, const std::string& module);

// The journals set aside since the last call, by the names they have now;
// for the windows (and the command-line tool) to tell the user.
std::vector<std::string> takeSetAsideJournals();

// The journal's contents, for tests and fuzzing.
struct JournalRegion {
  int64_t offset;
  std::vector<char> bytes;
};
// The companion's part of a journal.
struct CompanionJournal {
  std::string suffix;  // the companion is the module's path + suffix; empty: none
  int64_t oldLength = 0;
  int64_t minLength = 0;
  int64_t maxLength = 0;
  int64_t identityLength = 0;  // the identity covers the bytes before this
  uint64_t identity = 0;       // outside the regions
  std::vector<JournalRegion> regions;
};
struct JournalContents {
  int64_t oldLength = 0;
  uint64_t identity = 0;  // checksum of the old module's bytes outside the regions
  std::vector<JournalRegion> regions;
  int64_t minLength = 0;       // the module's length while the change is under way:
  int64_t maxLength = 0;       // at least minLength, at most maxLength
  CompanionJournal companion;  // of a change with a companion
};

// The identity of a module of oldLength bytes (given whole in `module`)
// whose bytes at `regions` a change is about to touch.
uint64_t moduleIdentity(const std::vector<char>& module, int64_t oldLength,
                        const std::vector<JournalRegion>& regions);
// True when a sound journal belongs to the module whose bytes are `module`
// (its length in range, its identity the same): the one it is rolled back
// onto.
bool journalMatches(const JournalContents& journal, const std::vector<char>& module);
// The same for the companion's part and the companion's bytes.
bool companionMatches(const CompanionJournal& part, const std::vector<char>& companion);

std::vector<char> encodeJournal(const JournalContents& contents);
// Sets the length and checksum of journal bytes (at least 60) to fit them,
// so a test or fuzzer can reach the checks behind them; with `module`, the
// identity too, when the regions can be read.
void sealJournal(std::vector<char>& bytes, const std::vector<char>* module = nullptr);

enum class JournalState {
  Sound,    // complete, of this format
  Torn,     // incomplete or damaged: written before the module was touched
  Foreign,  // a complete journal of another format
};
JournalState decodeJournal(const std::vector<char>& bytes, JournalContents* out);
