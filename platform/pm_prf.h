// Profiles: named applications holding keys with string or binary values.
//
// A profile is a text file of our own:
//   [application]
//   key = s:text with \\, \n and \xHH escapes
//   key = x:0a0b0c...        (binary, as hex)
// Names escape "=", "[" and "]" too, and a leading or trailing space is
// written \x20 (see platform/text/profile_format.h). The file is read
// tolerantly: a damaged line, or a last line without its line end, is
// skipped and the rest is read. Every write replaces the file atomically
// (temporary file, fsync, rename, directory fsync); a write that cannot
// replace the file leaves it and the profile's data as they were. Handles
// of one file share its data; the calls are safe from any thread.
#pragma once

#include "platform/pm_types.h"

// The user profile: $XDG_CONFIG_HOME/quillet/user.ini (~/.config/... when
// the variable is not set).
inline constexpr HINI HINI_USERPROFILE = static_cast<HINI>(-1);
inline constexpr HINI HINI_PROFILE = static_cast<HINI>(-3);

// Opens (creating when missing) the profile file; 0 when it can be neither
// read nor created.
HINI PrfOpenProfile(HAB hab, PCSZ fileName);
BOOL PrfCloseProfile(HINI hini);

// In the queries a null key stands for the list of the application's key
// names, a null application for the list of applications: each name
// NUL-terminated, and one more NUL after the last.
//
// Size of a key's value in bytes (a string counts its terminator); FALSE
// when the key does not exist.
BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, PULONG size);
// Copies at most *size bytes of the value and sets *size to the count
// copied; FALSE when the key does not exist.
BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buffer, PULONG size);
// Copies the string value (or the default when the key is missing) into the
// buffer, truncated and terminated; returns the length copied including the
// terminator.
ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultValue, PVOID buffer, ULONG bufferSize);
// Writes a value; a null key with a null value deletes the application, a
// null value deletes the key. FALSE when the file could not be replaced
// (or was replaced but its directory could not be synced), and for a null
// or empty application or an empty key.
BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG size);
BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ value);
// The layer's own: `count` string values of one application (keys[i] gets
// values[i]) in one replacement of the file, all or none; FALSE as above,
// and for a null key or value among them (then nothing is written).
BOOL PrfWriteProfileStrings(HINI hini, PCSZ app, ULONG count, const PCSZ* keys, const PCSZ* values);
