// The byte layouts in which records leave the program as text files: the
// export block of one record and the header of a dragged-out record file.
// Nothing here needs a window; any program may write these blocks.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "store/module_format.h"

// CR, "Record Name : " name, CR, LF LF, CR, text, CR, LF LF, LF LF, LF LF.
std::string exportBlock(std::string_view name, std::string_view text);

// Appends the export block of name and text to the stream (binary). 1 when
// the stream took every byte, 0 on a write error.
int writeExportBlock(FILE* stream, std::string_view name, std::string_view text);

// Appends the export block of `rec` (its name, its text up to the
// terminator) to the stream; fileName is not used. 1, or 0 on a write error.
int saveToFile(const char* fileName, FILE* stream, const DATA& rec);

// "RECORD NAME : " name, LF LF, CR; "" for an empty name.
std::string fileHeader(std::string_view name);

// Writes fileHeader(name) to the stream. 1, or 0 on a write error.
int addFWHeader(FILE* stream, const char* name);
