// The resize of a full module: 1000 records in slots of 30000 bytes (a
// file of 30 MB) to 4000 bytes, on the real file system of a temporary
// directory, the copy's fsync and the swap included. Between the timed
// runs the module is given back its 30000-byte slots (not timed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "store/record_store.h"
#include "store/resize.h"
#include "store/store_io.h"

namespace {

// A module of 1000 records of 30000 bytes, each text 3000 characters.
std::string writeFullModule(const std::string& dir) {
  std::string path = dir + "/full.QNB";
  auto index = std::make_unique<DAT[]>(MAXRECS);
  std::memset(index.get(), 0, INDEXSIZE);
  index[0].alIndex = MAXTEXT;
  std::vector<char> slot(SLOTHEADER + MAXTEXT, 0);
  FileHandle f(storeIo().open(path, OpenMode::Replace));
  for (int k = 0; k < MAXRECS; ++k) {
    index[k].posIndex = static_cast<int16_t>(k);
    std::snprintf(index[k].recName, NAMELEN, "Record %d", k);
    std::memset(slot.data(), 0, slot.size());
    std::memcpy(slot.data() + 2, index[k].recName, NAMELEN);
    std::memset(slot.data() + SLOTHEADER, 'a' + k % 26, 3000);
    writeFully(f.get(), slot.data(), slot.size(), slotOffset(MAXTEXT, k));
  }
  writeFully(f.get(), index.get(), INDEXSIZE, 0);
  return path;
}

void BM_ResizeFullModule(benchmark::State& state) {
  char tmpl[] = "/tmp/quillet-bench-resize-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = writeFullModule(dir);
  for (auto _ : state) {
    if (resizeModule(path.c_str(), 4000) != ResizeResult::Done) state.SkipWithError("resize failed");
    state.PauseTiming();
    if (resizeModule(path.c_str(), MAXTEXT) != ResizeResult::Done) state.SkipWithError("resize back failed");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * slotOffset(MAXTEXT, MAXRECS));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResizeFullModule)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
