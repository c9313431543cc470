#include "search/print_all.h"

#include "search/result_read.h"
#include "shell/print_export.h"
#include "shell/shell_globals.h"

void printAllResults(HWND results) {
  HWND list = WinWindowFromID(results, 691);
  int n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  if (n == 0) return;
  if (pgmData[14] && !printerReady(results)) return;
  for (int p = 0; p < n; ++p) {
    // A result that cannot be read has been told and is left out; a
    // printer that does not take a record has been told and ends it.
    if (!readResult(results, list, p)) continue;
    if (!printRec(results, 0)) return;
  }
  playPrintTune();
}
