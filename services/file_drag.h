// Files in and out by drag and drop. A record leaves as a text file,
// rendered in advance in a folder of the program's own and offered to the
// drop target; a window that takes files (the main list, the Add and Edit
// editors) takes one file at a time from another window or program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm.h"
#include "platform/pm_text.h"

// The folder of the files dragged out: made at its first use, private to
// the user (mode 0700), under $XDG_RUNTIME_DIR or else the system's
// temporary folder; "" when it cannot be made.
std::string dragFolder();
// Removes the folder and the files in it (at the end of the program).
void removeDragFolder();

// The file name a record's name gets in that folder: every "/" and control
// character becomes "_", and so does a "." after a "."; never "" (the
// name "_").
std::string safeFileName(std::string_view recordName);

// One source window's last drag out: its drag information and string
// handles, held until the target ends the conversation.
struct DragOut {
  PDRAGINFO info = nullptr;
  std::vector<HSTR> strings;
  std::string file;  // the file rendered for it
};

enum class DragOutcome {
  NotStarted,  // the file could not be written
  NotTaken,    // no target took the drop (the file is removed)
  Taken,       // a target took it; `held` keeps the drag until it ends
};

// Drags the record `name` with `text` (both in `encoding`) out of `source`
// as a text file: the folder is emptied of older drags' files, the file
// written (recordFile: the header of addFWHeader, then the text, UTF-8
// with CR LF line ends) under the name in UTF-8 and offered as one item
// (type "Plain Text", rendered as a file), with pointer 22 as the drag
// image.
DragOutcome dragRecordOut(HWND source, std::string_view name, std::string_view text,
                          pm::TextEncoding encoding, DragOut* held);
// The end of a drag's conversation (DM_ENDCONVERSATION), or of a held drag
// that a new one replaces: the drag information and strings are let go.
// The file stays until the next drag out or the end of the program, as a
// program that took it may still be copying it.
void endDragOut(DragOut* held);

// The answer to DM_DRAGOVER on `window`, which takes one file: DOR_DROP
// with DO_COPY for a single item rendered as a file, not an executable and
// not dragged from `window` itself; 0 (refused) for anything else, and for
// drag information that cannot be accessed.
bool takesDroppedFile(HWND window, PDRAGINFO info);
// The path of the file of a drop (item 0's container and source name); ""
// when the drag information cannot be accessed.
std::string droppedFilePath(PDRAGINFO info);

// Tells the user that a file to import could not be read (or has a path
// too long to name it).
void cannotReadFile(HWND owner);
