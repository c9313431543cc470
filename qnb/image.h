// A module file's bytes as they lie on disk, read under the store's shared
// lock and without rolling anything back, with the journal that may lie
// beside it: what check examines and repair salvages. Never changes a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/journal.h"
#include "store/module_format.h"

namespace qnbcli {

// The longest module: a full index and 1000 slots of 30000 bytes.
inline constexpr int64_t MAXMODULESIZE = INDEXSIZE + MAXRECS * (int64_t{MAXTEXT} + SLOTHEADER);

enum class JournalState {
  None,       // no journal beside the module
  Torn,       // one that fails its checks: the next open removes it
  Sound,      // an interrupted change: the next open rolls it back
  Unmatched,  // one of another copy of the module (or of an older format):
              // the next open sets it aside and applies nothing
};

struct ModuleImage {
  std::vector<char> bytes;  // the file, at most MAXMODULESIZE bytes of it
  int64_t fileSize = 0;     // its whole length
  JournalState journal = JournalState::None;
  int64_t journalOldLength = 0;               // a sound journal's length to give back
  std::vector<JournalRegion> journalRegions;  // and its old bytes
  CompanionJournal journalCompanion;          // and its part for the history
  // The history beside the module (store/history.h), read under the same
  // lock: whether there is one, and its bytes.
  bool history = false;
  std::vector<char> historyBytes;
};

enum class ImageRead { Read, Missing, NotRegular, Unreadable };

// Reads the module at `path` and its journal; *error says why it could not.
ImageRead readModuleImage(const std::string& path, ModuleImage* out, std::string* error);

// The bytes as the program will see them: a sound journal rolled back (in
// memory only), in the history too when the journal holds its part and the
// history is still the one it was written for. The image itself is kept as
// it is.
ModuleImage rolledBack(const ModuleImage& image);

// Reads the history file at `path` whole (at most as much as any history
// may hold); false when there is none. A file that cannot be read gives
// no bytes.
bool readHistoryFile(const std::string& path, std::vector<char>* out);

// A file that holds a history rather than a module: the module it lies
// beside, when `path` is named so and the module is there; else empty.
std::string moduleOfHistory(const std::string& path);

}  // namespace qnbcli
