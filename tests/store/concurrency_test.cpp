// A thread that reads a module while another changes it sees each change
// whole: the module's lock keeps readers out while a change and its
// journal are under way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "module_builder.h"
#include "store/record_changes.h"
#include "store/record_store.h"

using namespace fixture;

TEST(Concurrency, ReaderNeverSeesHalfAChange) {
  TempDir dir;
  std::string path = dir.file("shared.QNB");
  constexpr unsigned L = 1000;
  writeFile(path, buildModule(L, {{"Alpha", "a"}, {"Name 0", "text 0"}}));

  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    auto index = std::make_unique<DAT[]>(MAXRECS);
    while (!done.load()) {
      unsigned len = 0;
      ASSERT_EQ(readModuleIndex(path.c_str(), index.get(), &len), IndexRead::Loaded);
      // Every change renames entry 1 and grows the module by one record.
      int n = countRecords(index.get());
      std::string name = index[1].recName;
      ASSERT_EQ(name, "Name " + std::to_string(n - 2));
      ++reads;
    }
  });

  auto m = readModule(path);
  ASSERT_EQ(m->FIXEDLEN, L);
  for (int i = 1; i <= 60; ++i) {
    // Renaming entry 1 and appending make two changes; the reader must see
    // them as the file holds them after each, never half of one.
    auto rec = recordOf("Extra " + std::to_string(i), "");
    std::snprintf(m->recIndex[1].recName, NAMELEN, "Name %d", i);
    ASSERT_EQ(appendRecord(*m, i + 1, static_cast<int16_t>(i + 1), *rec), 1);
  }
  done = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
}
