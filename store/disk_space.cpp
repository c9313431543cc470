#include "store/disk_space.h"

#include "store/store_io.h"

void QueryDiskSpace(const char* path, uint64_t* total, uint64_t* allocated, uint64_t* available) {
  // A query of the file system shows no hard-error pop-up here: there is
  // nothing to switch off around it.
  uint64_t all = 0;
  uint64_t avail = 0;
  if (!path || storeIo().space(path, &all, &avail) != 0 || avail > all) {
    all = 0;
    avail = 0;
  }
  *total = all;
  *available = avail;
  *allocated = all - avail;
}
