#include "search/result_read.h"

#include <cstring>

#include "search/search_session.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_lookup.h"
#include "store/record_store.h"

namespace {

void tellGone(HWND owner, const ResultPlace& place) {
  const char* slash = std::strrchr(place.module.c_str(), '/');
  // The name in UTF-8, as the rest of the message.
  std::string name = pm::toUtf8(place.name, moduleEncoding(place.module.c_str()));
  std::string text = "The record " + name + " is no longer in the data file " +
                     (slash ? slash + 1 : place.module.c_str()) + ": another program removed or renamed it.";
  DosBeep(1000, 100);
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool resultPlace(const SearchSession& session, int p, ResultPlace* out) {
  const std::vector<SearchResult>& results = session.results();
  if (p < 0 || p >= static_cast<int>(results.size())) return false;
  const SearchResult& r = results[static_cast<size_t>(p)];
  out->module = session.moduleOf(r);
  out->slot = r.slot;
  out->name = r.name;
  return true;
}

std::vector<ResultPlace> allResultPlaces(const SearchSession& session) {
  std::vector<ResultPlace> places;
  ResultPlace place;
  for (int p = 0; resultPlace(session, p, &place); ++p) places.push_back(place);
  return places;
}

bool readResult(HWND owner, const SearchSession& session, int p, Lookup* why) {
  ResultPlace place;
  if (!resultPlace(session, p, &place)) return false;
  auto found = makeFoundRecord();
  Lookup outcome = findRecordAt(place.module.c_str(), place.slot, place.name, found.get());
  if (why) *why = outcome;
  switch (outcome) {
    case Lookup::Found:
      break;
    case Lookup::NoName:
      tellGone(owner, place);
      return false;
    case Lookup::ShortSlot:
      fileErrorMsg(owner, FileAccess::Read);
      return false;
    default:
      openErrorMsg(owner);
      return false;
  }
  currentModule() = found->module;
  nCho = found->slot;
  std::memcpy(&dataRecs, &found->record, sizeof dataRecs);
  return true;
}
