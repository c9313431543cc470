// A result of an accumulative search and the record behind it: list item
// p belongs to the module list entry m that is the first whose counts
// qFactor[0] + ... + qFactor[m] reach p + 1, and its text is the record's
// name in that module.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "store/record_lookup.h"

struct ResultPlace {
  std::string module;  // the module's path
  std::string name;    // the record's name, as the list shows it
};

// Where result p of the results list comes from; false when p is no
// result of the last search.
bool resultPlace(HWND list, int p, ResultPlace* out);
// Every result of the list, in list order (those that have a place).
std::vector<ResultPlace> allResultPlaces(HWND list);

// Reads result p into dataRecs: datFile becomes its module, whose index is
// loaded into recIndex and FIXEDLEN, and nCho its slot. False when its
// module no longer opens, the name is no longer in its index, or its slot
// cannot be read: the user has been told (owned by `owner`), nothing has
// changed, and *why (when given) says which.
bool readResult(HWND owner, HWND list, int p, Lookup* why = nullptr);
