// A file taken in as record text by the record windows and the import:
// read and converted to the module's encoding with CR LF line ends
// (store/record_text.h), with the user told what stands in the way.
#pragma once

#include <cstddef>

#include "platform/pm.h"
#include "store/record_text.h"

// The text of the file `path` for records in `encoding`, read
// as far as `textBytes` bytes of text need. False, after telling the user
// (owned by `owner`), when the file cannot be read or holds a character the
// module cannot store; also when it was not sound UTF-8 and the user, told
// how it is read, did not want it so. *have says whether the whole file
// was read.
bool readFileForRecords(HWND owner, const char* path, pm::TextEncoding encoding, std::size_t textBytes,
                        ImportedText* out, FileBytes* have);
