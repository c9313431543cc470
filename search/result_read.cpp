#include "search/result_read.h"

#include <cstring>

#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "services/module_load.h"
#include "store/module_list.h"
#include "store/record_lookup.h"
#include "store/record_store.h"

namespace {

int moduleCount() {
  int n = 0;
  while (n < MAXMODS && qnb[n].noteText[0]) ++n;
  return n;
}

std::string itemText(HWND list, int p) {
  char name[NAMELEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(p), NAMELEN), MPFROMP(name));
  return name;
}

void tellGone(HWND owner, const ResultPlace& place) {
  const char* slash = std::strrchr(place.module.c_str(), '/');
  // The name in UTF-8, as the rest of the message.
  std::string name = pm::toUtf8(place.name, moduleEncoding(place.module.c_str()));
  std::string text = "The record " + name + " is no longer in the data file " +
                     (slash ? slash + 1 : place.module.c_str()) +
                     ": another program removed or renamed it.";
  DosBeep(1000, 100);
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool resultPlace(HWND list, int p, ResultPlace* out) {
  if (p < 0) return false;
  int n = moduleCount(), sum = 0;
  for (int m = 0; m < n; ++m) {
    sum += qFactor[m];
    if (sum >= p + 1) {
      out->module = fixedView(qnb[m].noteText);
      out->name = itemText(list, p);
      return true;
    }
  }
  return false;
}

std::vector<ResultPlace> allResultPlaces(HWND list) {
  std::vector<ResultPlace> places;
  int n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  ResultPlace place;
  for (int p = 0; p < n; ++p)
    if (resultPlace(list, p, &place)) places.push_back(place);
  return places;
}

bool readResult(HWND owner, HWND list, int p, Lookup* why) {
  ResultPlace place;
  if (!resultPlace(list, p, &place)) return false;
  auto found = makeFoundRecord();
  Lookup outcome = findRecord(place.module.c_str(), place.name, found.get());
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
