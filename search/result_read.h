// A result of an accumulative search and the record behind it: the
// session keeps each result's module, slot and name in the order of the
// results list, so a result is read from its slot, once the module's
// index shows that the slot still holds the record of that name.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "store/record_lookup.h"

class SearchSession;

struct ResultPlace {
  std::string module;  // the module's path
  int slot = -1;       // the record's slot and index entry
  std::string name;    // the record's name
};

// Where result p of the session comes from; false when p is no result.
bool resultPlace(const SearchSession& session, int p, ResultPlace* out);
// Every result of the session, in list order.
std::vector<ResultPlace> allResultPlaces(const SearchSession& session);

// Reads result p into dataRecs: its module becomes the current module
// (its index loaded, the main list left as it is), and nCho its slot.
// False when its module no longer opens, its slot no longer holds a record
// of that name, or the slot cannot be read: the user has been told (owned
// by `owner`), nothing has changed, and *why (when given) says which.
bool readResult(HWND owner, const SearchSession& session, int p, Lookup* why = nullptr);
