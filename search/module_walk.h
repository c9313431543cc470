// The walk every global search makes over the module list: the modules in
// list order (the current module alone with "Current module only"), each
// shown in the main list while it is searched, and the main window put
// back afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"

class ModuleWalk {
 public:
  // The modules to search: the leading non-empty entries of the module
  // list (at most 50), or entry 0 alone when CURMODONLY is set. hwndDlg
  // is the main dialog.
  explicit ModuleWalk(HWND hwndDlg);

  int count() const { return static_cast<int>(modules_.size()); }
  const std::vector<std::string>& modules() const { return modules_; }
  HWND mainList() const { return list_; }

  // Makes module i the one the main list shows: module 0 is shown
  // already; a later one is loaded into the main list (its index becomes
  // recIndex and FIXEDLEN), its first item selected and the status line
  // names it. False when it cannot be loaded: the user has been told and
  // the walk goes on with the next module.
  bool show(int i);
  // The last module the walk loaded, 0 while it has loaded none; a
  // module that could not be loaded never counts.
  int last() const { return last_; }
  // Makes the main list show module last() again when a module after it
  // could not be loaded (which left the main list empty). False when it
  // cannot be loaded now: the user has been told.
  bool showLast();
  // True once the walk has changed what the main list shows.
  bool left() const { return left_; }
  // Loads entry 0 of the module list into the main list again, its first
  // item selected.
  void showFirst();

 private:
  HWND dlg_;
  HWND list_;
  std::vector<std::string> modules_;
  int last_ = 0;
  bool left_ = false;    // a module after entry 0 was loaded or tried
  bool intact_ = true;   // the main list shows module last_
};
