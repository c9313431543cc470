#include "services/print_export.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/shell_globals.h"
#include "services/text_transfer.h"
#include "services/workers.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

namespace {

constexpr const char* kErrorTitle = "Error ...";

// A print on its way: its jobs, handed to a worker so that no window waits
// for the printer.
struct PrintRun {
  HWND owner = 0;                 // the window that printed, for the messages
  std::vector<std::string> jobs;  // in order; the first that fails ends the run
  bool beepWhenUnopened = false;  // a 3600 Hz beep before "could NOT be opened"
  bool tune = false;              // the completion tune after the last job
  TID previous = 0;               // the print before, which goes out first
};

// The last print started (by any window thread); a print waits for the one
// before it, so that jobs reach the printer in the order they were asked
// for.
std::mutex lastPrintLock;
TID lastPrint = 0;

void printError(HWND owner, const char* text) {
  WinMessageBox(HWND_DESKTOP, owner, text, kErrorTitle, 0, MB_OK | MB_ICONEXCLAMATION);
}

void cannotOpenPrinter(HWND owner) {
  printError(owner, "The printer could NOT be opened! Nothing was printed.");
}

// `problem` is what the printer said, when it said more than no.
void notPrinted(HWND owner, pm::PrinterFailure why, const std::string& problem) {
  if (!problem.empty()) {
    printError(owner, problem.c_str());
    return;
  }
  if (why != pm::PrinterFailure::TimedOut) {
    printError(owner, "The record could NOT be printed! The printer did not take it.");
    return;
  }
  ULONG seconds = pm::printerTimeout();
  std::string text = "The record could NOT be printed! The printer did not take it within " +
                     std::to_string(seconds) + (seconds == 1 ? " second." : " seconds.");
  printError(owner, text.c_str());
}

// Hands one job to the printer; tells the user when it did not take it.
bool deliver(const PrintRun& run, const std::string& job) {
  pm::PrinterStream* printer = pm::openPrinter();
  if (!printer) {
    if (run.beepWhenUnopened) DosBeep(3600, 100);
    cannotOpenPrinter(run.owner);
    return false;
  }
  pm::PrinterFailure why = pm::PrinterFailure::None;
  std::string problem;
  bool sent = pm::printerWrite(printer, job.data(), job.size());
  if (!pm::closePrinter(printer, &why, &problem)) sent = false;
  if (!sent) notPrinted(run.owner, why, problem);
  return sent;
}

void printWorker(void* arg) {
  std::unique_ptr<PrintRun> run(static_cast<PrintRun*>(arg));
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(hmq, TRUE);
  if (run->previous) DosWaitThread(&run->previous, DCWW_WAIT);
  bool printed = true;
  for (const std::string& job : run->jobs) {
    if (!(printed = deliver(*run, job))) break;
  }
  if (printed && run->tune) playPrintTune();
  run.reset();
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

// Starts the worker of a print; 1 when it runs, 0 (the user told) when it
// could not start.
int startPrint(std::unique_ptr<PrintRun> run) {
  std::lock_guard lock(lastPrintLock);
  run->previous = lastPrint;
  PrintRun* handed = run.release();
  TID worker = pm::beginThread(printWorker, 16384, handed);
  if (!worker) {
    printError(handed->owner, "The record could NOT be printed!");
    delete handed;
    return 0;
  }
  lastPrint = worker;
  workerStarted(worker);
  return 1;
}

// The header of a printed record (the name in UTF-8).
std::string recordHeader(std::string_view name) {
  std::string job = "\rRecord Name : ";
  job += name;
  job += "\r\n\n\r";
  return job;
}

// A text stream's view of the bytes: every LF becomes CR LF.
std::string textMode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

bool printerReady(HWND owner) {
  return WinMessageBox(HWND_DESKTOP, owner, "Press Yes to continue or No to abort print request.",
                       "Is Your Printer Ready?", 0, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == MBID_YES;
}

void playPrintTune() {
  DosBeep(300, 50);
  DosBeep(1000, 70);
  DosBeep(1500, 90);
  DosBeep(2200, 130);
}

int printIt(HWND hwndDlg, ULONG ulID, int flag, PrintTune tune) {
  return printIt(hwndDlg, ulID, flag, moduleEncoding(currentModule().datFile.c_str()), tune);
}

int printIt(HWND hwndDlg, ULONG ulID, int flag, pm::TextEncoding encoding, PrintTune tune) {
  if (flag && !printerReady(hwndDlg)) return 0;
  auto run = std::make_unique<PrintRun>();
  run->owner = hwndDlg;
  run->tune = flag || tune == PrintTune::Always;
  std::unique_ptr<char[]> text;
  ULONG n = MLEGetT(hwndDlg, ulID, 0, -1, &text);
  std::string job;
  if (n) {
    job = recordHeader(pm::toUtf8(fixedView(dataRecs.noteName), encoding));
    job += pm::toUtf8(std::string_view(text.get(), n), encoding);
    job += "\n\f";
  }
  run->jobs.push_back(std::move(job));
  return startPrint(std::move(run));
}

std::string storedRecordJob() {
  pm::TextEncoding encoding = moduleEncoding(currentModule().datFile.c_str());
  std::string job = recordHeader(pm::toUtf8(fixedView(dataRecs.noteName), encoding));
  job += pm::toUtf8(fixedView(dataRecs.noteText), encoding);
  job += "\n\f";
  return textMode(job);
}

int printRec(HWND hwndOwner, int flag) {
  if (flag && !printerReady(hwndOwner)) return 0;
  return printRecords(hwndOwner, {storedRecordJob()}, flag ? PrintTune::Always : PrintTune::WhenConfirmed);
}

int printRecords(HWND owner, std::vector<std::string> jobs, PrintTune tune) {
  auto run = std::make_unique<PrintRun>();
  run->owner = owner;
  run->jobs = std::move(jobs);
  run->beepWhenUnopened = true;
  run->tune = tune == PrintTune::Always;
  return startPrint(std::move(run));
}

int strErrMsg(HWND hwndOwner, const char* text) {
  if (text && std::strlen(text) > 2) return 1;
  WinMessageBox(HWND_DESKTOP, hwndOwner, "Search string must be at least 3 characters long ...", "Attention!",
                0, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}
