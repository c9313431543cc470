// The rules for record names that need no window: how long a name may be,
// when two names are the same, and where a name stands in an index. The
// windows (modules/record_names.h) and the command-line tool both keep them
// through these.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"
#include "store/module_format.h"

inline constexpr int MINNAMELEN = 3;            // shortest name a new record may have
inline constexpr int MAXNAMELEN = NAMELEN - 1;  // longest name an index entry holds

// Two record names are the same name when they differ at most in the
// letter case of A to Z.
bool sameRecordName(std::string_view a, std::string_view b);

// The first of the entries 0 to n - 1 of `index` whose name is `name`
// (sameRecordName), or -1 when none is.
int findRecordName(const DAT* index, int n, std::string_view name);

// Whether a name holds a control character (below 0x20, or 0x7f), which no
// name field takes.
bool hasControlCharacter(std::string_view name);

enum class NameFault {
  None,      // the name may be given to a new record
  TooShort,  // fewer than MINNAMELEN characters
  TooLong,   // more than MAXNAMELEN characters
  Control,   // holds a control character, which no name field takes
  Taken,     // one of the n records already has it
};

// Whether a new record of the module whose first n index entries are
// `index` may be called `name`, by the rules of the Add window.
NameFault newNameFault(const DAT* index, int n, std::string_view name);

// The first of the entries 0 to n - 1 of `index` that keeps a file import
// of `base` from naming its records `names` (importNames): one whose name
// is one of them, or is base or base + " 1" (the first piece of an earlier
// import of base). -1 when the names are free.
int importNameTaken(const DAT* index, int n, std::string_view base, const std::vector<std::string>& names);

// A name typed in UTF-8 as a module of `encoding` would store it: its
// bytes there, cut before the first character the encoding cannot store
// (that character in *refused, which is 0 when there is none) and then to
// MAXNAMELEN bytes, never inside a character.
std::string nameFromUtf8(std::string_view utf8, pm::TextEncoding encoding, char32_t* refused);
// The name of a record that must stand beside one named `name`: the name
// followed by " (2)", " (3)" ... or, with a label, " (mine)", " (mine 2)",
// " (mine 3)" ..., the first for which `taken` is false. The name is cut,
// on a character boundary of `encoding`, so that the whole keeps to 39
// bytes.
std::string sideName(std::string_view name, std::string_view label, pm::TextEncoding encoding,
                     const std::function<bool(std::string_view)>& taken);
// The k-th of those names (k from 2; with a label, 1 is the label alone),
// taken or not.
std::string sideNameAt(std::string_view name, std::string_view label, int k, pm::TextEncoding encoding);
