// Reading a text file that is to become record text: the file import's
// records and a file loaded into an open record.
#pragma once

#include <cstddef>
#include <string>

// Reads at most `most` bytes of the regular file at path into *bytes; false
// (with errno set) when it is not a regular file or cannot be read.
bool readTextFile(const char* path, std::size_t most, std::string* bytes);

// Whether the bytes in hand are the whole file or only its first bytes.
enum class FileBytes { Whole, Start };

// Reads at most `most` bytes of the regular file at `path` into *bytes, and
// whether that is the whole file; false (errno set) as readTextFile.
bool readFileStart(const char* path, std::size_t most, std::string* bytes, FileBytes* have);
