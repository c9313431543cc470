// Edit's Save of a full 30000-byte record, fsync included, on the real
// file system: with the module's history keeping the old record (the
// history at its bound for the record, so every save also drops its
// oldest version), and with the history keeping none (the store's change
// alone, as without history).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "store/history.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

constexpr unsigned kLen = 30000;
constexpr int kRecords = 50;

class SaveBench {
 public:
  explicit SaveBench(int keep) {
    char tmpl[] = "/tmp/quillet-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/bench.QNB";
    createModule(path_.c_str(), kLen);
    readModuleIndex(path_.c_str(), module_.get());
    setHistoryLimits(path_, HistoryLimits{keep, 32ll << 20});
    for (int k = 0; k < kRecords; ++k) {
      fill(k, 'a');
      appendRecord(*module_, k, static_cast<int16_t>(k), *rec_);
    }
    // The record at its bound: the saves to come each drop its oldest.
    for (int i = 0; i < 25; ++i) save();
  }
  ~SaveBench() { std::filesystem::remove_all(dir_); }

  // A full text, another one each time, so that the save changes it.
  void fill(int k, char c) {
    std::memset(rec_.get(), 0, sizeof(DATA));
    std::snprintf(rec_->noteName, sizeof rec_->noteName, "Record %d", k);
    std::memset(rec_->noteText, c, kLen - 1);
  }
  int save() {
    fill(7, static_cast<char>('a' + turn_++ % 26));
    return rewriteRecord(*module_, 7, *rec_);
  }

 private:
  std::string dir_, path_;
  std::unique_ptr<Module> module_ = std::make_unique<Module>();
  std::unique_ptr<DATA> rec_ = std::make_unique<DATA>();
  int turn_ = 0;
};

void BM_EditSave(benchmark::State& state) {
  SaveBench bench(state.range(0) ? HistoryLimits{}.keep : 0);
  for (auto _ : state) {
    if (!bench.save()) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_EditSave)->ArgNames({"history"})->Arg(0)->Arg(1)->UseRealTime()->MinTime(3.0);

}  // namespace
