// The one-line text field shared by entry fields, combination boxes and
// spin buttons.
#include "platform/controls/field_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

// What a key asks of the field.
enum class KeyAction {
  None,
  Insert,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  SelectAll,
  Cut,
  Copy,
  Paste,
  ToggleInsert,
};

struct Key {
  KeyAction action = KeyAction::None;
  unsigned char ch = 0;  // the character of Insert
  bool extend = false;   // Shift: the selection grows from the anchor
  bool word = false;     // Ctrl: a word at a time
};

// What applying an edit did.
struct EditResult {
  bool changed = false;  // content
  bool moved = false;    // selection or cursor only
  bool refused = false;  // the limit, or a character the field does not take
};

bool isPrintable(USHORT ch) { return ch >= 0x20 && ch <= 0xFF && ch != 0x7F; }

Key classifyKey(USHORT fs, USHORT ch, USHORT vk) {
  Key key;
  key.extend = (fs & KC_SHIFT) != 0;
  key.word = (fs & KC_CTRL) != 0;
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_LEFT: key.action = KeyAction::Left; return key;
      case VK_RIGHT: key.action = KeyAction::Right; return key;
      case VK_HOME: key.action = KeyAction::Home; return key;
      case VK_END: key.action = KeyAction::End; return key;
      case VK_BACKSPACE: key.action = KeyAction::Backspace; return key;
      case VK_DELETE:
        key.action = (fs & KC_SHIFT) ? KeyAction::Cut : KeyAction::Delete;
        return key;
      case VK_INSERT:
        key.action = (fs & KC_SHIFT)  ? KeyAction::Paste
                     : (fs & KC_CTRL) ? KeyAction::Copy
                                      : KeyAction::ToggleInsert;
        return key;
      default:
        break;
    }
  }
  if (!(fs & KC_CHAR)) return key;
  if (fs & KC_CTRL) {
    switch (std::tolower(ch & 0xFF)) {
      case 'a': key.action = KeyAction::SelectAll; break;
      case 'c': key.action = KeyAction::Copy; break;
      case 'x': key.action = KeyAction::Cut; break;
      case 'v': key.action = KeyAction::Paste; break;
      default: break;
    }
    return key;
  }
  if (isPrintable(ch)) {
    key.action = KeyAction::Insert;
    key.ch = static_cast<unsigned char>(ch);
  }
  return key;
}

void selectRange(FieldText& f, size_t anchor, size_t cursor) {
  f.anchor = std::min(anchor, f.text.size());
  f.cursor = std::min(cursor, f.text.size());
}

// Replaces the selection with `s`; false when the result would pass the limit.
bool replaceSelection(FieldText& f, std::string_view s) {
  size_t from = f.selMin(), to = f.selMax();
  size_t length = f.text.size() - (to - from) + s.size();
  if (!s.empty() && length > f.limit) return false;
  f.text.replace(from, to - from, s);
  f.anchor = f.cursor = from + s.size();
  f.changed = true;
  return true;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

size_t wordLeft(const std::string& t, size_t i) {
  while (i > 0 && !isWordChar(t[i - 1])) --i;
  while (i > 0 && isWordChar(t[i - 1])) --i;
  return i;
}

size_t wordRight(const std::string& t, size_t i) {
  while (i < t.size() && isWordChar(t[i])) ++i;
  while (i < t.size() && !isWordChar(t[i])) ++i;
  return i;
}

EditResult moveCursor(FieldText& f, const Key& key) {
  size_t to = f.cursor;
  bool collapse = !key.extend && f.anchor != f.cursor;
  switch (key.action) {
    case KeyAction::Left:
      to = collapse && !key.word ? f.selMin() : key.word ? wordLeft(f.text, f.cursor)
                                                          : (f.cursor ? f.cursor - 1 : 0);
      break;
    case KeyAction::Right:
      to = collapse && !key.word ? f.selMax()
           : key.word            ? wordRight(f.text, f.cursor)
                                 : std::min(f.cursor + 1, f.text.size());
      break;
    case KeyAction::Home: to = 0; break;
    case KeyAction::End: to = f.text.size(); break;
    default: break;
  }
  size_t oldAnchor = f.anchor, oldCursor = f.cursor;
  f.cursor = to;
  if (!key.extend) f.anchor = to;
  return {false, f.anchor != oldAnchor || f.cursor != oldCursor, false};
}

EditResult insertChar(FieldText& f, unsigned char c) {
  if (f.overwrite && f.anchor == f.cursor && f.cursor < f.text.size()) {
    f.text[f.cursor] = static_cast<char>(c);
    f.anchor = ++f.cursor;
    f.changed = true;
    return {true, false, false};
  }
  char s = static_cast<char>(c);
  if (!replaceSelection(f, std::string_view(&s, 1))) return {false, false, true};
  return {true, false, false};
}

EditResult erase(FieldText& f, bool before) {
  if (f.anchor == f.cursor) {
    if (before ? f.cursor == 0 : f.cursor >= f.text.size()) return {};
    if (before)
      f.anchor = f.cursor - 1;
    else
      f.anchor = f.cursor + 1;
  }
  replaceSelection(f, {});
  return {true, false, false};
}

// Applies an editing key. Under the lock: calls nothing outside the field.
EditResult applyKey(FieldText& f, const Key& key, ULONG style, const FieldHooks& hooks) {
  switch (key.action) {
    case KeyAction::Insert:
      if (f.readOnly) return {};
      if (hooks.accepts && !hooks.accepts(style, key.ch)) return {false, false, true};
      return insertChar(f, key.ch);
    case KeyAction::Backspace:
    case KeyAction::Delete:
      if (f.readOnly) return {};
      return erase(f, key.action == KeyAction::Backspace);
    case KeyAction::SelectAll: {
      bool moved = f.anchor != 0 || f.cursor != f.text.size();
      selectRange(f, 0, f.text.size());
      return {false, moved, false};
    }
    case KeyAction::ToggleInsert:
      f.overwrite = !f.overwrite;
      return {};
    default:
      return moveCursor(f, key);
  }
}

// ------------------------------------------------------------ clipboard

bool putOnClipboard(const std::string& text) {
  if (!WinOpenClipbrd(0)) return false;
  WinEmptyClipbrd(0);
  BOOL ok = WinSetClipbrdData(0, reinterpret_cast<ULONGPTR>(text.c_str()), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(0);
  return ok != FALSE;
}

// The clipboard's text up to its first line end; false when it holds none.
bool clipboardLine(std::string* line) {
  if (!WinOpenClipbrd(0)) return false;
  const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(0, CF_TEXT));
  if (text) *line = std::string(text, std::strcspn(text, "\r\n"));
  WinCloseClipbrd(0);
  return text != nullptr;
}

// ------------------------------------------------------------ handlers

void afterEdit(HWND hwnd, const FieldHooks& hooks, const EditResult& r) {
  if (r.changed) {
    notifyChanged(hwnd, kContent | kText | kSelection);
    if (hooks.changed) hooks.changed(hwnd);
  } else if (r.moved) {
    notifyChanged(hwnd, kSelection);
  }
}

// The selected text, or nothing for an unreadable field.
bool selectedText(const FieldText& f, std::string* text) {
  if (f.unreadable || f.anchor == f.cursor) return false;
  *text = f.text.substr(f.selMin(), f.selMax() - f.selMin());
  return true;
}

MRESULT copySelection(const FieldText& f) {
  std::string text;
  if (!selectedText(f, &text)) return MRFROMLONG(FALSE);
  return MRFROMLONG(putOnClipboard(text) ? TRUE : FALSE);
}

MRESULT clearSelection(HWND hwnd, FieldText& f, const FieldHooks& hooks) {
  if (f.readOnly || f.anchor == f.cursor) return MRFROMLONG(FALSE);
  {
    TreeLock lock;
    replaceSelection(f, {});
  }
  afterEdit(hwnd, hooks, {true, false, false});
  return MRFROMLONG(TRUE);
}

MRESULT cutSelection(HWND hwnd, FieldText& f, const FieldHooks& hooks) {
  if (f.readOnly) return MRFROMLONG(FALSE);
  if (!LONGFROMMR(copySelection(f))) return MRFROMLONG(FALSE);
  return clearSelection(hwnd, f, hooks);
}

// Pastes what fits; the rest of a text that passes the limit is cut off
// with a warning beep.
MRESULT paste(HWND hwnd, FieldText& f, const FieldHooks& hooks) {
  if (f.readOnly) return MRFROMLONG(FALSE);
  std::string line;
  if (!clipboardLine(&line)) return MRFROMLONG(FALSE);
  bool cut = false;
  {
    TreeLock lock;
    size_t room = f.limit - std::min(f.limit, f.text.size() - (f.selMax() - f.selMin()));
    if (line.size() > room) {
      line.resize(room);
      cut = true;
    }
    replaceSelection(f, line);
  }
  afterEdit(hwnd, hooks, {true, false, false});
  if (cut) WinAlarm(HWND_DESKTOP, WA_WARNING);
  return MRFROMLONG(TRUE);
}

MRESULT handleChar(HWND hwnd, FieldText& f, const FieldHooks& hooks, const Key& key) {
  switch (key.action) {
    case KeyAction::Cut: return WinSendMsg(hwnd, EM_CUT, nullptr, nullptr);
    case KeyAction::Copy: return WinSendMsg(hwnd, EM_COPY, nullptr, nullptr);
    case KeyAction::Paste: return WinSendMsg(hwnd, EM_PASTE, nullptr, nullptr);
    default: break;
  }
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  for (int attempt = 0;; ++attempt) {
    EditResult r;
    {
      TreeLock lock;
      r = applyKey(f, key, style, hooks);
    }
    afterEdit(hwnd, hooks, r);
    if (!r.refused) break;
    // The owner may make room (EN_OVERFLOW) once; otherwise a beep.
    bool full = key.action == KeyAction::Insert && !(hooks.accepts && !hooks.accepts(style, key.ch));
    if (attempt == 0 && full && hooks.overflow && hooks.overflow(hwnd)) continue;
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    break;
  }
  return MRFROMLONG(TRUE);
}

MRESULT setSelection(HWND hwnd, FieldText& f, LONG anchor, LONG cursor) {
  bool moved;
  {
    TreeLock lock;
    size_t oldAnchor = f.anchor, oldCursor = f.cursor;
    selectRange(f, static_cast<size_t>(std::max<LONG>(anchor, 0)),
           static_cast<size_t>(std::max<LONG>(cursor, 0)));
    moved = f.anchor != oldAnchor || f.cursor != oldCursor;
  }
  if (moved) notifyChanged(hwnd, kSelection);
  return MRFROMLONG(TRUE);
}

template <typename T>
MRESULT setState(HWND hwnd, T& member, T value) {
  T old = member;
  {
    TreeLock lock;
    member = value;
  }
  if (old != value) notifyChanged(hwnd, kState);
  return MRFROMLONG(static_cast<ULONG>(old));
}

MRESULT queryChanged(FieldText& f) {
  bool was = f.changed;
  {
    TreeLock lock;
    f.changed = false;
  }
  return MRFROMLONG(was ? TRUE : FALSE);
}

MRESULT setFirstChar(HWND hwnd, FieldText& f, LONG first) {
  LONG clamped = std::clamp<LONG>(first, 0, static_cast<LONG>(f.text.size()));
  setState(hwnd, f.firstChar, clamped);
  return MRFROMLONG(first == clamped ? TRUE : FALSE);
}

bool handleKey(HWND hwnd, FieldText& f, const FieldHooks& hooks, MPARAM mp1, MPARAM mp2,
               MRESULT* result) {
  USHORT fs = SHORT1FROMMP(mp1);
  if (fs & (KC_KEYUP | KC_ALT)) return false;
  Key key = classifyKey(fs, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
  if (key.action == KeyAction::None) return false;
  *result = handleChar(hwnd, f, hooks, key);
  return true;
}

}  // namespace

std::string FieldText::shown() const { return unreadable ? std::string(text.size(), '*') : text; }

void FieldText::fillView(WindowView& view) const {
  view.editText = shown();
  view.text = view.editText;
  view.anchor = static_cast<LONG>(anchor);
  view.cursor = static_cast<LONG>(cursor);
  view.textLimit = static_cast<LONG>(limit);
  view.readOnly = readOnly;
  view.changed = changed;
}

MRESULT notifyControlOwner(HWND hwnd, USHORT code, MPARAM mp2) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return nullptr;
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

void setFieldText(HWND hwnd, FieldText& field, const FieldHooks& hooks, const std::string& text) {
  std::string now = text.substr(0, field.limit);
  bool changed = now != field.text;
  {
    TreeLock lock;
    field.text = std::move(now);
    field.anchor = field.cursor = 0;
    field.firstChar = 0;
    if (changed) field.changed = true;
  }
  notifyChanged(hwnd, kContent | kText | kSelection);
  if (changed && hooks.changed) hooks.changed(hwnd);
}

bool fieldMessage(HWND hwnd, FieldText& field, const FieldHooks& hooks, ULONG msg, MPARAM mp1,
                  MPARAM mp2, MRESULT* result) {
  switch (msg) {
    case WM_CHAR:
      return handleKey(hwnd, field, hooks, mp1, mp2, result);
    case WM_SETWINDOWPARAMS:
      setFieldText(hwnd, field, hooks, mp1 ? static_cast<const char*>(mp1) : "");
      *result = MRFROMLONG(TRUE);
      return true;
    case WM_QUERYWINDOWPARAMS:
      if (mp1) *static_cast<std::string*>(mp1) = field.text;
      *result = MRFROMLONG(mp1 ? TRUE : FALSE);
      return true;
    case WM_PMI_EDITSEL:
      WinSetFocus(HWND_DESKTOP, hwnd);
      *result = setSelection(hwnd, field, static_cast<LONG>(LONGFROMMP(mp1)),
                             static_cast<LONG>(LONGFROMMP(mp2)));
      return true;
    case EM_SETSEL:
      *result = setSelection(hwnd, field, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return true;
    case EM_QUERYSEL:
      *result = MRFROM2SHORT(static_cast<USHORT>(field.selMin()), static_cast<USHORT>(field.selMax()));
      return true;
    case EM_SETTEXTLIMIT:
      setState<size_t>(hwnd, field.limit, SHORT1FROMMP(mp1));
      *result = MRFROMLONG(TRUE);
      return true;
    case EM_QUERYCHANGED:
      *result = queryChanged(field);
      return true;
    case EM_QUERYREADONLY:
      *result = MRFROMLONG(field.readOnly ? TRUE : FALSE);
      return true;
    case EM_SETREADONLY:
      *result = setState(hwnd, field.readOnly, SHORT1FROMMP(mp1) != 0);
      return true;
    case EM_SETINSERTMODE: {
      bool wasInsert = !field.overwrite;
      setState(hwnd, field.overwrite, SHORT1FROMMP(mp1) == 0);
      *result = MRFROMLONG(wasInsert ? TRUE : FALSE);
      return true;
    }
    case EM_QUERYFIRSTCHAR:
      *result = MRFROMLONG(static_cast<ULONG>(field.firstChar));
      return true;
    case EM_SETFIRSTCHAR:
      *result = setFirstChar(hwnd, field, static_cast<SHORT>(SHORT1FROMMP(mp1)));
      return true;
    case EM_COPY:
      *result = copySelection(field);
      return true;
    case EM_CUT:
      *result = cutSelection(hwnd, field, hooks);
      return true;
    case EM_CLEAR:
      *result = clearSelection(hwnd, field, hooks);
      return true;
    case EM_PASTE:
      *result = paste(hwnd, field, hooks);
      return true;
    default:
      return false;
  }
}

}  // namespace pm::detail
