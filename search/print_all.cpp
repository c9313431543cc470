#include "search/print_all.h"

#include <set>
#include <string>

#include "search/result_read.h"
#include "search/search_session.h"
#include "services/print_export.h"
#include "services/shell_globals.h"

void printAllResults(HWND results, const SearchSession& session) {
  int n = static_cast<int>(session.results().size());
  if (n == 0) return;
  if (pgm(Setting::ConfirmPrintAll) && !printerReady(results)) return;
  // A result that cannot be read has been told and is left out, and so
  // are the other results of a module that no longer opens. The records
  // then go to the printer on a worker, one after another in one job: one
  // document of the results in order, a page for each.
  std::set<std::string> unreadable;
  std::string job;
  for (int p = 0; p < n; ++p) {
    ResultPlace place;
    if (!resultPlace(session, p, &place) || unreadable.count(place.module)) continue;
    Lookup why = Lookup::Found;
    if (!readResult(results, session, p, &why)) {
      if (why == Lookup::Unreadable || why == Lookup::Damaged) unreadable.insert(place.module);
      continue;
    }
    job += storedRecordJob();
  }
  if (job.empty())
    playPrintTune();
  else
    printRecords(results, {std::move(job)}, PrintTune::Always);
}
