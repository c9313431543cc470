#include "store/disk_space.h"

#include <gtest/gtest.h>

#include "module_builder.h"

TEST(QueryDiskSpace, FileSystemOfAPathOrZeros) {
  fixture::TempDir dir;
  fixture::writeFile(dir.file("m.QNB"), fixture::Bytes(100, 0));
  for (const std::string& path : {dir.path().string(), dir.file("m.QNB")}) {
    SCOPED_TRACE(path);
    uint64_t total = 0, allocated = 0, available = 0;
    QueryDiskSpace(path.c_str(), &total, &allocated, &available);
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, total);
    EXPECT_EQ(allocated, total - available);
  }
  uint64_t total = 1, allocated = 1, available = 1;
  QueryDiskSpace(dir.file("no/such/place").c_str(), &total, &allocated, &available);
  EXPECT_EQ(total + allocated + available, 0u);
}
