/*
 * Replaces the module the main window shows. Switching and reloading both go through install,
 * which first does what can fail, reading the index and writing the list file, with a separate
 * Module, and only then copies that over the shared currentModule() and refills the list control.
 * A reload also carries the selection and the Edit window's line across by name, because positions
 * can shift when the list is refilled.
 */
#include "services/current_module.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "resources/main_window_ids.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_store.h"

namespace {

void showPointer(LONG id) { WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, id, FALSE)); }

void fillList(HWND list, const Module& m) {
  const DAT* recIndex = m.recIndex;
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  pm::setWindowEncoding(list, m.encoding);
  WinEnableWindowUpdate(list, FALSE);
  // The index ends at the first empty name, or at MAXRECS when it is full.
  for (int i = 0; i < MAXRECS && recIndex[i].recName[0] != '\0'; ++i) {
    // The control sorts the names itself, so an item's position need not be its slot in recIndex.
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
               MPFROMP(recIndex[i].recName));
  }
  WinEnableWindowUpdate(list, TRUE);
}

std::string itemText(HWND list, int position) {
  char text[NAMELEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(position), NAMELEN), MPFROMP(text));
  return text;
}

// The position of the item of that name; -1 when none has it.
int positionOf(HWND list, const std::string& name) {
  if (name.empty()) return -1;
  int n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  for (int i = 0; i < n; ++i)
    if (sameRecordName(itemText(list, i), name)) return i;
  return -1;
}

// Makes `path` the current module; the list selects the item of the name
// `select` when it has one, else its first item.
int install(HWND hwndDlg, const char* path, const DATAMOD* list, const std::string& select) {
  showPointer(SPTR_WAIT);
  auto m = std::make_unique<Module>();
  m->datFile = currentModule().datFile;
  m->encoding = currentModule().encoding;
  IndexRead read = readModuleIndex(path, m.get());
  showPointer(SPTR_ARROW);
  reportSetAsideJournals(hwndDlg);
  if (read != IndexRead::Loaded) {
    openErrorMsg(hwndDlg);
    return 0;
  }
  // Asked only after the index has loaded, since this call may detect an encoding and keep it for
  // the path.
  m->encoding = moduleEncoding(path);
  // The last step that can fail; up to here the current module and qnb are untouched.
  if (list && !writeQNBFile(qnbFilePath(), list)) {
    listErrorMsg(hwndDlg);
    return 0;
  }
  Module& current = currentModule();
  current = *m;
  if (list) std::memcpy(qnb, list, sizeof qnb);
  HWND mainList = WinWindowFromID(hwndDlg, MainIds::kList);
  fillList(mainList, current);
  // positionOf gives -1 for an empty or vanished name, which becomes item 0.
  int selected = std::max(positionOf(mainList, select), 0);
  WinPostMsg(mainList, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(selected)), MPFROMSHORT(TRUE));
  setStatus(hwndDlg, current.datFile.c_str());
  return 1;
}

}  // namespace

int switchCurrentModule(HWND hwndDlg, const char* path, const DATAMOD* list) {
  return install(hwndDlg, path, list, "");
}

int reloadCurrentModule(HWND hwndDlg) {
  std::string path = currentModule().datFile;
  HWND list = WinWindowFromID(hwndDlg, MainIds::kList);
  // With no selection the answer is LIT_NONE, negative only once cast to SHORT; the name then
  // stays empty.
  SHORT selected =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
  std::string selectedName = selected >= 0 ? itemText(list, selected) : "";
  // An Edit window loaded from this list keeps the line of its record.
  bool editing = WinIsWindow(0, hwndCurEViewRecord) && !ESEARCH && !NSEARCH && lastEditChoice >= 0 &&
                 fixedView(lastEditFile) == path;
  // Read before install, which deletes the items.
  std::string editedName = editing ? itemText(list, lastEditChoice) : "";
  if (!install(hwndDlg, path.c_str(), nullptr, selectedName)) return 0;
  // Becomes -1 when the record is gone, and the next reload then no longer treats the window as
  // editing this list.
  if (editing) lastEditChoice = positionOf(list, editedName);
  return 1;
}

std::vector<std::string> modulesInUse() {
  std::vector<std::string> modules;
  auto add = [&modules](const std::string& path) {
    bool listed = std::find(modules.begin(), modules.end(), path) != modules.end();
    if (!path.empty() && !listed) modules.push_back(path);
  };
  add(currentModule().datFile);
  for (const DATAMOD& m : qnb) add(std::string(fixedView(m.noteText)));
  return modules;
}
