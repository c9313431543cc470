// The items of a list box or of a combination box's list: texts, handles,
// the selection, the cursor and the top index, and the LM_* messages.
//
// Everything here works on the state alone and calls nothing outside it,
// so the control runs it under the lock and tells the driver and the owner
// afterwards from the ListOutcome.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/view.h"
#include "platform/pm_text.h"
#include "platform/pm_types.h"

namespace pm::detail {

struct ListItem {
  std::string text;  // what the item shows, bytes in `encoding`
  ULONG handle = 0;  // the program's value (LM_SETITEMHANDLE)
  bool selected = false;
  int level = -1;                              // its level in a tree of folders, -1 when the list is none
  TextEncoding encoding = TextEncoding::Utf8;  // the list's when the item came in
};

// The layer's own: item mp1 is a folder at level mp2 of a tree of folders
// (the file dialog's directory list), drawn indented with a folder.
inline constexpr ULONG LM_PMI_SETITEMLEVEL = 0x0E60;

enum class SelectionMode {
  Single,    // one item at most; moving the cursor selects
  Multiple,  // each item toggles on its own (LS_MULTIPLESEL)
  Extended,  // a click selects one, Shift extends a range (LS_EXTENDEDSEL)
};

enum class Selected { On, Off };

// How a person's cursor move selects (see ItemList::moveCursor).
enum class CursorMove { Select, Extend, CursorOnly };

// What a list operation did.
struct ListOutcome {
  uint32_t changes = 0;   // Change bits for the driver
  bool selected = false;  // the selection was changed, or made again: tell the owner
};

struct ItemList {
  std::vector<ListItem> items;
  SelectionMode mode = SelectionMode::Single;
  int top = 0;                                 // first item shown
  int cursor = -1;                             // item with the keyboard cursor, -1 for none
  int anchor = -1;                             // start of a Shift range in an extended selection
  LONG itemHeight = 16;                        // pixels per item
  LONG viewHeight = 0;                         // pixels the items have to show in
  TextEncoding incoming = TextEncoding::Utf8;  // of the texts put in now (the window's)

  int count() const { return static_cast<int>(items.size()); }
  bool valid(int i) const { return i >= 0 && i < count(); }
  // Items that fit in the view, at least one.
  int rows() const;
  // The first selected item after `start` (LIT_FIRST: from the start), or LIT_NONE.
  int selectedAfter(int start) const;
  // Copies items, selection and top index into a view. Under the lock.
  void fillView(WindowView& view) const;

  // Moves the top index so that the item shows.
  void scrollIntoView(int i);
  // Selects or deselects one item as LM_SELECTITEM does (LIT_NONE: every
  // item off); false for a position that does not exist.
  bool select(int i, Selected state, ListOutcome* out);
  // The cursor moves to `to` as a person moves it: with Select the item
  // becomes the selection (in a single or extended selection); with
  // Extend an extended selection grows from its anchor; with CursorOnly
  // nothing is selected.
  void moveCursor(int to, CursorMove how, ListOutcome* out);
  // A click on an item: selects it (toggles it in a multiple selection).
  void click(int i, ListOutcome* out);
  // The next item after the cursor, wrapping, whose text starts with the
  // character `c` (A to Z in any case), or -1.
  int nextStartingWith(char32_t c) const;
};

// Compares two item texts as sorted lists order them: byte by byte, with
// the letters A to Z taken as a to z. Negative, zero or positive.
int compareItemTexts(const std::string& a, const std::string& b);

// Handles the LM_* messages (result in *result); false for any other.
// Texts put in are taken in list.incoming, which the caller sets to the
// window's encoding first.
bool listMessage(ItemList& list, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result, ListOutcome* out);

// A SHORT result as the list messages give it.
inline MRESULT listResult(int value) {
  return reinterpret_cast<MRESULT>(static_cast<intptr_t>(static_cast<SHORT>(value)));
}

}  // namespace pm::detail
