// What a module's bytes say of the encoding they were written in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_text.h"

// UTF-8 when every record name and text of the module (a text up to its
// first NUL within the record length) is valid UTF-8, plain ASCII or
// nothing at all (an empty or new module); the legacy code page otherwise.
// A module that cannot be read gives UTF-8: nothing in it says otherwise.
pm::TextEncoding detectModuleEncoding(const std::string& path);

// Whether one record counts as UTF-8 for the rule above: its name as the
// index stores it (up to its NUL within the entry's 40 bytes), the name of
// its slot's header (up to its NUL, at most 39 bytes) and its text (up to
// its NUL, at most the record length less one) all valid UTF-8. For a
// reader that has the record's bytes in hand; detectModuleEncoding
// applies it record by record.
bool recordIsUtf8(const char* storedName, const char* slot, unsigned len);

// The index entries whose name or text is not valid UTF-8, ascending.
// Empty when the module cannot be read.
std::vector<int> recordsNotUtf8(const std::string& path);

// Where the program keeps a module's encoding in QUILLET.INI: application
// "ENCODING", the module's full path (links resolved when it exists) as
// key.
inline constexpr const char* kEncodingApp = "ENCODING";
std::string encodingKeyOf(const char* path);
// The encoding kept for the module in the bytes of a settings file (for
// readers without a profile handle); nullopt when none is kept there.
std::optional<pm::TextEncoding> keptEncodingIn(std::string_view settings, const char* path);
