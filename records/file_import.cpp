#include "records/file_import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "modules/file_locator.h"
#include "modules/record_names.h"
#include "records/file_text.h"
#include "resources/main_window_ids.h"
#include "services/current_module.h"
#include "services/file_drag.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/file_pieces.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

HWND mainList() { return WinWindowFromID(hwndMainDlg, MainIds::kList); }

int itemCount() { return SHORT1FROMMR(WinSendMsg(mainList(), LM_QUERYITEMCOUNT, nullptr, nullptr)); }

// A name of the list that one of the pieces would take.
bool takenByList(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (matchName(hwndMainDlg, n.c_str()) >= 0) return true;
  return false;
}

pm::TextEncoding encoding() { return moduleEncoding(currentModule().datFile.c_str()); }

// The import's name from dialog 80 (the setting "Prompt For Record Name",
// or a file without a name of its own); false when the user gave none.
bool askForName(size_t pieces) {
  while (osName(hwndMainDlg)) {
    if (!takenByList(importNames(ntName, pieces, encoding()))) return true;
    // A later piece's numbered name is taken.
    WinMessageBox(HWND_DESKTOP, hwndMainDlg, "Please use another record name!", "Duplicate Record Name ...",
                  0, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

// The import's name from the file's name, or another one the user gives
// when it is taken; false when the user cancelled.
bool nameFromFile(const char* path, size_t pieces) {
  char32_t bad = 0;
  if (!parseName(path, &bad)) {
    std::string text = "The file's name holds " + pm::describeChar(bad) + ", which the data file's " +
                       pm::encodingLabel(encoding()) + " cannot store: please give the record a name.";
    WinMessageBox(HWND_DESKTOP, hwndMainDlg, text.c_str(), "Attention!", 0, MB_OK | MB_ICONEXCLAMATION);
    return askForName(pieces);
  }
  for (;;) {
    switch (chkDupeName(hwndMainDlg)) {
      case -1:
        return askForName(pieces);  // the path ends in no name
      case 0:
        return false;
      case 1:
        continue;
      default:
        if (!takenByList(importNames(ntName, pieces, encoding()))) return true;
        if (dupeImpName(hwndMainDlg) != 1) return false;
    }
  }
}

void selectName(const std::string& name) {
  int position = matchName(hwndMainDlg, name.c_str());
  if (position >= 0)
    WinPostMsg(mainList(), LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(position)), MPFROMSHORT(TRUE));
}

}  // namespace

int importFile(int mode) {
  HWND owner = hwndMainDlg;
  int n = itemCount();
  if (n >= MAXRECS) {
    dBaseFull(owner);
    return 0;
  }
  if (mode == 1 && !FindFile(owner)) return 0;
  const unsigned len = currentModule().FIXEDLEN;
  const std::string path = fullFileName;

  // Only what the pieces that fit need is read; the text is cut once it
  // is in the module's encoding with CR LF line ends.
  size_t room = static_cast<size_t>(MAXRECS - n);
  ImportedText text;
  FileBytes have = FileBytes::Whole;
  if (!readFileForRecords(owner, path.c_str(), encoding(), bytesForPieces(room, len), &text, &have)) return 0;
  const std::string& bytes = text.bytes;
  pm::TextEncoding inModule = encoding();
  std::vector<FilePiece> pieces = cutIntoPieces(bytes, len, inModule);
  if (pieces.empty()) return 0;
  bool named = fileP() ? askForName(pieces.size()) : nameFromFile(path.c_str(), pieces.size());
  if (!named) return 0;

  std::vector<std::string> names = importNames(ntName, pieces.size(), inModule);
  // The list may have changed while the user named the import.
  n = itemCount();
  if (n >= MAXRECS) {
    dBaseFull(owner);
    return 0;
  }
  int count = static_cast<int>(std::min(pieces.size(), static_cast<size_t>(MAXRECS - n)));
  auto recs = std::make_unique<DATA[]>(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::memset(&recs[i], 0, sizeof(DATA));
    copyString(recs[i].noteName, names[i]);
    std::memcpy(recs[i].noteText, bytes.data() + pieces[i].offset, pieces[i].size);
  }
  Module& current = currentModule();
  if (!appendRecords(current, n, recs.get(), count)) {
    fileErrorMsg(owner, FileAccess::Write, current.refusal);
    return 0;
  }
  for (int i = 0; i < count; ++i)
    WinSendMsg(mainList(), LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
               MPFROMP(names[i].c_str()));
  setStatus(owner, current.datFile.c_str());
  const std::string& last = names[count - 1];
  if (static_cast<size_t>(count) < pieces.size()) {
    dBaseFull(owner);
    selectName(last);
    return 0;
  }
  selectName(last);
  return n + count - 1;
}
