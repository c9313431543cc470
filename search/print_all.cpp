#include "search/print_all.h"

#include <set>
#include <string>

#include "search/result_read.h"
#include "services/print_export.h"
#include "services/shell_globals.h"

void printAllResults(HWND results) {
  HWND list = WinWindowFromID(results, 691);
  int n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  if (n == 0) return;
  if (pgmData[14] && !printerReady(results)) return;
  // The results go to the printer as one job. A result that cannot be
  // read has been told and is left out, and so are the other results of a
  // module that no longer opens; a printer that does not take the job has
  // been told and ends it.
  pm::PrinterStream* printer = openRecordPrinter(results);
  if (!printer) return;
  std::set<std::string> unreadable;
  bool written = true;
  for (int p = 0; p < n; ++p) {
    ResultPlace place;
    if (!resultPlace(list, p, &place) || unreadable.count(place.module)) continue;
    Lookup why = Lookup::Found;
    if (!readResult(results, list, p, &why)) {
      if (why == Lookup::Unreadable || why == Lookup::Damaged) unreadable.insert(place.module);
      continue;
    }
    if (!addStoredRecord(printer)) written = false;
  }
  if (!handOver(results, printer, written)) return;
  playPrintTune();
}
