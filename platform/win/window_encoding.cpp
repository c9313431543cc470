// The encoding of each window's texts, and what a screen reader calls it.
#include "platform/pm_win.h"
#include "platform/win/window_table.h"

namespace pm {

namespace detail {

TextEncoding encodingOfLocked(HWND hwnd) {
  Window* w = findWindow(hwnd);
  return w ? w->encoding : TextEncoding::Utf8;
}

TextEncoding encodingOf(HWND hwnd) {
  TreeLock lock;
  return encodingOfLocked(hwnd);
}

}  // namespace detail

BOOL setWindowEncoding(HWND hwnd, TextEncoding encoding) {
  {
    detail::TreeLock lock;
    detail::Window* w = detail::findWindow(hwnd);
    if (!w) return FALSE;
    if (w->encoding == encoding) return TRUE;
    w->encoding = encoding;
  }
  // The same bytes read anew: the driver shows them again, positions too.
  detail::notifyChanged(hwnd, kText | kContent | kSelection);
  return TRUE;
}

TextEncoding queryWindowEncoding(HWND hwnd) { return detail::encodingOf(hwnd); }

BOOL setAccessibleName(HWND hwnd, const std::string& name) {
  {
    detail::TreeLock lock;
    detail::Window* w = detail::findWindow(hwnd);
    if (!w) return FALSE;
    w->accessibleName = name;
  }
  detail::notifyChanged(hwnd, kState);
  return TRUE;
}

BOOL setAccessibleLabel(HWND control, HWND label) {
  {
    detail::TreeLock lock;
    detail::Window* w = detail::findWindow(control);
    if (!w || (label && !detail::findWindow(label))) return FALSE;
    w->label = label;
  }
  detail::notifyChanged(control, kState);
  return TRUE;
}

}  // namespace pm
