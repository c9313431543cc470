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
// Forgets what this run knows, so the next use reads the settings again.
void forgetModuleEncodings();
// The encoding kept for the module in the profile `ini` (0: none), without
// finding or keeping one; nullopt when none is kept there.
std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path);
