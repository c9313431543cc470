// Index load and slot read/write: on the real file system (a temporary
// directory, so fsync costs what the disk makes it cost) and on the
// simulated disk (the store's own CPU work).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "store/record_changes.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

namespace {

// A temporary directory with one module of n records of length len.
class BenchModule {
 public:
  BenchModule(unsigned len, int n, bool simulated) : len_(len) {
    if (simulated) {
      sim_ = std::make_unique<SimIo>(DiskImage{}, std::set<std::string>{"/bench"});
      setStoreIo(sim_.get());
      path_ = "/bench/bench.QNB";
    } else {
      char tmpl[] = "/tmp/quillet-bench-XXXXXX";
      dir_ = mkdtemp(tmpl);
      path_ = dir_ + "/bench.QNB";
    }
    createModule(path_.c_str(), len);
    readModuleIndex(path_.c_str(), module_.get());
    for (int k = 0; k < n; ++k) {
      fill(k);
      appendRecord(*module_, k, static_cast<int16_t>(k), *rec_);
    }
  }
  ~BenchModule() {
    setStoreIo(nullptr);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  void fill(int k) {
    std::memset(rec_.get(), 0, sizeof(DATA));
    std::snprintf(rec_->noteName, sizeof rec_->noteName, "Record %d", k);
    std::memset(rec_->noteText, 'a' + k % 26, len_ / 2);
  }
  const char* path() const { return path_.c_str(); }
  unsigned len() const { return len_; }
  Module& module() { return *module_; }
  DATA& record() { return *rec_; }

 private:
  unsigned len_;
  std::unique_ptr<Module> module_ = std::make_unique<Module>();
  std::unique_ptr<DATA> rec_ = std::make_unique<DATA>();
  std::string dir_;
  std::string path_;
  std::unique_ptr<SimIo> sim_;
};

void BM_LoadIndex(benchmark::State& state) {
  BenchModule m(1000, static_cast<int>(state.range(0)), state.range(1) != 0);
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(readModuleIndex(m.path(), index.get(), &len));
  }
  state.SetBytesProcessed(state.iterations() * INDEXSIZE);
}
BENCHMARK(BM_LoadIndex)->ArgNames({"records", "sim"})->Args({0, 0})->Args({1000, 0})->Args({1000, 1});

void BM_SlotRead(benchmark::State& state) {
  BenchModule m(static_cast<unsigned>(state.range(0)), 50, state.range(1) != 0);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(multiRead(m.path(), m.len(), k, &m.record()));
    k = (k + 7) % 50;
  }
  state.SetBytesProcessed(state.iterations() * (state.range(0) + SLOTHEADER));
}
BENCHMARK(BM_SlotRead)->ArgNames({"len", "sim"})->Args({1000, 0})->Args({30000, 0})->Args({30000, 1});

// One journalled slot write: journal, its fsyncs, the slot, the module's fsync.
void BM_SlotWrite(benchmark::State& state) {
  BenchModule m(static_cast<unsigned>(state.range(0)), 50, state.range(1) != 0);
  int k = 0;
  m.fill(3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(multiWrite(m.module(), k, m.record()));
    k = (k + 7) % 50;
  }
  state.SetBytesProcessed(state.iterations() * (state.range(0) + SLOTHEADER));
}
BENCHMARK(BM_SlotWrite)->ArgNames({"len", "sim"})->Args({1000, 0})->Args({30000, 0})->Args({30000, 1});

// The Edit command's change: slot and index in one journalled change.
void BM_RewriteRecord(benchmark::State& state) {
  BenchModule m(30000, 50, state.range(0) != 0);
  int k = 0;
  for (auto _ : state) {
    m.fill(k);
    benchmark::DoNotOptimize(rewriteRecord(m.module(), k, m.record()));
    k = (k + 7) % 50;
  }
}
BENCHMARK(BM_RewriteRecord)->ArgNames({"sim"})->Arg(0)->Arg(1);

}  // namespace

namespace {

// A rewrite in a full module (1000 records of 30000 bytes, 30 MB): the
// journal's identity reads and hashes every byte the change leaves alone.
void BM_RewriteInFullModule(benchmark::State& state) {
  constexpr unsigned len = 30000;
  char tmpl[] = "/tmp/quillet-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = dir + "/full.QNB";
  {
    std::vector<char> bytes(static_cast<std::size_t>(slotOffset(len, MAXRECS)), 'x');
    auto* index = reinterpret_cast<DAT*>(bytes.data());
    for (int k = 0; k < MAXRECS; ++k) {
      std::memset(&index[k], 0, sizeof(DAT));
      index[k].posIndex = static_cast<int16_t>(k);
      std::snprintf(index[k].recName, NAMELEN, "Record %d", k);
      Samp head{};
      std::memcpy(head.noteName, index[k].recName, NAMELEN);
      std::memcpy(bytes.data() + slotOffset(len, k), &head, sizeof head);
      bytes[static_cast<std::size_t>(slotOffset(len, k) + SLOTHEADER + len - 1)] = '\0';
    }
    index[0].alIndex = static_cast<int16_t>(len);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  auto module = std::make_unique<Module>();
  readModuleIndex(path.c_str(), module.get());
  auto rec = std::make_unique<DATA>();
  int k = 0;
  for (auto _ : state) {
    std::memset(rec.get(), 0, sizeof(DATA));
    std::snprintf(rec->noteName, NAMELEN, "Record %d", k);
    std::memset(rec->noteText, 'a' + k % 26, len / 2);
    benchmark::DoNotOptimize(rewriteRecord(*module, k, *rec));
    k = (k + 37) % MAXRECS;
  }
  state.SetBytesProcessed(state.iterations() * slotOffset(len, MAXRECS));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RewriteInFullModule)->Unit(benchmark::kMillisecond);

}  // namespace
