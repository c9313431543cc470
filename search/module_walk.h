// The walk every global search makes over the module list: the modules in
// list order (the current module alone with "Current module only"), each
// shown in the main list while it is searched, and the main window put
// back afterwards.
//
// The walk runs on the search's worker, but what the main window shows is
// the main window's own: the worker asks (a message sent to the main
// dialog, WM_WALK), and the main dialog carries the step out on its own
// thread, on its current module, its list and its status line, and gives
// the walk a copy of the index it loaded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm.h"
#include "store/module_format.h"

// Sent by the walk to the main dialog: mp1 the ModuleWalk, mp2 the
// WalkStep. The main dialog answers with walkStep().
inline constexpr ULONG WM_WALK = WM_USER + 60;

// What the main dialog does first, on its thread, in the same step as a
// module is shown (the results of the module shown before go into their
// window): false, and the module is not shown.
using BeforeShow = std::function<bool()>;

struct WalkStep {
  enum class What {
    Show,       // show module `module` (returns 1 when the main list shows it)
    ShowLast,   // show the last module shown again (1 when it could)
    ShowFirst,  // show entry 0 of the module list again
    PutBack,    // the end of an interactive walk (see putMainWindowBack)
    Finish,     // the end of an accumulative walk
  } what;
  int module = 0;
  ULONG current = 0;                  // PutBack: the user's answer, 1 "~Current"
  const BeforeShow* first = nullptr;  // Show and Finish: done before, if any
};

class ModuleWalk {
 public:
  // The walk over `modules` (paths, in list order) for the main dialog
  // hwndDlg.
  ModuleWalk(HWND hwndDlg, std::vector<std::string> modules);

  int count() const { return static_cast<int>(modules_.size()); }
  const std::vector<std::string>& modules() const { return modules_; }
  HWND mainList() const { return list_; }

  // Makes module i the one the main list shows: module 0 is shown
  // already; a later one is loaded into the main list (it becomes the
  // main window's current module), its first item selected and the status
  // line names it. False when it cannot be loaded: the user has been told
  // and the walk goes on with the next module.
  bool show(int i);
  // The same, `first` done before in the same step (false: the module is
  // not shown, and show answers false).
  bool show(int i, const BeforeShow& first);
  // The index of the module shown, as the main window loaded it (module 0:
  // as it was when the walk began).
  const DAT* index() const { return index_; }
  // The last module the walk loaded, 0 while it has loaded none; a
  // module that could not be loaded never counts.
  int last() const { return last_; }
  // True once the walk has changed what the main list shows.
  bool left() const { return left_; }
  // The end of an interactive walk, m = last(): with `current` 1
  // ("~Current") module m becomes the current module (the module list
  // rewritten, entries 0 and m exchanged); otherwise the current module is
  // shown again. A module that could not be loaded never becomes the
  // current one.
  void putMainWindowBack(ULONG current);
  // The end of an accumulative walk: the current module shown again, its
  // first item selected; `first`, if any, done before in the same step.
  void finish(const BeforeShow* first = nullptr);

  // On the main dialog's thread: carries out a step the walk asked for.
  MRESULT carryOut(const WalkStep& step);

 private:
  MRESULT ask(const WalkStep& step);
  bool showHere(int i);
  bool showLastHere();
  void showFirstHere();
  void putBackHere(ULONG current);
  void keepIndex();

  HWND dlg_;
  HWND list_;
  std::vector<std::string> modules_;
  int last_ = 0;
  bool left_ = false;   // a module after entry 0 was loaded or tried
  bool intact_ = true;  // the main list shows module last_
  DAT index_[MAXRECS] = {};
};

// The modules a search walks: the leading non-empty entries of the module
// list (at most 50), or entry 0 alone with `currentOnly`. On the main
// window's thread.
std::vector<std::string> walkModules(bool currentOnly);

// The main dialog's answer to WM_WALK.
MRESULT walkStep(MPARAM mp1, MPARAM mp2);
