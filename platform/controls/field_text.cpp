// The one-line text field shared by entry fields, combination boxes and
// spin buttons.
#include "platform/controls/field_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/controls/typed_chars.h"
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
  Undo,
  Redo,
};

struct Key {
  KeyAction action = KeyAction::None;
  char32_t ch = 0;      // the character of Insert
  bool extend = false;  // Shift: the selection grows from the anchor
  bool word = false;    // Ctrl: a word at a time
};

// What applying an edit did.
struct EditResult {
  bool changed = false;  // content
  bool moved = false;    // selection or cursor only
  bool refused = false;  // the limit, or a character the field does not take
};

Key classifyKey(USHORT fs, char32_t ch, USHORT vk) {
  Key key;
  key.extend = (fs & KC_SHIFT) != 0;
  key.word = (fs & KC_CTRL) != 0;
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_LEFT:
        key.action = KeyAction::Left;
        return key;
      case VK_RIGHT:
        key.action = KeyAction::Right;
        return key;
      case VK_HOME:
        key.action = KeyAction::Home;
        return key;
      case VK_END:
        key.action = KeyAction::End;
        return key;
      case VK_BACKSPACE:
        // Alt+Backspace undoes, with Shift it redoes.
        if (fs & KC_ALT)
          key.action = (fs & KC_CTRL) ? KeyAction::None : (fs & KC_SHIFT) ? KeyAction::Redo : KeyAction::Undo;
        else
          key.action = KeyAction::Backspace;
        return key;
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
    switch (ch < 0x80 ? std::tolower(static_cast<int>(ch)) : 0) {
      case 'a':
        key.action = KeyAction::SelectAll;
        break;
      case 'c':
        key.action = KeyAction::Copy;
        break;
      case 'x':
        key.action = KeyAction::Cut;
        break;
      case 'v':
        key.action = KeyAction::Paste;
        break;
      case 'z':
        key.action = (fs & KC_SHIFT) ? KeyAction::Redo : KeyAction::Undo;
        break;
      case 'y':
        key.action = KeyAction::Redo;
        break;
      default:
        break;
    }
    return key;
  }
  if (isTypableChar(ch)) {
    key.action = KeyAction::Insert;
    key.ch = ch;
  }
  return key;
}

// Positions inside a character move back to its start.
void selectRange(FieldText& f, size_t anchor, size_t cursor, TextEncoding encoding) {
  f.anchor = charBoundaryAtOrBefore(f.text, std::min(anchor, f.text.size()), encoding);
  f.cursor = charBoundaryAtOrBefore(f.text, std::min(cursor, f.text.size()), encoding);
  f.history.close();
}

LONG longOf(size_t n) { return static_cast<LONG>(n); }

// Replaces the selection with `s`, as the message `kind` asks (WM_CHAR
// for typing), kept for undo; false when the result would pass the limit.
bool replaceSelection(FieldText& f, std::string_view s, ULONG kind) {
  size_t from = f.selMin(), to = f.selMax();
  size_t length = f.text.size() - (to - from) + s.size();
  if (!s.empty() && length > f.limit) return false;
  TextChange change{
      longOf(from), f.text.substr(from, to - from), std::string(s), longOf(f.anchor), longOf(f.cursor), 0, 0,
      kind};
  f.text.replace(from, to - from, s);
  f.anchor = f.cursor = from + s.size();
  f.changed = true;
  change.anchorAfter = change.cursorAfter = longOf(f.cursor);
  if (change.removed != change.inserted)
    f.history.record(std::move(change), kind == WM_CHAR ? Joining::Typing : Joining::Alone);
  return true;
}

enum class Step { Undo, Redo };

// Takes back the newest change, or makes the last one undone again.
EditResult undoStep(FieldText& f, Step step) {
  bool undo = step == Step::Undo;
  if (f.readOnly || !(undo ? f.history.canUndo() : f.history.canRedo())) return {};
  const TextChange& c = undo ? f.history.nextUndo() : f.history.nextRedo();
  const std::string& out = undo ? c.inserted : c.removed;
  const std::string& in = undo ? c.removed : c.inserted;
  size_t pos = std::min(static_cast<size_t>(c.pos), f.text.size());
  f.text.replace(pos, std::min(out.size(), f.text.size() - pos), in);
  f.anchor = static_cast<size_t>(undo ? c.anchorBefore : c.anchorAfter);
  f.cursor = static_cast<size_t>(undo ? c.cursorBefore : c.cursorAfter);
  f.anchor = std::min(f.anchor, f.text.size());
  f.cursor = std::min(f.cursor, f.text.size());
  if (undo)
    f.history.undone();
  else
    f.history.redone();
  f.changed = true;
  return {true, false, false};
}

// Every byte of a character beyond ASCII counts as a word's, so words end
// on character boundaries.
bool isWordChar(char c) {
  auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || std::isalnum(b) || c == '_';
}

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

EditResult moveCursor(FieldText& f, const Key& key, TextEncoding encoding) {
  size_t to = f.cursor;
  bool collapse = !key.extend && f.anchor != f.cursor;
  switch (key.action) {
    case KeyAction::Left:
      to = collapse && !key.word ? f.selMin()
           : key.word            ? wordLeft(f.text, f.cursor)
                                 : prevCharBoundary(f.text, f.cursor, encoding);
      break;
    case KeyAction::Right:
      to = collapse && !key.word ? f.selMax()
           : key.word            ? wordRight(f.text, f.cursor)
                                 : nextCharBoundary(f.text, f.cursor, encoding);
      break;
    case KeyAction::Home:
      to = 0;
      break;
    case KeyAction::End:
      to = f.text.size();
      break;
    default:
      break;
  }
  size_t oldAnchor = f.anchor, oldCursor = f.cursor;
  f.cursor = to;
  if (!key.extend) f.anchor = to;
  f.history.close();
  return {false, f.anchor != oldAnchor || f.cursor != oldCursor, false};
}

// A typed character's bytes in place of the selection, or in overwrite
// mode of the character at the cursor.
EditResult insertChar(FieldText& f, std::string_view bytes, TextEncoding encoding) {
  size_t anchor = f.anchor;
  if (f.overwrite && f.anchor == f.cursor && f.cursor < f.text.size())
    f.anchor = nextCharBoundary(f.text, f.cursor, encoding);
  if (!replaceSelection(f, bytes, WM_CHAR)) {
    f.anchor = anchor;
    return {false, false, true};
  }
  return {true, false, false};
}

// Backspace and Delete: the selection, or the character (with Ctrl the
// word) before or after the cursor.
EditResult erase(FieldText& f, bool before, bool word, TextEncoding encoding) {
  if (f.anchor == f.cursor) {
    if (before ? f.cursor == 0 : f.cursor >= f.text.size()) return {};
    if (before)
      f.anchor = word ? wordLeft(f.text, f.cursor) : prevCharBoundary(f.text, f.cursor, encoding);
    else
      f.anchor = word ? wordRight(f.text, f.cursor) : nextCharBoundary(f.text, f.cursor, encoding);
  }
  replaceSelection(f, {}, WM_CHAR);
  return {true, false, false};
}

// Applies an editing key; `bytes` is the typed character in the field's
// encoding. Under the lock: calls nothing outside the field.
EditResult applyKey(FieldText& f, const Key& key, std::string_view bytes, TextEncoding encoding) {
  switch (key.action) {
    case KeyAction::Insert:
      if (f.readOnly) return {};
      return insertChar(f, bytes, encoding);
    case KeyAction::Backspace:
    case KeyAction::Delete:
      if (f.readOnly) return {};
      return erase(f, key.action == KeyAction::Backspace, key.word, encoding);
    case KeyAction::SelectAll: {
      bool moved = f.anchor != 0 || f.cursor != f.text.size();
      selectRange(f, 0, f.text.size(), encoding);
      return {false, moved, false};
    }
    case KeyAction::ToggleInsert:
      f.overwrite = !f.overwrite;
      return {};
    case KeyAction::Undo:
    case KeyAction::Redo:
      return undoStep(f, key.action == KeyAction::Undo ? Step::Undo : Step::Redo);
    default:
      return moveCursor(f, key, encoding);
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

// The selection onto the clipboard, as UTF-8.
MRESULT copySelection(HWND hwnd, const FieldText& f) {
  std::string text;
  if (!selectedText(f, &text)) return MRFROMLONG(FALSE);
  return MRFROMLONG(putOnClipboard(toUtf8(text, encodingOf(hwnd))) ? TRUE : FALSE);
}

// A character the encoding cannot store: the owner tells the user, or
// else the alarm sounds.
void refuseUnstorable(HWND hwnd, const FieldHooks& hooks, char32_t ch) {
  if (!hooks.unstorable || !hooks.unstorable(hwnd, ch)) WinAlarm(HWND_DESKTOP, WA_WARNING);
}

MRESULT clearSelection(HWND hwnd, FieldText& f, const FieldHooks& hooks) {
  if (f.readOnly || f.anchor == f.cursor) return MRFROMLONG(FALSE);
  {
    TreeLock lock;
    replaceSelection(f, {}, EM_CLEAR);
  }
  afterEdit(hwnd, hooks, {true, false, false});
  return MRFROMLONG(TRUE);
}

MRESULT cutSelection(HWND hwnd, FieldText& f, const FieldHooks& hooks) {
  if (f.readOnly) return MRFROMLONG(FALSE);
  if (!LONGFROMMR(copySelection(hwnd, f))) return MRFROMLONG(FALSE);
  return clearSelection(hwnd, f, hooks);
}

// Pastes the first line of the clipboard's text, or of `dropped` (UTF-8),
// in the field's encoding; a text with a character it cannot store is
// refused whole. What passes the limit is cut off (at a character) with a
// warning beep.
MRESULT paste(HWND hwnd, FieldText& f, const FieldHooks& hooks, const char* dropped) {
  if (f.readOnly) return MRFROMLONG(FALSE);
  std::string utf8;
  if (dropped)
    utf8.assign(dropped, std::strcspn(dropped, "\r\n"));
  else if (!clipboardLine(&utf8))
    return MRFROMLONG(FALSE);
  TextEncoding encoding = encodingOf(hwnd);
  std::string line;
  Unstorable bad;
  if (!fromUtf8(utf8, encoding, line, &bad)) {
    refuseUnstorable(hwnd, hooks, bad.ch);
    return MRFROMLONG(FALSE);
  }
  bool cut = false;
  {
    TreeLock lock;
    size_t room = f.limit - std::min(f.limit, f.text.size() - (f.selMax() - f.selMin()));
    if (line.size() > room) {
      line.resize(fitPrefix(line, room, encoding));
      cut = true;
    }
    replaceSelection(f, line, EM_PASTE);
  }
  afterEdit(hwnd, hooks, {true, false, false});
  if (cut) WinAlarm(HWND_DESKTOP, WA_WARNING);
  return MRFROMLONG(TRUE);
}

MRESULT handleChar(HWND hwnd, FieldText& f, const FieldHooks& hooks, const Key& key) {
  switch (key.action) {
    case KeyAction::Cut:
      return WinSendMsg(hwnd, EM_CUT, nullptr, nullptr);
    case KeyAction::Copy:
      return WinSendMsg(hwnd, EM_COPY, nullptr, nullptr);
    case KeyAction::Paste:
      return WinSendMsg(hwnd, EM_PASTE, nullptr, nullptr);
    default:
      break;
  }
  TextEncoding encoding = encodingOf(hwnd);
  std::string bytes;
  if (key.action == KeyAction::Insert && !f.readOnly) {
    if (hooks.accepts && !hooks.accepts(WinQueryWindowULong(hwnd, QWL_STYLE), key.ch)) {
      WinAlarm(HWND_DESKTOP, WA_WARNING);
      return MRFROMLONG(TRUE);
    }
    if (!encodeChar(key.ch, encoding, bytes)) {
      refuseUnstorable(hwnd, hooks, key.ch);
      return MRFROMLONG(TRUE);
    }
  }
  for (int attempt = 0;; ++attempt) {
    EditResult r;
    {
      TreeLock lock;
      r = applyKey(f, key, bytes, encoding);
    }
    afterEdit(hwnd, hooks, r);
    if (!r.refused) break;
    // The owner may make room (EN_OVERFLOW) once; otherwise a beep.
    if (attempt == 0 && hooks.overflow && hooks.overflow(hwnd)) continue;
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    break;
  }
  return MRFROMLONG(TRUE);
}

MRESULT setSelection(HWND hwnd, FieldText& f, LONG anchor, LONG cursor) {
  bool moved;
  TextEncoding encoding = encodingOf(hwnd);
  {
    TreeLock lock;
    size_t oldAnchor = f.anchor, oldCursor = f.cursor;
    selectRange(f, static_cast<size_t>(std::max<LONG>(anchor, 0)),
                static_cast<size_t>(std::max<LONG>(cursor, 0)), encoding);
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

bool handleKey(HWND hwnd, FieldText& f, const FieldHooks& hooks, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  USHORT fs = SHORT1FROMMP(mp1);
  USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  if ((fs & KC_KEYUP) || ((fs & KC_ALT) && vk != VK_BACKSPACE)) return false;
  Key key = classifyKey(fs, keyCharacter(mp2), vk);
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
  std::string now = text.substr(0, fitPrefix(text, field.limit, encodingOf(hwnd)));
  bool changed = now != field.text;
  {
    TreeLock lock;
    field.text = std::move(now);
    field.anchor = field.cursor = 0;
    field.firstChar = 0;
    // A text the program puts in is where undo starts.
    field.history.clear();
    if (changed) field.changed = true;
  }
  notifyChanged(hwnd, kContent | kText | kSelection);
  if (changed && hooks.changed) hooks.changed(hwnd);
}

bool fieldMessage(HWND hwnd, FieldText& field, const FieldHooks& hooks, ULONG msg, MPARAM mp1, MPARAM mp2,
                  MRESULT* result) {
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
      *result =
          setSelection(hwnd, field, static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)));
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
      *result = copySelection(hwnd, field);
      return true;
    case EM_CUT:
      *result = cutSelection(hwnd, field, hooks);
      return true;
    case EM_CLEAR:
      *result = clearSelection(hwnd, field, hooks);
      return true;
    case EM_PASTE:
      *result = paste(hwnd, field, hooks, static_cast<const char*>(mp1));
      return true;
    case WM_PMI_DROPTEXT: {
      std::unique_ptr<std::string> text(static_cast<std::string*>(mp1));
      WinSetFocus(HWND_DESKTOP, hwnd);
      *result = text ? WinSendMsg(hwnd, EM_PASTE, MPFROMP(text->c_str()), nullptr) : MRFROMLONG(FALSE);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pm::detail
