// The multi-line entry field (MLE).
//
// The text model is mle_text.h; this file is the window: selection, text
// limit, undo of the last change, read-only mode, the import/export buffer,
// the clipboard, typing and the notifications to the owner.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls/control_procs.h"
#include "platform/controls/mle_text.h"
#include "platform/controls/typed_chars.h"
#include "platform/controls/undo_history.h"
#include "platform/display/driver.h"
#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

constexpr LONG kNoLimit = -1;

struct Selection {
  LONG anchor = 0;  // where the selection was started
  LONG cursor = 0;  // where the cursor stands

  LONG min() const { return std::min(anchor, cursor); }
  LONG max() const { return std::max(anchor, cursor); }
  bool empty() const { return anchor == cursor; }
};

// Fields that fillView reads change under the lock.
struct MleData : ControlData {
  MleText text;                            // the text held
  Selection sel;                           // anchor and cursor
  LONG limit = kNoLimit;                   // most CF_TEXT bytes, kNoLimit for none
  LONG firstChar = 0;                      // first position shown at the top (a line start)
  bool readOnly = false;                   // no typing, cut, paste or clear
  bool wordWrap = false;                   // the driver wraps long lines
  bool changed = false;                    // the text changed since MLM_SETCHANGED(FALSE)
  bool undoEnabled = true;                 // false with MLS_DISABLEUNDO
  UndoHistory history;                     // the changes to undo and redo
  TextFormat format = TextFormat::CfText;  // import/export format
  char* transfer = nullptr;                // the program's import/export buffer
  ULONG transferSize = 0;                  // its size in bytes
  LONG crImportEnd = -1;                   // an import ended in a lone CR here
  bool refreshDisabled = false;            // MLM_DISABLEREFRESH in force
  uint32_t heldChanges = 0;                // driver changes held back meanwhile

  void fillView(WindowView& view) const override {
    view.editText = text.chars();
    view.text = exportChars(text.chars(), TextFormat::CfText);
    view.anchor = sel.anchor;
    view.cursor = sel.cursor;
    view.textLimit = limit;
    view.readOnly = readOnly;
    view.wordWrap = wordWrap;
    view.changed = changed;
    view.firstChar = firstChar;
  }
};

// How the selection follows an edit.
enum class Caret {
  AfterEdit,  // collapsed after the new characters
  Follow,     // anchor and cursor keep their places in the text around the edit
  Start,      // collapsed at the start of the text
};

// A refused change beeps only when a person made it.
enum class Origin { Program, Person };

// Whether the text limit bounds a change.
enum class Bound { Limit, None };

struct Edit {
  LONG pos = 0;       // first character replaced
  LONG count = 0;     // characters replaced
  std::string chars;  // characters put in their place
  ULONG kind = 0;     // the message asking for it (WM_CHAR for typing)
  Caret caret = Caret::AfterEdit;
  Origin origin = Origin::Program;
  Bound bound = Bound::Limit;
};

std::shared_ptr<MleData> dataOf(HWND hwnd) { return controlData<MleData>(hwnd); }

LONG sizeOf(std::string_view s) { return static_cast<LONG>(s.size()); }

// Bytes of characters in the CF_TEXT format.
LONG cfBytes(std::string_view chars) {
  return sizeOf(chars) + static_cast<LONG>(std::count(chars.begin(), chars.end(), '\n'));
}

// An insertion point: -1 is the cursor, others are clamped to the text.
LONG resolve(const MleData& d, LONG ipt) {
  if (ipt == -1) return d.sel.cursor;
  return std::clamp<LONG>(ipt, 0, d.text.length());
}

USHORT saturate(LONG pos) { return static_cast<USHORT>(std::clamp<LONG>(pos, 0, 0xFFFF)); }

std::optional<TextFormat> formatFrom(ULONG value) {
  switch (value) {
    case MLFIE_CFTEXT:
      return TextFormat::CfText;
    case MLFIE_NOTRANS:
      return TextFormat::NoTrans;
    case MLFIE_WINFMT:
      return TextFormat::WinFmt;
    default:
      return std::nullopt;
  }
}

void notifyOwner(HWND hwnd, USHORT code) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

// Tells the driver, or holds the news while refresh is off.
void show(HWND hwnd, MleData& d, uint32_t changes) {
  if (d.refreshDisabled) {
    d.heldChanges |= changes;
    return;
  }
  notifyChanged(hwnd, changes);
}

// Whole lines that fit the window's height (at least one).
LONG visibleRows(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  LONG cell = std::max<LONG>(1, displayMetrics().charHeight);
  return std::max<LONG>(1, swp.cy / cell);
}

// Scrolls by whole lines so the cursor's line is shown. Under the lock.
void keepCursorVisibleLocked(MleData& d, LONG rows) {
  LONG first = d.text.lineFromChar(d.firstChar);
  LONG line = d.text.lineFromChar(d.sel.cursor);
  if (line < first)
    first = line;
  else if (line >= first + rows)
    first = line - rows + 1;
  d.firstChar = d.text.charFromLine(first);
}

// A position after the edit [pos, pos + count) -> `added` characters.
LONG follow(LONG p, LONG pos, LONG count, LONG added) {
  if (p > pos + count || (p == pos + count && count > 0)) return p - count + added;
  return p > pos ? pos : p;
}

// How a change joins the step before it in the history.
Joining joiningOf(ULONG kind) {
  if (kind == WM_CHAR) return Joining::Typing;
  if (kind == MLM_IMPORT) return Joining::Import;
  return Joining::Alone;
}

// Under the lock.
void recordUndoLocked(MleData& d, const Edit& e, std::string removed, Selection before) {
  if (!d.undoEnabled) return;
  d.history.record(TextChange{e.pos, std::move(removed), e.chars, before.anchor, before.cursor, d.sel.anchor,
                              d.sel.cursor, e.kind},
                   joiningOf(e.kind));
}

// True when replacing `count` characters at `pos` with `chars` stays in
// the limit. A change that does not make the text longer always does, so
// a text above a lowered limit can still be cut down.
bool fitsLimit(const MleData& d, LONG pos, LONG count, std::string_view chars) {
  if (d.limit == kNoLimit) return true;
  LONG now = d.text.cfTextLength();
  LONG after = now - d.text.formatLength(pos, count, TextFormat::CfText) + cfBytes(chars);
  return after <= d.limit || after <= now;
}

void refuseOverflow(HWND hwnd, Origin origin) {
  notifyOwner(hwnd, MLN_OVERFLOW);
  if (origin == Origin::Person) WinAlarm(HWND_DESKTOP, WA_WARNING);
}

// A character the editor's encoding cannot store: the owner tells the
// user, or else a person hears the alarm.
void refuseUnstorable(HWND hwnd, char32_t ch, Origin origin) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  bool told = owner && WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, MLN_UNSTORABLE),
                                  MPFROMLONG(static_cast<ULONG>(ch)));
  if (!told && origin == Origin::Person) WinAlarm(HWND_DESKTOP, WA_WARNING);
}

TextEncoding encodingOfEditor(HWND hwnd) { return encodingOf(hwnd); }

// A position inside a character moves back to its start.
LONG onBoundary(const MleData& d, LONG pos, TextEncoding encoding) {
  return static_cast<LONG>(charBoundaryAtOrBefore(d.text.chars(), static_cast<size_t>(pos), encoding));
}

// Makes a change: the limit, the text, the selection, undo, the driver and
// MLN_CHANGE. False when the limit refused it; a change of nothing is no
// change and sends nothing.
bool applyEdit(HWND hwnd, MleData& d, Edit e) {
  e.pos = std::clamp<LONG>(e.pos, 0, d.text.length());
  e.count = std::clamp<LONG>(e.count, 0, d.text.length() - e.pos);
  if (e.count == 0 && e.chars.empty()) return true;
  if (e.bound == Bound::Limit && !fitsLimit(d, e.pos, e.count, e.chars)) {
    refuseOverflow(hwnd, e.origin);
    return false;
  }
  LONG rows = visibleRows(hwnd);
  {
    TreeLock lock;
    Selection before = d.sel;
    std::string removed = d.text.slice(e.pos, e.count);
    d.text.replace(e.pos, e.count, e.chars);
    LONG added = sizeOf(e.chars);
    switch (e.caret) {
      case Caret::AfterEdit:
        d.sel = {e.pos + added, e.pos + added};
        break;
      case Caret::Follow:
        d.sel = {follow(d.sel.anchor, e.pos, e.count, added), follow(d.sel.cursor, e.pos, e.count, added)};
        break;
      case Caret::Start:
        d.sel = {0, 0};
        d.firstChar = 0;
        break;
    }
    recordUndoLocked(d, e, std::move(removed), before);
    d.changed = true;
    d.crImportEnd = -1;
    keepCursorVisibleLocked(d, rows);
  }
  show(hwnd, d, kContent | kText | kSelection | kState);
  notifyOwner(hwnd, MLN_CHANGE);
  return true;
}

// Replaces the selection, as typing, MLM_INSERT and a paste do.
bool replaceSelection(HWND hwnd, MleData& d, std::string chars, ULONG kind, Origin origin) {
  return applyEdit(
      hwnd, d,
      Edit{d.sel.min(), d.sel.max() - d.sel.min(), std::move(chars), kind, Caret::AfterEdit, origin});
}

MRESULT setSelection(HWND hwnd, MleData& d, LONG anchor, LONG cursor) {
  LONG rows = visibleRows(hwnd);
  TextEncoding encoding = encodingOfEditor(hwnd);
  {
    TreeLock lock;
    d.sel = {onBoundary(d, std::clamp<LONG>(anchor, 0, d.text.length()), encoding),
             onBoundary(d, std::clamp<LONG>(cursor, 0, d.text.length()), encoding)};
    d.history.close();
    keepCursorVisibleLocked(d, rows);
  }
  show(hwnd, d, kSelection);
  return MRFROMLONG(TRUE);
}

// ------------------------------------------------------------ undo

enum class Step { Undo, Redo };

// Takes back the newest step of the history, or makes the last one
// undone again: the text and the selection as they were.
MRESULT undoStep(HWND hwnd, MleData& d, Step step) {
  bool undo = step == Step::Undo;
  if (d.readOnly || !(undo ? d.history.canUndo() : d.history.canRedo())) return MRFROMLONG(FALSE);
  const TextChange& c = undo ? d.history.nextUndo() : d.history.nextRedo();
  const std::string& out = undo ? c.inserted : c.removed;
  const std::string& in = undo ? c.removed : c.inserted;
  if (!fitsLimit(d, c.pos, sizeOf(out), in)) {
    refuseOverflow(hwnd, Origin::Program);
    return MRFROMLONG(FALSE);
  }
  LONG rows = visibleRows(hwnd);
  {
    TreeLock lock;
    d.text.replace(c.pos, sizeOf(out), in);
    d.sel = undo ? Selection{c.anchorBefore, c.cursorBefore} : Selection{c.anchorAfter, c.cursorAfter};
    if (undo)
      d.history.undone();
    else
      d.history.redone();
    d.changed = true;
    d.crImportEnd = -1;
    keepCursorVisibleLocked(d, rows);
  }
  show(hwnd, d, kContent | kText | kSelection | kState);
  notifyOwner(hwnd, MLN_CHANGE);
  return MRFROMLONG(TRUE);
}

// MPFROM2SHORT(TRUE, the message that made the step) when there is one.
MRESULT queryStep(const MleData& d, Step step) {
  bool undo = step == Step::Undo;
  if (!(undo ? d.history.canUndo() : d.history.canRedo())) return MRFROMLONG(0);
  const TextChange& c = undo ? d.history.nextUndo() : d.history.nextRedo();
  return MRFROM2SHORT(TRUE, static_cast<USHORT>(c.kind));
}

MRESULT resetUndo(MleData& d) {
  TreeLock lock;
  d.history.clear();
  return MRFROMLONG(TRUE);
}

// ------------------------------------------------------- import/export

MRESULT setImportExport(MleData& d, MPARAM mp1, MPARAM mp2) {
  TreeLock lock;
  d.transfer = static_cast<char*>(mp1);
  d.transferSize = d.transfer ? LONGFROMMP(mp2) : 0;
  return MRFROMLONG(d.transfer && d.transferSize ? TRUE : FALSE);
}

MRESULT setFormat(MleData& d, ULONG value) {
  std::optional<TextFormat> format = formatFrom(value);
  if (!format) return MRFROMLONG(FALSE);
  TreeLock lock;
  d.format = *format;
  return MRFROMLONG(TRUE);
}

// Inserts `count` bytes of the buffer at *ipt and advances *ipt past
// them; the selection keeps its place in the text. Returns the characters
// inserted, 0 when refused. A CR LF pair split between two imports makes
// one line break.
MRESULT import(HWND hwnd, MleData& d, PIPT ipt, ULONG count) {
  if (!ipt || !d.transfer) return MRFROMLONG(0);
  LONG at = resolve(d, *ipt);
  std::string_view bytes(d.transfer, std::min(count, d.transferSize));
  if (d.format != TextFormat::NoTrans && at == d.crImportEnd && !bytes.empty() && bytes[0] == '\n')
    bytes.remove_prefix(1);
  bool endsWithCr = false;
  std::string chars = importBytes(bytes, d.format, &endsWithCr);
  LONG added = sizeOf(chars);
  if (!applyEdit(hwnd, d, Edit{at, 0, std::move(chars), MLM_IMPORT, Caret::Follow, Origin::Program}))
    return MRFROMLONG(0);
  *ipt = at + added;
  TreeLock lock;
  d.crImportEnd = endsWithCr ? at + added : -1;
  return MRFROMLONG(static_cast<ULONG>(added));
}

// Copies at most *count bytes (and at most the buffer's size) of the text
// from *ipt in the current format. Returns the bytes copied; *ipt advances
// by the characters they hold and *count drops by the bytes.
MRESULT exportText(HWND hwnd, MleData& d, PIPT ipt, PULONG count) {
  if (!ipt || !count || !d.transfer) return MRFROMLONG(0);
  LONG from = resolve(d, *ipt);
  MleText::Exported done =
      d.text.exportTo(from, d.transfer, std::min(*count, d.transferSize), d.format, encodingOfEditor(hwnd));
  *ipt = from + done.chars;
  *count -= static_cast<ULONG>(done.bytes);
  return MRFROMLONG(static_cast<ULONG>(done.bytes));
}

MRESULT queryFormatTextLength(const MleData& d, LONG pos, LONG count) {
  return MRFROMLONG(static_cast<ULONG>(d.text.formatLength(resolve(d, pos), count, d.format)));
}

// Bytes from `pos` to the end of its line, the line break included, in
// the current format.
MRESULT queryFormatLineLength(const MleData& d, LONG pos) {
  LONG at = resolve(d, pos);
  LONG line = d.text.lineFromChar(at);
  LONG end = d.text.lineEnd(line);
  LONG count = end - at + (line < d.text.breakCount() ? 1 : 0);
  return MRFROMLONG(static_cast<ULONG>(d.text.formatLength(at, count, d.format)));
}

// The selection in the current format into `buffer` of `size` bytes,
// NUL-terminated. Returns the bytes copied; with no buffer, the bytes the
// whole selection needs.
MRESULT querySelText(HWND hwnd, const MleData& d, char* buffer, ULONG size) {
  LONG min = d.sel.min();
  LONG count = d.sel.max() - min;
  if (!buffer) return MRFROMLONG(static_cast<ULONG>(d.text.formatLength(min, count, d.format)));
  if (size == 0) return MRFROMLONG(0);
  MleText selected(d.text.slice(min, count));
  MleText::Exported done = selected.exportTo(0, buffer, size - 1, d.format, encodingOfEditor(hwnd));
  buffer[done.bytes] = '\0';
  return MRFROMLONG(static_cast<ULONG>(done.bytes));
}

// -------------------------------------------------------------- text edits

MRESULT insertText(HWND hwnd, MleData& d, const char* text) {
  if (!text) return MRFROMLONG(0);
  std::string chars = importBytes(text, TextFormat::CfText);
  LONG added = sizeOf(chars);
  if (!replaceSelection(hwnd, d, std::move(chars), MLM_INSERT, Origin::Program)) return MRFROMLONG(0);
  return MRFROMLONG(static_cast<ULONG>(added));
}

MRESULT deleteText(HWND hwnd, MleData& d, LONG pos, LONG count) {
  LONG at = resolve(d, pos);
  LONG n = count < 0 ? d.text.length() - at : std::min(count, d.text.length() - at);
  if (!applyEdit(hwnd, d, Edit{at, n, {}, MLM_DELETE, Caret::Follow, Origin::Program})) return MRFROMLONG(0);
  return MRFROMLONG(static_cast<ULONG>(n));
}

// The whole text is replaced even past the limit: a record whose lone
// line feeds count two bytes each here must still show whole, or saving it
// would lose it. Changes after that cannot make it longer.
MRESULT setWindowText(HWND hwnd, MleData& d, const char* text) {
  std::string chars = importBytes(text ? text : "", TextFormat::CfText);
  applyEdit(hwnd, d,
            Edit{0, d.text.length(), std::move(chars), WM_SETWINDOWPARAMS, Caret::Start, Origin::Program,
                 Bound::None});
  return MRFROMLONG(TRUE);
}

MRESULT queryWindowText(const MleData& d, std::string* out) {
  if (!out) return MRFROMLONG(FALSE);
  *out = exportChars(d.text.chars(), TextFormat::CfText);
  return MRFROMLONG(TRUE);
}

// ------------------------------------------------------------- clipboard

// The selection onto the clipboard as CF_TEXT: UTF-8, CR LF line breaks.
MRESULT copy(HWND hwnd, MleData& d) {
  if (d.sel.empty()) return MRFROMLONG(FALSE);
  std::string bytes =
      toUtf8(exportChars(d.text.slice(d.sel.min(), d.sel.max() - d.sel.min()), TextFormat::CfText),
             encodingOfEditor(hwnd));
  if (!WinOpenClipbrd(0)) return MRFROMLONG(FALSE);
  WinEmptyClipbrd(0);
  BOOL ok = WinSetClipbrdData(0, reinterpret_cast<ULONGPTR>(bytes.c_str()), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(0);
  return MRFROMLONG(ok);
}

MRESULT clearSelection(HWND hwnd, MleData& d, ULONG kind, Origin origin) {
  if (d.readOnly || d.sel.empty()) return MRFROMLONG(FALSE);
  return MRFROMLONG(replaceSelection(hwnd, d, {}, kind, origin) ? TRUE : FALSE);
}

MRESULT cut(HWND hwnd, MleData& d, Origin origin) {
  if (d.readOnly || d.sel.empty()) return MRFROMLONG(FALSE);
  if (!copy(hwnd, d)) return MRFROMLONG(FALSE);
  return clearSelection(hwnd, d, MLM_CUT, origin);
}

// The clipboard's text (UTF-8); empty when it holds none.
std::string clipboardText() {
  std::string text;
  if (!WinOpenClipbrd(0)) return text;
  if (const char* t = reinterpret_cast<const char*>(WinQueryClipbrdData(0, CF_TEXT))) text = t;
  WinCloseClipbrd(0);
  return text;
}

// Pastes the clipboard's text, or `dropped` (UTF-8) when given: all of it
// in the editor's encoding, or nothing when a character cannot be stored.
MRESULT paste(HWND hwnd, MleData& d, const char* dropped, Origin origin) {
  if (d.readOnly) return MRFROMLONG(FALSE);
  std::string utf8 = dropped ? std::string(dropped) : clipboardText();
  if (utf8.empty()) return MRFROMLONG(FALSE);
  std::string bytes;
  Unstorable bad;
  if (!fromUtf8(utf8, encodingOfEditor(hwnd), bytes, &bad)) {
    // A paste is a person's doing, also when it comes as the message.
    refuseUnstorable(hwnd, bad.ch, Origin::Person);
    return MRFROMLONG(FALSE);
  }
  bool ok = replaceSelection(hwnd, d, importBytes(bytes, TextFormat::CfText), MLM_PASTE, origin);
  return MRFROMLONG(ok ? TRUE : FALSE);
}

// A text dropped on the editor lands as a paste of it, where the driver
// put the cursor, so a subclass weighs it as it weighs a paste.
MRESULT dropText(HWND hwnd, MPARAM mp1) {
  std::unique_ptr<std::string> text(static_cast<std::string*>(mp1));
  if (!text) return MRFROMLONG(FALSE);
  WinSetFocus(HWND_DESKTOP, hwnd);
  return WinSendMsg(hwnd, MLM_PASTE, MPFROMP(text->c_str()), nullptr);
}

// ----------------------------------------------------------------- state

MRESULT setTextLimit(HWND hwnd, MleData& d, LONG limit) {
  {
    TreeLock lock;
    d.limit = limit < 0 ? kNoLimit : limit;
  }
  show(hwnd, d, kState);
  return MRFROMLONG(TRUE);
}

// Sets a flag kept also as a style bit; returns the old value.
MRESULT setFlag(HWND hwnd, MleData& d, bool MleData::*flag, ULONG styleBit, bool on) {
  bool old = d.*flag;
  {
    TreeLock lock;
    d.*flag = on;
  }
  WinSetWindowBits(hwnd, QWL_STYLE, on ? styleBit : 0, styleBit);
  show(hwnd, d, kState);
  return MRFROMLONG(old ? TRUE : FALSE);
}

MRESULT setChanged(HWND hwnd, MleData& d, bool on) {
  bool old = d.changed;
  {
    TreeLock lock;
    d.changed = on;
  }
  show(hwnd, d, kState);
  return MRFROMLONG(old ? TRUE : FALSE);
}

MRESULT setFirstChar(HWND hwnd, MleData& d, LONG pos) {
  {
    TreeLock lock;
    d.firstChar = d.text.charFromLine(d.text.lineFromChar(pos));
  }
  show(hwnd, d, kSelection);
  return MRFROMLONG(TRUE);
}

MRESULT disableRefresh(MleData& d) {
  d.refreshDisabled = true;
  return MRFROMLONG(TRUE);
}

// Refresh on again: the driver hears what changed meanwhile.
MRESULT enableRefresh(HWND hwnd, MleData& d) {
  d.refreshDisabled = false;
  if (d.heldChanges) {
    uint32_t held = d.heldChanges;
    d.heldChanges = 0;
    notifyChanged(hwnd, held);
  }
  return MRFROMLONG(TRUE);
}

MRESULT querySel(const MleData& d, ULONG which) {
  switch (which) {
    case MLFQS_MINMAXSEL:
      // Two 16-bit halves: positions above 65535 read as 65535.
      return MRFROM2SHORT(saturate(d.sel.min()), saturate(d.sel.max()));
    case MLFQS_MINSEL:
      return MRFROMLONG(static_cast<ULONG>(d.sel.min()));
    case MLFQS_MAXSEL:
      return MRFROMLONG(static_cast<ULONG>(d.sel.max()));
    case MLFQS_ANCHORSEL:
      return MRFROMLONG(static_cast<ULONG>(d.sel.anchor));
    case MLFQS_CURSORSEL:
      return MRFROMLONG(static_cast<ULONG>(d.sel.cursor));
    default:
      return MRFROMLONG(0);
  }
}

// Lines are hard lines (between line breaks), also with word wrap on:
// the layer has no widths, the driver wraps for the eye only.
MRESULT lineFromChar(const MleData& d, LONG pos) {
  return MRFROMLONG(static_cast<ULONG>(d.text.lineFromChar(resolve(d, pos))));
}

MRESULT charFromLine(const MleData& d, LONG line) {
  if (line == -1) line = d.text.lineFromChar(d.sel.cursor);
  return MRFROMLONG(static_cast<ULONG>(d.text.charFromLine(line)));
}

MRESULT lineLength(const MleData& d, LONG pos) {
  return MRFROMLONG(static_cast<ULONG>(d.text.lineLength(d.text.lineFromChar(resolve(d, pos)))));
}

// ---------------------------------------------------------------- typing

// Words end at white space, which is plain ASCII in every encoding, so a
// word's ends are always character boundaries.
bool isWordChar(char c) { return !std::isspace(static_cast<unsigned char>(c)); }

LONG wordLeft(const MleData& d, LONG pos) {
  const std::string& s = d.text.chars();
  while (pos > 0 && !isWordChar(s[pos - 1])) --pos;
  while (pos > 0 && isWordChar(s[pos - 1])) --pos;
  return pos;
}

LONG wordRight(const MleData& d, LONG pos) {
  const std::string& s = d.text.chars();
  LONG n = d.text.length();
  while (pos < n && isWordChar(s[pos])) ++pos;
  while (pos < n && !isWordChar(s[pos])) ++pos;
  return pos;
}

LONG charBefore(const MleData& d, LONG pos, TextEncoding encoding) {
  return static_cast<LONG>(prevCharBoundary(d.text.chars(), static_cast<size_t>(pos), encoding));
}

LONG charAfter(const MleData& d, LONG pos, TextEncoding encoding) {
  return static_cast<LONG>(nextCharBoundary(d.text.chars(), static_cast<size_t>(pos), encoding));
}

// The cursor `lines` lines up (negative) or down, in the same column (in
// characters) as far as the line reaches.
LONG lineMove(const MleData& d, LONG lines, TextEncoding encoding) {
  LONG line = d.text.lineFromChar(d.sel.cursor);
  LONG column = 0;
  for (LONG at = d.text.charFromLine(line); at < d.sel.cursor; at = charAfter(d, at, encoding)) ++column;
  LONG target = std::clamp<LONG>(line + lines, 0, d.text.lineCount() - 1);
  LONG at = d.text.charFromLine(target);
  for (LONG end = d.text.lineEnd(target); column > 0 && at < end; --column) at = charAfter(d, at, encoding);
  return at;
}

// Where a navigation key puts the cursor; nullopt for other keys.
std::optional<LONG> navigationTarget(HWND hwnd, const MleData& d, USHORT vk, bool ctrl, bool shift) {
  LONG cursor = d.sel.cursor;
  LONG line = d.text.lineFromChar(cursor);
  bool collapse = !shift && !d.sel.empty();
  TextEncoding encoding = encodingOfEditor(hwnd);
  switch (vk) {
    case VK_LEFT:
      if (ctrl) return wordLeft(d, cursor);
      return collapse ? d.sel.min() : charBefore(d, cursor, encoding);
    case VK_RIGHT:
      if (ctrl) return wordRight(d, cursor);
      return collapse ? d.sel.max() : charAfter(d, cursor, encoding);
    case VK_UP:
      return lineMove(d, -1, encoding);
    case VK_DOWN:
      return lineMove(d, 1, encoding);
    case VK_HOME:
      return ctrl ? 0 : d.text.charFromLine(line);
    case VK_END:
      return ctrl ? d.text.length() : d.text.lineEnd(line);
    case VK_PAGEUP:
      return lineMove(d, -visibleRows(hwnd), encoding);
    case VK_PAGEDOWN:
      return lineMove(d, visibleRows(hwnd), encoding);
    default:
      return std::nullopt;
  }
}

enum class Extend { No, Yes };

// The cursor to `target`; with Extend::Yes the selection grows from its
// anchor.
bool moveCursor(HWND hwnd, MleData& d, LONG target, Extend extend) {
  setSelection(hwnd, d, extend == Extend::Yes ? d.sel.anchor : target, target);
  return true;
}

bool typeChars(HWND hwnd, MleData& d, std::string chars) {
  if (d.readOnly) return false;
  replaceSelection(hwnd, d, std::move(chars), WM_CHAR, Origin::Person);
  return true;
}

// A character typed: its bytes in the editor's encoding, or a refusal
// that the owner hears of.
bool typeCharacter(HWND hwnd, MleData& d, char32_t ch) {
  if (d.readOnly) return false;
  std::string bytes;
  if (!encodeChar(ch, encodingOfEditor(hwnd), bytes)) {
    refuseUnstorable(hwnd, ch, Origin::Person);
    return true;
  }
  return typeChars(hwnd, d, std::move(bytes));
}

enum class Direction { Backward, Forward };
enum class Reach { Character, Word };

// Backspace and Delete: the selection, or the character (with Ctrl the
// word) before or after the cursor.
bool deleteKey(HWND hwnd, MleData& d, Direction direction, Reach reach) {
  if (d.readOnly) return false;
  if (!d.sel.empty()) {
    replaceSelection(hwnd, d, {}, WM_CHAR, Origin::Person);
    return true;
  }
  LONG cursor = d.sel.cursor;
  TextEncoding encoding = encodingOfEditor(hwnd);
  bool forward = direction == Direction::Forward;
  bool word = reach == Reach::Word;
  LONG other = forward ? (word ? wordRight(d, cursor) : charAfter(d, cursor, encoding))
                       : (word ? wordLeft(d, cursor) : charBefore(d, cursor, encoding));
  LONG pos = std::min(cursor, other);
  if (other != cursor)
    applyEdit(hwnd, d, Edit{pos, std::abs(other - cursor), {}, WM_CHAR, Caret::AfterEdit, Origin::Person});
  return true;
}

// A paste from the keyboard is the MLM_PASTE message, so a subclass of
// the program sees it as it sees the program's own.
void pasteByKey(HWND hwnd) { WinSendMsg(hwnd, MLM_PASTE, nullptr, nullptr); }

// The whole text selected, the cursor at its end.
bool selectAll(HWND hwnd, MleData& d) {
  setSelection(hwnd, d, 0, d.text.length());
  return true;
}

// Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z (with Shift: redo) and Ctrl+Y,
// as letters or as control characters.
bool ctrlKey(HWND hwnd, MleData& d, USHORT fs, USHORT ch) {
  switch (ch) {
    case 'a':
    case 'A':
    case 1:
      return selectAll(hwnd, d);
    case 'c':
    case 'C':
    case 3:
      copy(hwnd, d);
      return true;
    case 'x':
    case 'X':
    case 24:
      if (d.readOnly) return false;
      cut(hwnd, d, Origin::Person);
      return true;
    case 'v':
    case 'V':
    case 22:
      if (d.readOnly) return false;
      pasteByKey(hwnd);
      return true;
    case 'z':
    case 'Z':
    case 26:
      if (d.readOnly) return false;
      undoStep(hwnd, d, (fs & KC_SHIFT) ? Step::Redo : Step::Undo);
      return true;
    case 'y':
    case 'Y':
    case 25:
      if (d.readOnly) return false;
      undoStep(hwnd, d, Step::Redo);
      return true;
    default:
      return false;
  }
}

bool virtualKey(HWND hwnd, MleData& d, USHORT fs, USHORT vk) {
  bool shift = fs & KC_SHIFT;
  bool ctrl = fs & KC_CTRL;
  if (std::optional<LONG> target = navigationTarget(hwnd, d, vk, ctrl, shift))
    return moveCursor(hwnd, d, *target, shift ? Extend::Yes : Extend::No);
  switch (vk) {
    case VK_INSERT:
      if (shift) {
        if (d.readOnly) return false;
        pasteByKey(hwnd);
        return true;
      }
      if (!ctrl) return false;
      copy(hwnd, d);
      return true;
    case VK_DELETE:
      if (shift) {
        if (d.readOnly) return false;
        cut(hwnd, d, Origin::Person);
        return true;
      }
      return deleteKey(hwnd, d, Direction::Forward, ctrl ? Reach::Word : Reach::Character);
    case VK_BACKSPACE:
      return deleteKey(hwnd, d, Direction::Backward, ctrl ? Reach::Word : Reach::Character);
    case VK_NEWLINE:
    case VK_ENTER:
      return ctrl ? false : typeChars(hwnd, d, "\n");
    case VK_TAB: {
      bool ignoreTab = WinQueryWindowULong(hwnd, QWL_STYLE) & MLS_IGNORETAB;
      return (ignoreTab || shift || ctrl) ? false : typeChars(hwnd, d, "\t");
    }
    default:
      return false;
  }
}

bool characterKey(HWND hwnd, MleData& d, USHORT fs, char32_t ch) {
  if (fs & KC_CTRL) return ch < 0x80 && ctrlKey(hwnd, d, fs, static_cast<USHORT>(ch));
  switch (ch) {
    case 8:
      return deleteKey(hwnd, d, Direction::Backward, Reach::Character);
    case 13:
      return typeChars(hwnd, d, "\n");
    case 9: {
      bool ignoreTab = WinQueryWindowULong(hwnd, QWL_STYLE) & MLS_IGNORETAB;
      return ignoreTab ? false : typeChars(hwnd, d, "\t");
    }
    default:
      break;
  }
  if (!isTypableChar(ch)) return false;
  return typeCharacter(hwnd, d, ch);
}

// True when the key down was used; every other key goes up the owner chain.
bool handleKey(HWND hwnd, MleData& d, USHORT fs, char32_t ch, USHORT vk) {
  // Alt+Backspace undoes, with Shift it redoes.
  if ((fs & KC_ALT) && (fs & KC_VIRTUALKEY) && vk == VK_BACKSPACE && !(fs & KC_CTRL)) {
    if (d.readOnly) return false;
    undoStep(hwnd, d, (fs & KC_SHIFT) ? Step::Redo : Step::Undo);
    return true;
  }
  if (fs & KC_ALT) return false;
  if ((fs & KC_VIRTUALKEY) && vk != VK_SPACE) {
    if (virtualKey(hwnd, d, fs, vk)) return true;
    // A virtual key the editor has no use for is not typed as a character.
    if (vk != 0) return false;
  }
  return (fs & KC_CHAR) && characterKey(hwnd, d, fs, ch);
}

MRESULT handleChar(HWND hwnd, MleData& d, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  if (!(fs & KC_KEYUP) && handleKey(hwnd, d, fs, keyCharacter(mp2), vk)) return MRFROMLONG(TRUE);
  return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// ---------------------------------------------------------------- window

MRESULT create(HWND hwnd, MPARAM mp2) {
  auto data = std::make_shared<MleData>();
  const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
  ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
  if (cs && cs->pszText) data->text = MleText(importBytes(cs->pszText, TextFormat::CfText));
  data->readOnly = style & MLS_READONLY;
  data->wordWrap = style & MLS_WORDWRAP;
  data->undoEnabled = !(style & MLS_DISABLEUNDO);
  setControlData(hwnd, data);
  return nullptr;
}

// A selection made with the pointer: the focus, the selection, then the
// WM_SINGLESELECT that a click brings (a subclass of the program sees it).
MRESULT pointerSelection(HWND hwnd, MleData& d, LONG anchor, LONG cursor) {
  WinSetFocus(HWND_DESKTOP, hwnd);
  setSelection(hwnd, d, anchor, cursor);
  WinSendMsg(hwnd, WM_SINGLESELECT, MPFROMLONG(0), MPFROMLONG(0));
  return MRFROMLONG(TRUE);
}

MRESULT focusChange(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  notifyOwner(hwnd, SHORT1FROMMP(mp2) ? MLN_SETFOCUS : MLN_KILLFOCUS);
  return WinDefWindowProc(hwnd, WM_SETFOCUS, mp1, mp2);
}

MRESULT sized(HWND hwnd, MleData& d) {
  LONG rows = visibleRows(hwnd);
  {
    TreeLock lock;
    keepCursorVisibleLocked(d, rows);
  }
  show(hwnd, d, kSelection);
  return nullptr;
}

MRESULT enabled(HWND hwnd) {
  notifyChanged(hwnd, kEnabled);
  return nullptr;
}

LONG longOf(MPARAM mp) { return static_cast<LONG>(LONGFROMMP(mp)); }

// The editor messages (MLM_*); nullopt for any other message.
std::optional<MRESULT> editorMessage(HWND hwnd, MleData& d, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MLM_SETTEXTLIMIT:
      return setTextLimit(hwnd, d, longOf(mp1));
    case MLM_QUERYTEXTLIMIT:
      return MRFROMLONG(static_cast<ULONG>(d.limit));
    case MLM_SETWRAP:
      return setFlag(hwnd, d, &MleData::wordWrap, MLS_WORDWRAP, LONGFROMMP(mp1) != 0);
    case MLM_QUERYWRAP:
      return MRFROMLONG(d.wordWrap ? TRUE : FALSE);
    case MLM_SETREADONLY:
      return setFlag(hwnd, d, &MleData::readOnly, MLS_READONLY, LONGFROMMP(mp1) != 0);
    case MLM_QUERYREADONLY:
      return MRFROMLONG(d.readOnly ? TRUE : FALSE);
    case MLM_QUERYCHANGED:
      return MRFROMLONG(d.changed ? TRUE : FALSE);
    case MLM_SETCHANGED:
      return setChanged(hwnd, d, LONGFROMMP(mp1) != 0);
    case MLM_QUERYLINECOUNT:
      return MRFROMLONG(static_cast<ULONG>(d.text.lineCount()));
    case MLM_CHARFROMLINE:
      return charFromLine(d, longOf(mp1));
    case MLM_LINEFROMCHAR:
      return lineFromChar(d, longOf(mp1));
    case MLM_QUERYLINELENGTH:
      return lineLength(d, longOf(mp1));
    case MLM_QUERYTEXTLENGTH:
      return MRFROMLONG(static_cast<ULONG>(d.text.length()));
    case MLM_QUERYFORMATLINELENGTH:
      return queryFormatLineLength(d, longOf(mp1));
    case MLM_QUERYFORMATTEXTLENGTH:
      return queryFormatTextLength(d, longOf(mp1), longOf(mp2));
    case MLM_FORMAT:
      return setFormat(d, LONGFROMMP(mp1));
    case MLM_SETIMPORTEXPORT:
      return setImportExport(d, mp1, mp2);
    case MLM_IMPORT:
      return import(hwnd, d, static_cast<PIPT>(mp1), LONGFROMMP(mp2));
    case MLM_EXPORT:
      return exportText(hwnd, d, static_cast<PIPT>(mp1), static_cast<PULONG>(mp2));
    case MLM_DELETE:
      return deleteText(hwnd, d, longOf(mp1), longOf(mp2));
    case MLM_INSERT:
      return insertText(hwnd, d, static_cast<const char*>(mp1));
    case MLM_SETSEL:
      return setSelection(hwnd, d, longOf(mp1), longOf(mp2));
    case MLM_QUERYSEL:
      return querySel(d, LONGFROMMP(mp1));
    case MLM_QUERYSELTEXT:
      return querySelText(hwnd, d, static_cast<char*>(mp1), LONGFROMMP(mp2));
    case MLM_QUERYUNDO:
      return queryStep(d, Step::Undo);
    case MLM_UNDO:
      return undoStep(hwnd, d, Step::Undo);
    case MLM_QUERYREDO:
      return queryStep(d, Step::Redo);
    case MLM_REDO:
      return undoStep(hwnd, d, Step::Redo);
    case MLM_RESETUNDO:
      return resetUndo(d);
    case MLM_QUERYFIRSTCHAR:
      return MRFROMLONG(static_cast<ULONG>(d.firstChar));
    case MLM_SETFIRSTCHAR:
      return setFirstChar(hwnd, d, longOf(mp1));
    case MLM_CUT:
      return cut(hwnd, d, Origin::Program);
    case MLM_COPY:
      return copy(hwnd, d);
    case MLM_PASTE:
      return paste(hwnd, d, static_cast<const char*>(mp1), Origin::Program);
    case MLM_CLEAR:
      return clearSelection(hwnd, d, MLM_CLEAR, Origin::Program);
    case MLM_DISABLEREFRESH:
      return disableRefresh(d);
    case MLM_ENABLEREFRESH:
      return enableRefresh(hwnd, d);
    default:
      return std::nullopt;
  }
}

// The window messages an editor answers itself; nullopt for the rest.
std::optional<MRESULT> windowMessage(HWND hwnd, MleData& d, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CHAR:
      return handleChar(hwnd, d, mp1, mp2);
    case WM_PMI_EDITSEL:
      return pointerSelection(hwnd, d, longOf(mp1), longOf(mp2));
    case WM_PMI_DROPTEXT:
      return dropText(hwnd, mp1);
    case WM_PMI_CLICK:
      return MRFROMLONG(WinSetFocus(HWND_DESKTOP, hwnd));
    case WM_SINGLESELECT:
      return MRFROMLONG(TRUE);
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_MLE);
    case WM_SETWINDOWPARAMS:
      return setWindowText(hwnd, d, static_cast<const char*>(mp1));
    case WM_QUERYWINDOWPARAMS:
      return queryWindowText(d, static_cast<std::string*>(mp1));
    case WM_SETFOCUS:
      return focusChange(hwnd, mp1, mp2);
    case WM_SIZE:
      return sized(hwnd, d);
    case WM_ENABLE:
      return enabled(hwnd);
    default:
      return std::nullopt;
  }
}

}  // namespace

MRESULT mleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) return create(hwnd, mp2);
  auto data = dataOf(hwnd);
  if (!data) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (std::optional<MRESULT> result = editorMessage(hwnd, *data, msg, mp1, mp2)) return *result;
  if (std::optional<MRESULT> result = windowMessage(hwnd, *data, msg, mp1, mp2)) return *result;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm::detail
