// The built-in window classes.
#include "platform/controls/control_procs.h"
#include "platform/win/window_table.h"

namespace pm::detail {

inline constexpr const char* kSysMenuClass = "#SysMenu";
inline constexpr const char* kMinMaxClass = "#MinMax";

// Under the lock.
void ensureBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  registerBuiltinClass(WC_FRAME, frameProc, 0, WindowKind::Frame);
  registerBuiltinClass(WC_TITLEBAR, titleBarProc, 0, WindowKind::TitleBar);
  registerBuiltinClass(kSysMenuClass, frameButtonProc, 0, WindowKind::SysMenu);
  registerBuiltinClass(kMinMaxClass, frameButtonProc, 0, WindowKind::MinMax);
  registerBuiltinClass(WC_BUTTON, buttonProc, 0, WindowKind::Button);
  registerBuiltinClass(WC_STATIC, staticProc, 0, WindowKind::Static);
  registerBuiltinClass(WC_MLE, mleProc, 0, WindowKind::Mle);
  registerBuiltinClass(WC_ENTRYFIELD, entryFieldProc, 0, WindowKind::EntryField);
  registerBuiltinClass(WC_LISTBOX, listBoxProc, 0, WindowKind::ListBox);
  registerBuiltinClass(WC_COMBOBOX, comboBoxProc, 0, WindowKind::ComboBox);
  registerBuiltinClass(WC_SPINBUTTON, spinButtonProc, 0, WindowKind::SpinButton);
  registerBuiltinClass(WC_MENU, menuProc, 0, WindowKind::Menu);
}

}  // namespace pm::detail
