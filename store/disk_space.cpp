#include "store/disk_space.h"

#include "platform/pm.h"
#include "store/store_io.h"

void QueryDiskSpace(const char* path, uint64_t* total, uint64_t* allocated, uint64_t* available) {
  uint64_t all = 0;
  uint64_t avail = 0;
  DosError(FERR_DISABLEHARDERR);
  if (!path || storeIo().space(path, &all, &avail) != 0 || avail > all) {
    all = 0;
    avail = 0;
  }
  DosError(FERR_ENABLEHARDERR);
  *total = all;
  *available = avail;
  *allocated = all - avail;
}
