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
