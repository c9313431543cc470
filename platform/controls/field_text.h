// The one-line text field that entry fields, combination boxes and spin
// buttons share: content, selection, text limit, editing keys, the EM_*
// messages, the window text and the clipboard.
#pragma once

#include <string>

#include "platform/controls/undo_history.h"
#include "platform/display/view.h"
#include "platform/pm_types.h"

namespace pm::detail {

inline constexpr size_t kDefaultTextLimit = 32;

// Positions count bytes of the content, in the control's encoding (see
// pm::setWindowEncoding); the editing keys and the limit go by whole
// characters.
struct FieldText {
  std::string text;                  // the content, bytes
  size_t anchor = 0;                 // fixed end of the selection
  size_t cursor = 0;                 // moving end of the selection, where the cursor stands
  size_t limit = kDefaultTextLimit;  // most bytes a person may type or paste
  bool readOnly = false;             // no typing, cutting, pasting or clearing
  bool unreadable = false;           // shown as '*', never copied out
  bool changed = false;              // content changed since the last EM_QUERYCHANGED
  bool overwrite = false;            // a typed character replaces the one at the cursor
  LONG firstChar = 0;                // first character shown at the left edge
  UndoHistory history;               // a person's changes, to undo and redo

  size_t selMin() const { return anchor < cursor ? anchor : cursor; }
  size_t selMax() const { return anchor < cursor ? cursor : anchor; }
  // The text as a person sees it.
  std::string shown() const;
  // Copies the field into the view's field part. Under the lock.
  void fillView(WindowView& view) const;
};

// What the control around the field adds to the shared behaviour.
struct FieldHooks {
  // Sent after the content changed (EN_CHANGE, CBN_EFCHANGE, SPBN_CHANGE).
  void (*changed)(HWND hwnd) = nullptr;
  // Asked before a character beyond the limit is refused; TRUE when the
  // owner made room (EN_OVERFLOW). May be null.
  bool (*overflow)(HWND hwnd) = nullptr;
  // Which typed characters the field takes, given the control's style;
  // null takes every printable one.
  bool (*accepts)(ULONG style, char32_t c) = nullptr;
  // A character the field's encoding cannot store was refused: TRUE when
  // the owner told the user (EN_UNSTORABLE); else the field sounds the
  // alarm. May be null.
  bool (*unstorable)(HWND hwnd, char32_t c) = nullptr;
};

// Handles the field's part of a control's messages: EM_*, WM_SETWINDOWPARAMS,
// WM_QUERYWINDOWPARAMS, WM_PMI_EDITSEL and the editing keys of WM_CHAR.
// `field` lives in the control's state, which the caller keeps alive.
// Returns false (and leaves *result alone) for a message, or a key, that
// is not the field's, so the control can go on with it.
bool fieldMessage(HWND hwnd, FieldText& field, const FieldHooks& hooks, ULONG msg, MPARAM mp1, MPARAM mp2,
                  MRESULT* result);

// Replaces the whole content, cut to the limit (never inside a
// character), with the cursor at the start; tells the driver and, when it
// changed, the owner.
void setFieldText(HWND hwnd, FieldText& field, const FieldHooks& hooks, const std::string& text);

// Sends WM_CONTROL(id, code) with mp2 to the control's owner and gives
// the owner's answer (0 when there is no owner).
MRESULT notifyControlOwner(HWND hwnd, USHORT code, MPARAM mp2);

}  // namespace pm::detail
