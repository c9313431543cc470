#include "store/disk_space.h"

#include "platform/pm.h"

void QueryDiskSpace(const char* path, uint64_t* total, uint64_t* allocated, uint64_t* available) {
  uint64_t all = 0;
  uint64_t avail = 0;
  DosError(FERR_DISABLEHARDERR);
  if (DosQueryFSSpace(path, &all, &avail) != NO_ERROR || avail > all) {
    all = 0;
    avail = 0;
  }
  DosError(FERR_ENABLEHARDERR);
  *total = all;
  *available = avail;
  *allocated = all - avail;
}
