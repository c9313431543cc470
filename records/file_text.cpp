/*
 * Passes a file through three gates, any of which ends in false: the read, the check that the
 * encoding can store the text, and a Yes/No question when the conversion has something to report.
 */
#include "records/file_text.h"

#include <string>

#include "services/file_drag.h"
#include "store/text_file.h"

bool readFileForRecords(HWND owner, const char* path, pm::TextEncoding encoding, std::size_t textBytes,
                        ImportedText* out, FileBytes* have) {
  std::string bytes;
  if (!readFileStart(path, fileBytesFor(textBytes), &bytes, have)) {
    cannotReadFile(owner);
    return false;
  }
  *out = importText(bytes, encoding, fileCodePage(encoding), *have);
  // By now *out and *have are filled, so the caller must go by the return value, not by their
  // contents.
  if (!out->storable()) {
    std::string text = std::string("The file cannot be imported: the data file keeps its text in ") +
                       pm::encodingLabel(encoding) + ", which cannot store " +
                       describeUnstorable(out->unstorable) + ". Nothing was imported.";
    WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  std::string notice = importNotice(*out);
  if (notice.empty()) return true;
  notice += " Import it so?";
  return WinMessageBox(HWND_DESKTOP, owner, notice.c_str(), "Attention!", 0, MB_YESNO | MB_ICONQUESTION) ==
         MBID_YES;
}
