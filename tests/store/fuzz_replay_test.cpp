// Replays the inputs kept from fuzzing (tests/fixtures/fuzz/<target>/) through
// the same checks the fuzz targets make.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/store_fuzz_checks.h"
#include "module_builder.h"

namespace {

using Check = const char* (*)(const uint8_t*, std::size_t);

void replay(const char* target, Check check) {
  std::filesystem::path dir = std::filesystem::path(QUILLET_SOURCE_DIR) / "tests/fixtures/fuzz" / target;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    fixture::Bytes input = fixture::readFile(entry.path());
    const char* broken = check(input.data(), input.size());
    EXPECT_EQ(broken, nullptr) << broken;
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(FuzzReplay, ModuleReader) { replay("module", fuzzcheck::checkModuleInput); }
TEST(FuzzReplay, ListFile) { replay("list", fuzzcheck::checkListInput); }
TEST(FuzzReplay, HistoryReader) { replay("history", fuzzcheck::checkHistoryInput); }

}  // namespace
