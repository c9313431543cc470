// Opening module files for the store's own operations (not for windows).
#pragma once

#include <string>
#include <vector>

#include "store/module_format.h"
#include "store/record_store.h"
#include "store/store_io.h"

enum class ModuleUse {
  Read,    // shared lock; the module is rolled back first when it has a journal
  Change,  // open for writing, exclusive lock, rolled back first
};

// The module open for `use`, or an invalid handle when it cannot be opened
// (or has a journal that cannot be rolled back).
FileHandle openModule(const std::string& path, ModuleUse use);

// 1 when the module open as fd has record length len, or is too short to
// say (a new module); 0 otherwise.
int lengthMatches(int fd, unsigned len);

// Opens m's file for a change: exclusive lock held, an interrupted change
// rolled back, its record length len checked (unless 0) and its index
// checked against the one m read. An invalid handle when refused; m.refusal
// then says why.
FileHandle openForChange(Module& m, unsigned len);
// What a change wrote: only slots, or m.recIndex as the new index too.
enum class Written { Slots, Index };
// Notes a change made: m.refusal None, and when m.recIndex was written, it
// is the index the next change checks the file against.
void changeMade(Module& m, Written written);
// Notes a refused change in m.refusal; 0.
int changeRefused(Module& m, ChangeRefusal why);

// True for a record length the buffers hold and a slot number of an index.
bool validSlot(unsigned len, int k);

// Reads the index of the module open as fd into out (out->datFile already
// set), as readModuleIndex does.
IndexRead readIndexFrom(int fd, Module* out);

// Reads slot k into `out` as multiRead does; 1 when it was all there.
int readSlot(int fd, unsigned len, int k, DATA* out);

// The bytes of slot k holding `rec`: its header, then len bytes of text.
std::vector<char> slotBytes(const DATA& rec, unsigned len);
