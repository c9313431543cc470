// The demo folder: two small sample modules and the module list naming them.
#pragma once

// Creates the directory `dir` (and its parents) holding two sample modules,
// "Household" with 30000-byte records and "Work" with 4000-byte records
// (named with the extension EXTENTION), and a QUILLET.DAT that lists them.
// Existing files of those names are replaced. 1 on success, 0 on failure.
// The loaded index and record buffer are as before afterwards.
int makeDemo(const char* dir);
