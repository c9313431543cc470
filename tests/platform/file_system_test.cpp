#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>

#include "platform/pm_dos.h"
#include "tests/platform/sys_test_support.h"

namespace {

TEST(FileSystemTest, SpaceOfTheFileSystemHoldingAPath) {
  test::TempDir dir;
  test::writeFile(dir / "file", "x");
  uint64_t total = 0;
  uint64_t available = 0;
  ASSERT_EQ(DosQueryFSSpace((dir / "file").c_str(), &total, &available), NO_ERROR);
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);

  FSALLOCATE info{};
  ASSERT_EQ(DosQueryFSInfoPath(dir.path().c_str(), FSIL_ALLOC, &info), NO_ERROR);
  uint64_t unit = uint64_t{info.cSectorUnit} * info.cbSector;
  EXPECT_GT(unit, 0u);
  EXPECT_LE(uint64_t{info.cUnit} * unit, total);
  EXPECT_GT(uint64_t{info.cUnit} * unit + unit, total);
  EXPECT_LE(info.cUnitAvail, info.cUnit);
}

TEST(FileSystemTest, MissingPathGivesZerosAndAnError) {
  FSALLOCATE info{1, 2, 3, 4, 5};
  EXPECT_EQ(DosQueryFSInfoPath("/no/such/dir", FSIL_ALLOC, &info), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(info.cUnit, 0u);
  EXPECT_EQ(info.cbSector, 0u);
  EXPECT_EQ(DosQueryFSInfoPath("/", FSIL_ALLOC + 1, &info), ERROR_INVALID_PARAMETER);
  uint64_t total = 7;
  uint64_t available = 7;
  EXPECT_EQ(DosQueryFSSpace("", &total, &available), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(available, 0u);
}

TEST(MemoryTest, BlocksAreZeroedAndFreedOnce) {
  void* block = nullptr;
  ASSERT_EQ(DosAllocMem(&block, 0xFFFF, PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_TILE), NO_ERROR);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<unsigned char*>(block);
  for (ULONG i = 0; i < 0xFFFF; ++i) ASSERT_EQ(bytes[i], 0) << i;
  std::memset(block, 'x', 0xFFFF);
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
  int local = 0;
  EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosAllocMem(&block, 0, PAG_COMMIT), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocMem(nullptr, 16, PAG_COMMIT), ERROR_INVALID_PARAMETER);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(MemoryTest, FailureIsNotEnoughMemory) {
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  rlimit small = old;
  small.rlim_cur = 1ull << 30;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
  void* block = reinterpret_cast<void*>(1);
  APIRET rc = DosAllocMem(&block, 0xF0000000u, PAG_COMMIT | PAG_READ | PAG_WRITE);
  setrlimit(RLIMIT_AS, &old);
  EXPECT_EQ(rc, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(block, nullptr);
}
#endif

}  // namespace
