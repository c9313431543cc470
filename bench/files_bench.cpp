// Files in and out on the real file system (a temporary directory, so
// every fsync costs what the disk makes it cost): a text file of 10 MB
// imported as new records of 30000 bytes through the main window's
// import, and the "Save ALL" export of a module of 1000 records of 30000
// bytes, each from the start to the file on disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "modules/file_locator.h"
#include "records/file_import.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/module_export.h"
#include "services/module_load.h"
#include "services/save_all_dialog.h"
#include "services/shell_globals.h"
#include "services/workers.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

std::string lines(size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line)
    text += "A line of the imported letter, number " + std::to_string(line) + ".\r\n";
  text.resize(size);
  return text;
}

// A main window with its list, in a temporary directory on disk.
class Program {
 public:
  Program() {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    registerResources();
    FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
    hwndMainDlg = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 450, 600, 0, HWND_TOP, 256,
                                  &fcd, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    char tmpl[] = "/tmp/quillet-files-bench-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    fileP() = 0;
  }
  ~Program() {
    WinDestroyWindow(hwndMainDlg);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    std::filesystem::remove_all(dir_);
  }

  // An empty module of 30000-byte records, loaded.
  void emptyModule() {
    std::string path = dir_ + "/NOTES.QNB";
    createModule(path.c_str(), MAXTEXT);
    initLoad_index(list_, path.c_str(), currentModule());
  }

  // A module of 1000 records whose texts fill their slots, loaded.
  void fullModule() {
    emptyModule();
    auto recs = std::make_unique<DATA[]>(MAXRECS);
    std::string text = lines(MAXTEXT - 1);
    for (int k = 0; k < MAXRECS; ++k) {
      std::memset(&recs[k], 0, sizeof(DATA));
      copyString(recs[k].noteName, "Record " + std::to_string(k));
      std::memcpy(recs[k].noteText, text.data(), text.size());
    }
    appendRecords(currentModule(), 0, recs.get(), MAXRECS);
    initLoad_index(list_, currentModule().datFile.c_str(), currentModule());
  }

  const std::string& dir() const { return dir_; }

 private:
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND list_ = 0;
  std::string dir_;
};

void BM_ImportTenMegabytes(benchmark::State& state) {
  Program program;
  std::string file = program.dir() + "/letter.txt";
  std::ofstream(file, std::ios::binary) << lines(10 * 1000 * 1000);
  for (auto _ : state) {
    state.PauseTiming();
    program.emptyModule();
    copyString(fullFileName, file);
    state.ResumeTiming();
    benchmark::DoNotOptimize(importFile(2));
  }
  state.SetBytesProcessed(state.iterations() * 10 * 1000 * 1000);
}
BENCHMARK(BM_ImportTenMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ExportThousandFullRecords(benchmark::State& state) {
  Program program;
  program.fullModule();
  copyString(cwdFound, program.dir() + "/FOUND.DOC");
  for (auto _ : state) {
    startSaveAll(hwndMainDlg);
    waitForWorkers();
  }
  state.SetBytesProcessed(state.iterations() * MAXRECS * (MAXTEXT - 1));
}
BENCHMARK(BM_ExportThousandFullRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
