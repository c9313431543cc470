// The History window (dialog 760): the kept versions of one record, newest
// first, each with the moment it was kept, its size and its first line;
// View shows one read-only (dialog 761), Restore brings it back. What the
// Deleted records window (deleted_records.h) shares with it.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "store/history.h"

enum class RestoreInto {
  Editor,  // into the Edit window's editor, which the caller fills
  Record,  // as the record's text in its module, after asking
};

struct HistoryRequest {
  std::string module;  // the record's module
  std::string name;    // its name there, as stored
  RestoreInto into = RestoreInto::Record;
};

// Runs the History window. 1 when the user chose a version to bring back:
// its text in *text (with RestoreInto::Record the user has said yes); 0
// otherwise. A damaged history is told instead, and gives 0.
int recordHistory(HWND owner, const HistoryRequest& request, std::string* text);

// Makes `text` the text of the record named `name` in `module` (the
// current module's Module when it is that one), keeping the text it has in
// its history. 1 when written; 0 when the record is gone or the write was
// refused (the user is told).
int restoreAsRecord(HWND owner, const std::string& module, const std::string& name, const std::string& text);

// Shows version v of a record of `module`, with its text, read-only; 1
// when the user chose Restore there.
int showVersion(HWND owner, const std::string& module, const KeptVersion& v, const std::string& text);

// Reads the text of version v of `module`'s history (its own bytes); false,
// with the user told, when it can no longer be read. With len, to bring it
// back: the text in the module's encoding, refused (told) when a
// character cannot be stored there or it does not fit a record of that
// length.
bool versionText(HWND owner, const std::string& module, const KeptVersion& v, unsigned len,
                 std::string* text);

// A list of versions (the History and the Deleted records windows): what
// each fills in and does with a row; one dialog procedure serves both.
struct VersionListWindow {
  virtual ~VersionListWindow() = default;
  // Fills the window (WM_INITDLG).
  virtual void fill(HWND dlg) = 0;
  // View (`view`) or Restore of the row selected, `row`.
  virtual void act(HWND dlg, int row, bool view) = 0;
};
// Runs the list of versions `dialog` for `window`; the dialog's result.
ULONG runVersionList(HWND owner, ULONG dialog, VersionListWindow* window);
// Fills a list's caption, rows (the first selected), its note, and View
// and Restore enabled while there are rows; the focus goes to the list.
void showVersionList(HWND dlg, const std::vector<std::string>& rows, const char* emptyCaption,
                     const char* note);

// "1 byte", "29 bytes".
std::string byteCount(uint32_t n);
// The same for a column of a list whose largest count is `most`: the
// number led by figure spaces to the width of `most`, so the column lines
// up in any font.
std::string byteColumn(uint32_t n, uint32_t most);
