// The encoding the store reads a module's names in where it shows or
// quotes them itself: the names it puts into a list box, the question
// before a delete. The program sets its source (the encodings kept in its
// settings) at start-up; until then every module reads as UTF-8.
#pragma once

#include "platform/pm_text.h"

void setModuleEncodingSource(pm::TextEncoding (*source)(const char* path));
// The module's encoding from the source; UTF-8 without one.
pm::TextEncoding encodingOfModule(const char* path);
