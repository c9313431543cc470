#include "search/module_walk.h"

#include "services/current_module.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "services/module_load.h"
#include "store/module_list.h"

namespace {

void selectFirst(HWND list) { WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE)); }

}  // namespace

ModuleWalk::ModuleWalk(HWND hwndDlg) : dlg_(hwndDlg), list_(WinWindowFromID(hwndDlg, 1000)) {
  int n = 0;
  while (n < MAXMODS && qnb[n].noteText[0]) ++n;
  if (CURMODONLY && n > 1) n = 1;
  for (int i = 0; i < n; ++i) modules_.emplace_back(fixedView(qnb[i].noteText));
}

bool ModuleWalk::show(int i) {
  if (i <= 0) return true;
  left_ = true;
  intact_ = false;
  if (!initLoadChecked(list_, modules_[i].c_str(), currentModule())) return false;
  last_ = i;
  intact_ = true;
  selectFirst(list_);
  setStatus(dlg_, modules_[i].c_str());
  return true;
}

bool ModuleWalk::showLast() {
  if (intact_) return true;
  if (!initLoadChecked(list_, modules_[last_].c_str(), currentModule())) return false;
  intact_ = true;
  selectFirst(list_);
  setStatus(dlg_, modules_[last_].c_str());
  return true;
}

void ModuleWalk::showFirst() {
  char first[PATHLEN];
  copyString(first, fixedView(qnb[0].noteText));
  initLoadChecked(list_, first, currentModule());
  selectFirst(list_);
}
