// The global search's string for each module of the walk: the needle of
// the module's encoding (services/module_encoding.h), made once per
// encoding for the whole search.
#pragma once

#include <string>

#include "engine/needle.h"
#include "engine/scan_pool.h"

// The modules' encodings for the search's read-ahead: the one kept for
// each, found by reading it when none is, and a never-seen module's found
// by the scan that reads it anyway and kept, as moduleEncoding keeps it.
ModuleEncodings moduleEncodingsOf();
// The needle of the search for `module`; null when its encoding cannot
// store the string. A string of plain ASCII never asks the encoding.
const SearchNeedle* moduleNeedle(const EncodedNeedles& needles, const std::string& module);
