#include "services/current_module.h"

#include <cstring>
#include <memory>

#include "resources/main_window_ids.h"
#include "services/module_encoding.h"
#include "services/services.h"
#include "store/fixed_string.h"
#include "services/module_load.h"
#include "store/record_store.h"

namespace {

void showPointer(LONG id) { WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, id, FALSE)); }

void fillList(HWND list, const Module& m) {
  const DAT* recIndex = m.recIndex;
  WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
  pm::setWindowEncoding(list, m.encoding);
  WinEnableWindowUpdate(list, FALSE);
  for (int i = 0; i < MAXRECS && recIndex[i].recName[0] != '\0'; ++i) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
               MPFROMP(recIndex[i].recName));
  }
  WinEnableWindowUpdate(list, TRUE);
}

}  // namespace

int switchCurrentModule(HWND hwndDlg, const char* path, const DATAMOD* list) {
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
  m->encoding = moduleEncoding(path);
  if (list && !writeQNBFile(qnbFilePath(), list)) {
    listErrorMsg(hwndDlg);
    return 0;
  }
  Module& current = currentModule();
  current = *m;
  if (list) std::memcpy(qnb, list, sizeof qnb);
  HWND mainList = WinWindowFromID(hwndDlg, MainIds::kList);
  fillList(mainList, current);
  WinPostMsg(mainList, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  setStatus(hwndDlg, current.datFile.c_str());
  return 1;
}

int reloadCurrentModule(HWND hwndDlg) {
  std::string path = currentModule().datFile;
  return switchCurrentModule(hwndDlg, path.c_str(), nullptr);
}
