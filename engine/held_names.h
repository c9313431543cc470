// The record names of every module of the list, held in memory so that a
// search of names answers at every key without reading a file.
//
// Each module's index is read through the store, as the main list reads
// it, and read again only when the file is no longer the one read: its
// identity (device, inode, size, modification and change times) differs,
// or its modification time stood so close to the moment it was read that
// a change made just after could carry the same one. refresh() asks each
// file for its identity, which costs one stat() per module.
//
// A module's names are kept in the main list's order (bytes compared with
// A to Z as a to z), one after another with a NUL after each, so that a
// needle looks through all of them in one pass and its hits come out
// sorted. The held bytes are the names as the index stores them (up to 39
// bytes each); some 25 bytes a record, 1.2 MB for 50 full modules.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/needle.h"
#include "store/record_store.h"

// What a file is, as far as telling a change goes.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  int64_t modified = 0;  // nanoseconds since the epoch
  int64_t changed = 0;   // the inode's change time, the same way
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`; size -1 when it cannot be asked.
FileIdentity fileIdentity(const std::string& path);

// Whether name a comes before name b in the main list's order: byte by
// byte with A to Z as a to z, a name before the longer ones it begins.
bool sortsBefore(std::string_view a, std::string_view b);

// One name that holds the needle.
struct NameHit {
  int module;             // its module, an index into modules()
  int slot;               // its slot and index entry
  std::string_view name;  // as the index holds it; valid until the next refresh
};

class HeldNames {
 public:
  // Brings the held names in line with `modules` (paths, in list order):
  // a module held before whose file is unchanged stays, every other one is
  // read. Returns how many were read. A module that cannot be read holds
  // no names (state() says why) and is tried again at the next refresh.
  int refresh(const std::vector<std::string>& modules);

  const std::vector<std::string>& modules() const { return paths_; }
  // How module i was last read.
  IndexRead state(int i) const { return held_[static_cast<size_t>(i)].state; }
  // Its number of names.
  int count(int i) const { return static_cast<int>(held_[static_cast<size_t>(i)].slots.size()); }
  // The name held for slot `slot` of module i; empty when it holds none.
  std::string_view nameAt(int i, int slot) const;

  // The names that hold a needle, module by module in list order and in
  // each module sorted; `needleOf(i)` gives module i's needle, or null to
  // pass the module by.
  std::vector<NameHit> find(const std::function<const SearchNeedle*(int module)>& needleOf) const;

  // The bytes of memory the names take.
  size_t bytes() const;

 private:
  struct Module {
    std::string path;
    FileIdentity identity;  // as it was before the index was read
    bool settled = false;   // its time was older than the read: a later change shows
    IndexRead state = IndexRead::Missing;
    std::string names;             // the names in list order, each ended by a NUL
    std::vector<uint32_t> starts;  // where each name starts in `names`
    std::vector<int16_t> slots;    // each name's slot
    std::vector<int16_t> bySlot;   // the position in `starts` of each slot's name, -1 none
  };
  static void read(Module& m);
  static bool unchanged(const Module& m);

  std::vector<std::string> paths_;
  std::vector<Module> held_;
};
