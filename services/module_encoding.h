// The encoding each module's text is shown and taken in: the one the user
// chose, or the one the module's bytes gave when the program first loaded
// it, kept in QUILLET.INI (application "ENCODING", the module's full path
// as key) so that it never changes under the user's feet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/pm.h"
#include "platform/pm_text.h"

// The module's encoding; found and kept on first use. Safe on any thread.
pm::TextEncoding moduleEncoding(const char* path);
// Keeps `encoding` as the module's. False when QUILLET.INI could not be
// written (it still holds for this run).
bool setModuleEncoding(const char* path, pm::TextEncoding encoding);
// The module's encoding when one is known already (chosen, or found and
// kept); nullopt otherwise. Reads no module. Safe on any thread.
std::optional<pm::TextEncoding> knownModuleEncoding(const char* path);
// Keeps `found`, what a reader of the whole module found its bytes to show
// (store/module_encoding.h's rule), as moduleEncoding keeps what it finds:
// unless one is known already. This run knows it at once; QUILLET.INI has
// it once saveFoundEncodings() has run. Safe on any thread.
void keepFoundEncoding(const char* path, pm::TextEncoding found);
// Writes the encodings keepFoundEncoding kept into QUILLET.INI, one entry
// at a time (each write replaces the file): for the end of a search, so
// that no scan waits for the disk. Safe on any thread.
void saveFoundEncodings();
// Forgets what this run knows, so the next use reads the settings again.
void forgetModuleEncodings();
// The encoding kept for the module in the profile `ini` (0: none), without
// finding or keeping one; nullopt when none is kept there.
std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path);
