// The record windows headless: opening the View window on a record of
// 29999 bytes, and saving an edited record of that size with "Save now"
// (the editor's text out, the journalled write, the list reloaded). The
// module lives on the simulated disk, so fsync costs nothing here; the
// store's own benchmarks measure it on a real disk.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "records/edit_record.h"
#include "records/view_record.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

namespace {

MRESULT mainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 470) {
    initLoad_index(WinWindowFromID(hwnd, 1000), currentModule().datFile.c_str(), currentModule());
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A main window and a module of ten full records on the simulated disk.
class Program {
 public:
  Program() : sim_(DiskImage{}, {"/bench"}) {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    registerResources();
    scrWid = 1024;
    scrLen = 768;
    defaultPgmData(pgmData, scrWid, scrLen);
    defaultPValue(pValue);
    WinRegisterClass(hab_, "BenchMain", mainProc, 0, 0);
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 256};
    hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 460, 640, 0, HWND_TOP, 256,
                                &fcd, nullptr);
    hwndMainDlg = WinCreateWindow(hwndFrame, "BenchMain", "", WS_VISIBLE, 0, 0, 450, 600, hwndFrame, HWND_TOP,
                                  FID_CLIENT, nullptr, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    setStoreIo(&sim_);
    Module& current = currentModule();
    createModule("/bench/BENCH.QNB", MAXTEXT);
    readModuleIndex("/bench/BENCH.QNB", &current);
    std::string text;
    for (int line = 0; text.size() < MAXTEXT - 1; ++line)
      text += "A line of the record, number " + std::to_string(line) + ".\r\n";
    text.resize(MAXTEXT - 1);
    for (int k = 0; k < 10; ++k) {
      std::memset(&dataRecs, 0, sizeof dataRecs);
      copyString(dataRecs.noteName, "Record " + std::to_string(k));
      std::memcpy(dataRecs.noteText, text.data(), text.size());
      appendRecord(current, k, static_cast<int16_t>(k), dataRecs);
    }
    initLoad_index(list_, currentModule().datFile.c_str(), currentModule());
  }
  ~Program() {
    WinDestroyWindow(hwndFrame);
    setStoreIo(nullptr);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

  // The record of slot k in dataRecs, as the main window reads it.
  void read(int k) {
    const Module& current = currentModule();
    zeroDataRecs(dataRecs.noteText, current.FIXEDLEN);
    nCho = k;
    multiRead(current.datFile.c_str(), current.FIXEDLEN, k, &dataRecs);
  }

 private:
  SimIo sim_;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND list_ = 0;
};

void pump() {
  QMSG qmsg;
  while (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(0, &qmsg);
}

void BM_OpenViewOnAFullRecord(benchmark::State& state) {
  Program program;
  int k = 0;
  for (auto _ : state) {
    program.read(k);
    HWND view = WinLoadDlg(HWND_DESKTOP, hwndMainDlg, viewRecProc, 0, 440, nullptr);
    pump();
    benchmark::DoNotOptimize(view);
    state.PauseTiming();
    WinDestroyWindow(view);
    pump();
    state.ResumeTiming();
    k = (k + 1) % 10;
  }
}
BENCHMARK(BM_OpenViewOnAFullRecord)->Unit(benchmark::kMillisecond);

void BM_SaveAnEditedFullRecord(benchmark::State& state) {
  Program program;
  program.read(3);
  HWND edit = WinLoadDlg(HWND_DESKTOP, hwndMainDlg, editRecProc, 0, 3, nullptr);
  pump();
  HWND editor = WinWindowFromID(edit, 502);
  char letter[2] = "a";
  for (auto _ : state) {
    state.PauseTiming();
    // One character changed, the length kept.
    WinSendMsg(editor, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(1));
    letter[0] = letter[0] == 'a' ? 'b' : 'a';
    WinSendMsg(editor, MLM_INSERT, MPFROMP(letter), nullptr);
    pump();
    state.ResumeTiming();
    WinSendMsg(edit, WM_COMMAND, MPFROMSHORT(515), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    pump();
  }
  WinDestroyWindow(edit);
}
BENCHMARK(BM_SaveAnEditedFullRecord)->Unit(benchmark::kMillisecond);

}  // namespace
