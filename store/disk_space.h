// Space on the file system that holds a module.
#pragma once

#include <cstdint>

// Total, allocated and available bytes of the file system holding `path` (a
// file or directory), as the store's file operations (store_io.h) see it;
// all three 0 when it cannot be queried.
void QueryDiskSpace(const char* path, uint64_t* total, uint64_t* allocated, uint64_t* available);
