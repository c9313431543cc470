// File-system space of the file system holding a path (statvfs).
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>

#include "platform/pm_dos.h"

namespace {

APIRET errorFromErrno(int error) {
  switch (error) {
    case EACCES:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

APIRET queryFileSystem(PCSZ path, struct statvfs* fs) {
  if (path == nullptr || *path == '\0') return ERROR_PATH_NOT_FOUND;
  if (statvfs(path, fs) != 0) return errorFromErrno(errno);
  return NO_ERROR;
}

}  // namespace

APIRET DosQueryFSInfoPath(PCSZ path, ULONG level, FSALLOCATE* info) {
  if (info == nullptr || level != FSIL_ALLOC) return ERROR_INVALID_PARAMETER;
  *info = FSALLOCATE{};
  struct statvfs fs {};
  if (APIRET rc = queryFileSystem(path, &fs); rc != NO_ERROR) return rc;

  // Units of 512-byte sectors where the block size allows, and units large
  // enough that the counts of a big file system still fit 32 bits.
  uint64_t unitBytes = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  uint64_t sectorBytes = unitBytes % 512 == 0 && unitBytes >= 512 ? 512 : unitBytes;
  if (sectorBytes == 0 || sectorBytes > 0xFFFF) return ERROR_INVALID_PARAMETER;
  uint64_t units = fs.f_blocks;
  uint64_t available = fs.f_bavail;
  uint64_t sectorsPerUnit = unitBytes / sectorBytes;
  while (units > UINT32_MAX && sectorsPerUnit <= UINT32_MAX / 2) {
    units /= 2;
    available /= 2;
    sectorsPerUnit *= 2;
  }
  info->idFileSystem = static_cast<ULONG>(fs.f_fsid);
  info->cSectorUnit = static_cast<ULONG>(sectorsPerUnit);
  info->cUnit = static_cast<ULONG>(units > UINT32_MAX ? UINT32_MAX : units);
  info->cUnitAvail = static_cast<ULONG>(available > UINT32_MAX ? UINT32_MAX : available);
  info->cbSector = static_cast<USHORT>(sectorBytes);
  return NO_ERROR;
}

APIRET DosQueryFSSpace(PCSZ path, uint64_t* total, uint64_t* available) {
  if (total == nullptr || available == nullptr) return ERROR_INVALID_PARAMETER;
  *total = 0;
  *available = 0;
  struct statvfs fs {};
  if (APIRET rc = queryFileSystem(path, &fs); rc != NO_ERROR) return rc;
  uint64_t unitBytes = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  *total = static_cast<uint64_t>(fs.f_blocks) * unitBytes;
  *available = static_cast<uint64_t>(fs.f_bavail) * unitBytes;
  return NO_ERROR;
}
