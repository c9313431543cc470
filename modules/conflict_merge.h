// The conflict copies sync tools leave beside the modules of the list
// (store/conflict_copies.h): the user is told of each, asked whether to
// merge it into its module (store/module_merge.h), asked again when some of
// its records do not fit, and told what came of it. A merged copy is moved
// aside, never deleted; one the user declines stays where it is.
#pragma once

#include <set>
#include <string>

#include "platform/pm.h"

// Offers, one after another, every conflict copy of a module of the list
// (and of the current module) that `offered` does not hold yet, and adds
// each to it. True when a merge changed a module.
bool offerConflictCopies(HWND owner, std::set<std::string>* offered);

// Merges the conflict copy at `copy` into `module` as the question's Yes
// does: records that do not fit are named first, and nothing is written
// until the user agrees; then the copy is moved aside. True when the
// module was changed.
bool mergeConflictCopy(HWND owner, const std::string& module, const std::string& copy);

// The module a file is a conflict copy of, when that module lies beside it,
// told to the user (owned by `owner`) as the reason the file is not taken
// as a module of the list. True when it is such a copy.
bool refuseConflictCopy(HWND owner, const char* path);
