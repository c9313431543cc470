#include "services/print_export.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/shell_globals.h"
#include "services/text_transfer.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

namespace {

constexpr const char* kErrorTitle = "Error ...";

void printError(HWND owner, const char* text) {
  WinMessageBox(HWND_DESKTOP, owner, text, kErrorTitle, 0, MB_OK | MB_ICONEXCLAMATION);
}

void cannotOpenPrinter(HWND owner) {
  printError(owner, "The printer could NOT be opened! Nothing was printed.");
}

// Hands the job to the printer; tells the user when it did not take it.
bool deliver(HWND owner, pm::PrinterStream* printer, const std::string& job) {
  bool sent = pm::printerWrite(printer, job.data(), job.size());
  if (!pm::closePrinter(printer)) sent = false;
  if (!sent) printError(owner, "The record could NOT be printed! The printer did not take it.");
  return sent;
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
                       "Is Your Printer Ready?", 0,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == MBID_YES;
}

void playPrintTune() {
  DosBeep(300, 50);
  DosBeep(1000, 70);
  DosBeep(1500, 90);
  DosBeep(2200, 130);
}

int printIt(HWND hwndDlg, ULONG ulID, int flag) { return printIt(hwndDlg, ulID, flag, moduleEncoding(currentModule().datFile.c_str())); }

int printIt(HWND hwndDlg, ULONG ulID, int flag, pm::TextEncoding encoding) {
  if (flag && !printerReady(hwndDlg)) return 0;
  pm::PrinterStream* printer = pm::openPrinter();
  if (!printer) {
    cannotOpenPrinter(hwndDlg);
    return 0;
  }
  std::unique_ptr<char[]> text;
  ULONG n = MLEGetT(hwndDlg, ulID, 0, -1, &text);
  std::string job;
  if (n) {
    job = recordHeader(pm::toUtf8(fixedView(dataRecs.noteName), encoding));
    job += pm::toUtf8(std::string_view(text.get(), n), encoding);
    job += "\n\f";
  }
  if (!deliver(hwndDlg, printer, job)) return 0;
  if (flag) playPrintTune();
  return 1;
}

int printRec(HWND hwndOwner, int flag) {
  if (flag && !printerReady(hwndOwner)) return 0;
  pm::PrinterStream* printer = pm::openPrinter();
  if (!printer) {
    DosBeep(3600, 100);
    cannotOpenPrinter(hwndOwner);
    return 0;
  }
  pm::TextEncoding encoding = moduleEncoding(currentModule().datFile.c_str());
  std::string job = recordHeader(pm::toUtf8(fixedView(dataRecs.noteName), encoding));
  job += pm::toUtf8(fixedView(dataRecs.noteText), encoding);
  job += "\n\f";
  if (!deliver(hwndOwner, printer, textMode(job))) return 0;
  if (flag) playPrintTune();
  return 1;
}

int strErrMsg(HWND hwndOwner, const char* text) {
  if (text && std::strlen(text) > 2) return 1;
  WinMessageBox(HWND_DESKTOP, hwndOwner, "Search string must be at least 3 characters long ...",
                "Attention!", 0, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}
