// The byte layouts in which records leave the program as text files: the
// export block of one record and the header of a dragged-out record file.
// A file holds UTF-8 with CR LF line ends: names and texts are taken from
// their module's encoding. Nothing here needs a window; any program may
// write these blocks.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/pm_text.h"
#include "store/module_format.h"

// "Record Name : " name, CR LF, CR LF, the text, CR LF and five empty
// lines (CR LF each); name and text in `encoding`, the text's line ends
// made CR LF.
std::string exportBlock(std::string_view name, std::string_view text, pm::TextEncoding encoding);

// Appends the export block of name and text to the stream (binary). 1 when
// the stream took every byte, 0 on a write error.
int writeExportBlock(FILE* stream, std::string_view name, std::string_view text, pm::TextEncoding encoding);

// Appends the export block of `rec` (its name, its text up to the
// terminator, in `encoding`) to the stream; fileName is not used. 1, or 0
// on a write error.
int saveToFile(const char* fileName, FILE* stream, const DATA& rec,
               pm::TextEncoding encoding = pm::TextEncoding::Utf8);

// "RECORD NAME : " name, CR LF, CR LF; "" for an empty name.
std::string fileHeader(std::string_view name, pm::TextEncoding encoding);
// A record as a file of its own: fileHeader, then the text (line ends
// made CR LF).
std::string recordFile(std::string_view name, std::string_view text, pm::TextEncoding encoding);

// Writes fileHeader(name, encoding) to the stream. 1, or 0 on a write
// error.
int addFWHeader(FILE* stream, const char* name, pm::TextEncoding encoding = pm::TextEncoding::Utf8);
