#include "search/module_walk.h"

#include <cstring>

#include "services/current_module.h"
#include "services/module_load.h"
#include "services/services.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

namespace {

void selectFirst(HWND list) { WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE)); }

}  // namespace

std::vector<std::string> walkModules(bool currentOnly) {
  int n = 0;
  while (n < MAXMODS && qnb[n].noteText[0]) ++n;
  if (currentOnly && n > 1) n = 1;
  std::vector<std::string> modules;
  for (int i = 0; i < n; ++i) modules.emplace_back(fixedView(qnb[i].noteText));
  return modules;
}

ModuleWalk::ModuleWalk(HWND hwndDlg, std::vector<std::string> modules)
    : dlg_(hwndDlg), list_(WinWindowFromID(hwndDlg, 1000)), modules_(std::move(modules)) {}

MRESULT ModuleWalk::ask(const WalkStep& step) {
  return WinSendMsg(dlg_, WM_WALK, MPFROMP(this), MPFROMP(const_cast<WalkStep*>(&step)));
}

bool ModuleWalk::show(int i) { return LONGFROMMR(ask({WalkStep::What::Show, i})) != 0; }

bool ModuleWalk::show(int i, const BeforeShow& first) {
  WalkStep step{WalkStep::What::Show, i};
  step.first = &first;
  return LONGFROMMR(ask(step)) != 0;
}

void ModuleWalk::putMainWindowBack(ULONG current) { ask({WalkStep::What::PutBack, 0, current}); }

void ModuleWalk::finish(const BeforeShow* first) {
  WalkStep step{WalkStep::What::Finish};
  step.first = first;
  ask(step);
}

MRESULT ModuleWalk::carryOut(const WalkStep& step) {
  bool goOn = !step.first || (*step.first)();
  switch (step.what) {
    case WalkStep::What::Show:
      return MRFROMLONG(goOn && showHere(step.module) ? 1 : 0);
    case WalkStep::What::ShowLast:
      return MRFROMLONG(showLastHere() ? 1 : 0);
    case WalkStep::What::ShowFirst:
      showFirstHere();
      return MRFROMLONG(1);
    case WalkStep::What::PutBack:
      putBackHere(step.current);
      return MRFROMLONG(1);
    case WalkStep::What::Finish:
      if (count() > 1) showFirstHere();
      setStatus(dlg_, currentModule().datFile.c_str());
      selectFirst(list_);
      return MRFROMLONG(1);
  }
  return MRFROMLONG(0);
}

void ModuleWalk::keepIndex() { std::memcpy(index_, currentModule().recIndex, sizeof index_); }

bool ModuleWalk::showHere(int i) {
  if (i <= 0) {
    keepIndex();
    return true;
  }
  left_ = true;
  intact_ = false;
  if (!initLoadChecked(list_, modules_[i].c_str(), currentModule())) return false;
  last_ = i;
  intact_ = true;
  keepIndex();
  selectFirst(list_);
  setStatus(dlg_, modules_[i].c_str());
  return true;
}

bool ModuleWalk::showLastHere() {
  if (intact_) return true;
  if (!initLoadChecked(list_, modules_[last_].c_str(), currentModule())) return false;
  intact_ = true;
  selectFirst(list_);
  setStatus(dlg_, modules_[last_].c_str());
  return true;
}

void ModuleWalk::showFirstHere() {
  char first[PATHLEN];
  copyString(first, fixedView(qnb[0].noteText));
  initLoadChecked(list_, first, currentModule());
  selectFirst(list_);
}

void ModuleWalk::putBackHere(ULONG current) {
  int m = last_;
  if (current == 1 && m > 0 && showLastHere()) {
    DATAMOD list[MAXMODS];
    std::memcpy(list, qnb, sizeof list);
    for (int k = count(); k < MAXMODS; ++k) list[k].noteText[0] = 0;
    DATAMOD chosen = list[m];
    list[m] = list[0];
    list[0] = chosen;
    if (writeQNBFile(qnbFilePath(), list)) {
      std::memcpy(qnb, list, sizeof qnb);
    } else {
      // The list as it was: the main window shows its current module.
      listErrorMsg(dlg_);
      showFirstHere();
    }
  } else if (left_) {
    showFirstHere();
  }
  setStatus(dlg_, currentModule().datFile.c_str());
}

MRESULT walkStep(MPARAM mp1, MPARAM mp2) {
  auto* walk = static_cast<ModuleWalk*>(mp1);
  auto* step = static_cast<const WalkStep*>(mp2);
  if (!walk || !step) return MRFROMLONG(0);
  return walk->carryOut(*step);
}
