// Reading a text file that is to become record text: the file import's
// records and a file loaded into an open record.
#pragma once

#include <cstddef>
#include <string>

// Reads at most `most` bytes of the regular file at path into *bytes; false
// (with errno set) when it is not a regular file or cannot be read.
bool readTextFile(const char* path, std::size_t most, std::string* bytes);
