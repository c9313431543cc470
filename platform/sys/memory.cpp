// DosAllocMem and DosFreeMem: committed, zeroed blocks from the heap.
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "platform/pm_dos.h"
#include "platform/win/tree_lock.h"

namespace {

// The blocks handed out, so that freeing anything else fails cleanly.
struct Blocks {
  std::mutex mutex;
  std::unordered_set<void*> live;
};

Blocks& blocks() {
  static Blocks* const state = new Blocks();
  return *state;
}

}  // namespace

// Every block is committed and zeroed whatever the flags; the access
// flags are not enforced.
APIRET DosAllocMem(PPVOID block, ULONG cb, ULONG) {
  if (block == nullptr || cb == 0) return ERROR_INVALID_PARAMETER;
  *block = nullptr;
  void* memory = std::calloc(1, cb);
  if (memory == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  Blocks& state = blocks();
  try {
    std::lock_guard lock(state.mutex);
    state.live.insert(memory);
  } catch (const std::bad_alloc&) {
    std::free(memory);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  *block = memory;
  return NO_ERROR;
}

APIRET DosFreeMem(PVOID block) {
  Blocks& state = blocks();
  {
    std::lock_guard lock(state.mutex);
    if (state.live.erase(block) == 0) {
      pm::detail::debugLog("DosFreeMem: %p is not a block of DosAllocMem", block);
      return ERROR_INVALID_ADDRESS;
    }
  }
  std::free(block);
  return NO_ERROR;
}
