// The items of list boxes and combination boxes.
#include "platform/controls/item_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/display/driver.h"
#include "platform/pm_controls.h"

namespace pm::detail {

namespace {

// A position is a SHORT on the wire, so a list holds at most this many.
constexpr int kMaxItems = 32767;

unsigned char foldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool equalChars(char a, char b, bool caseSensitive) {
  auto x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
  return caseSensitive ? x == y : foldCase(x) == foldCase(y);
}

bool matches(const std::string& item, const std::string& s, USHORT cmd) {
  bool cs = (cmd & LSS_CASESENSITIVE) != 0;
  auto eq = [cs](char a, char b) { return equalChars(a, b, cs); };
  if (cmd & LSS_SUBSTRING) return std::search(item.begin(), item.end(), s.begin(), s.end(), eq) != item.end();
  if (cmd & LSS_PREFIX) return item.size() >= s.size() && std::equal(s.begin(), s.end(), item.begin(), eq);
  return item.size() == s.size() && std::equal(s.begin(), s.end(), item.begin(), eq);
}

// Sorted insertion goes after the items that compare equal, so items of
// equal text keep the order in which they came.
int sortedPosition(const ItemList& list, const std::string& text, bool descending) {
  auto before = [descending](const std::string& t, const ListItem& item) {
    int c = compareItemTexts(t, item.text);
    return descending ? c > 0 : c < 0;
  };
  auto it = std::upper_bound(list.items.begin(), list.items.end(), text, before);
  return static_cast<int>(it - list.items.begin());
}

int insertItem(ItemList& list, SHORT where, const char* text, ListOutcome* out) {
  if (!text) return LIT_ERROR;
  if (list.count() >= kMaxItems) return LIT_MEMERROR;
  int pos;
  if (where == LIT_END)
    pos = list.count();
  else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING)
    pos = sortedPosition(list, text, where == LIT_SORTDESCENDING);
  else if (where >= 0)
    pos = std::min<int>(where, list.count());
  else
    return LIT_ERROR;
  ListItem item{text, 0, false};
  item.encoding = list.incoming;
  list.items.insert(list.items.begin() + pos, std::move(item));
  if (list.cursor >= pos) ++list.cursor;
  if (list.anchor >= pos) ++list.anchor;
  out->changes |= kContent;
  return pos;
}

// Sorts items as compareItemTexts orders them, equal ones in the order
// given: each text folded once, then the folded texts compared whole
// (as compareItemTexts compares), the items moved once.
void sortItems(std::vector<ListItem>& items, bool descending) {
  std::vector<char> folded;
  std::vector<std::string_view> keys;
  size_t total = 0;
  for (const ListItem& item : items) total += item.text.size();
  folded.reserve(total);
  for (const ListItem& item : items)
    for (char c : item.text) folded.push_back(static_cast<char>(foldCase(static_cast<unsigned char>(c))));
  keys.reserve(items.size());
  size_t at = 0;
  for (const ListItem& item : items) {
    keys.emplace_back(folded.data() + at, item.text.size());
    at += item.text.size();
  }
  std::vector<uint32_t> order(items.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return descending ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  std::vector<ListItem> sorted;
  sorted.reserve(items.size());
  for (uint32_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

// LM_INSERTMULTITEMS: the items land where as many LM_INSERTITEMs one
// after another would put them. Sorted, the new items are sorted among
// themselves (equal ones in the order given) and merged in after the
// items that compare equal.
LONG insertItems(ItemList& list, const LBOXINFO* info, const char* const* texts, ListOutcome* out) {
  if (!info || (!texts && info->ulItemCount)) return 0;
  size_t room = static_cast<size_t>(kMaxItems - list.count());
  size_t k = std::min<size_t>(info->ulItemCount, room);
  std::vector<ListItem> added;
  added.reserve(k);
  for (size_t j = 0; j < k; ++j) {
    if (!texts[j]) return 0;
    added.push_back(ListItem{texts[j], 0, false});
    added.back().encoding = list.incoming;
  }
  if (k == 0) return 0;
  LONG where = info->lItemIndex;
  if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
    bool descending = where == LIT_SORTDESCENDING;
    auto before = [descending](const ListItem& a, const ListItem& b) {
      int c = compareItemTexts(a.text, b.text);
      return descending ? c > 0 : c < 0;
    };
    sortItems(added, descending);
    std::vector<ListItem> merged;
    merged.reserve(list.items.size() + k);
    int cursor = -1, anchor = -1;
    size_t i = 0, j = 0;
    while (i < list.items.size() || j < k) {
      if (j < k && (i == list.items.size() || before(added[j], list.items[i]))) {
        merged.push_back(std::move(added[j++]));
        continue;
      }
      if (static_cast<int>(i) == list.cursor) cursor = static_cast<int>(merged.size());
      if (static_cast<int>(i) == list.anchor) anchor = static_cast<int>(merged.size());
      merged.push_back(std::move(list.items[i++]));
    }
    list.items = std::move(merged);
    list.cursor = cursor;
    list.anchor = anchor;
  } else {
    int pos;
    if (where == LIT_END)
      pos = list.count();
    else if (where >= 0)
      pos = std::min<int>(where, list.count());
    else
      return 0;
    list.items.insert(list.items.begin() + pos, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
    if (list.cursor >= pos) list.cursor += static_cast<int>(k);
    if (list.anchor >= pos) list.anchor += static_cast<int>(k);
  }
  out->changes |= kContent;
  return static_cast<LONG>(k);
}

// After an item went away: positions behind it move up by one.
int shiftDown(int index, int removed, int count) {
  if (index > removed) return index - 1;
  if (index == removed) return std::min(index, count - 1);
  return index;
}

int deleteItem(ItemList& list, SHORT i, ListOutcome* out) {
  if (!list.valid(i)) return LIT_ERROR;
  if (list.items[i].selected) out->changes |= kSelection;
  list.items.erase(list.items.begin() + i);
  list.cursor = shiftDown(list.cursor, i, list.count());
  list.anchor = shiftDown(list.anchor, i, list.count());
  list.top = std::clamp(list.top, 0, std::max(0, list.count() - 1));
  out->changes |= kContent;
  return list.count();
}

void deleteAll(ItemList& list, ListOutcome* out) {
  list.items.clear();
  list.top = 0;
  list.cursor = list.anchor = -1;
  out->changes |= kContent | kSelection;
}

LONG queryItemText(const ItemList& list, MPARAM mp1, MPARAM mp2) {
  int i = static_cast<SHORT>(SHORT1FROMMP(mp1));
  USHORT size = SHORT2FROMMP(mp1);
  char* buffer = static_cast<char*>(mp2);
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  if (!list.valid(i)) return 0;
  const std::string& text = list.items[i].text;
  // A short buffer takes whole characters only.
  size_t n = fitPrefix(text, size - 1u, list.items[i].encoding);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<LONG>(n);
}

int searchString(const ItemList& list, MPARAM mp1, MPARAM mp2) {
  USHORT cmd = SHORT1FROMMP(mp1);
  int start = static_cast<SHORT>(SHORT2FROMMP(mp1));
  if (!mp2 || (start != LIT_FIRST && !list.valid(start))) return LIT_ERROR;
  std::string s = static_cast<const char*>(mp2);
  int n = list.count();
  int first = start == LIT_FIRST ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    if (matches(list.items[i].text, s, cmd)) return i;
  }
  return LIT_NONE;
}

// The item keeps its encoding: the new text is the same record's.
bool setItemText(ItemList& list, int i, const char* text, ListOutcome* out) {
  if (!list.valid(i) || !text) return false;
  list.items[i].text = text;
  out->changes |= kContent;
  return true;
}

bool setItemHeight(ItemList& list, int height, ListOutcome* out) {
  if (height <= 0) return false;
  list.itemHeight = height;
  out->changes |= kContent;
  return true;
}

bool setTopIndex(ItemList& list, int i, ListOutcome* out) {
  if (!list.valid(i)) return false;
  if (list.top != i) out->changes |= kContent;
  list.top = i;
  return true;
}

}  // namespace

int compareItemTexts(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = foldCase(static_cast<unsigned char>(a[i]));
    int y = foldCase(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int ItemList::rows() const { return std::max<LONG>(1, itemHeight > 0 ? viewHeight / itemHeight : 1); }

int ItemList::selectedAfter(int start) const {
  for (int i = start == LIT_FIRST ? 0 : start + 1; i >= 0 && i < count(); ++i)
    if (items[i].selected) return i;
  return LIT_NONE;
}

void ItemList::fillView(WindowView& view) const {
  view.items.clear();
  view.itemEncodings.clear();
  view.selected.clear();
  view.folderLevels.clear();
  view.items.reserve(items.size());
  view.itemEncodings.reserve(items.size());
  bool tree = false;
  for (int i = 0; i < count(); ++i) {
    view.items.push_back(items[i].text);
    view.itemEncodings.push_back(items[i].encoding);
    if (items[i].selected) view.selected.push_back(i);
    tree = tree || items[i].level >= 0;
  }
  if (tree)
    for (const ListItem& item : items) view.folderLevels.push_back(std::max(0, item.level));
  view.topIndex = top;
}

void ItemList::scrollIntoView(int i) {
  if (!valid(i)) return;
  if (i < top)
    top = i;
  else if (i >= top + rows())
    top = i - rows() + 1;
}

bool ItemList::select(int i, Selected state, ListOutcome* out) {
  bool on = state == Selected::On;
  if (i == LIT_NONE) {
    for (ListItem& item : items) {
      if (item.selected) out->selected = true;
      item.selected = false;
    }
    if (out->selected) out->changes |= kSelection;
    return true;
  }
  if (!valid(i)) return false;
  if (!on) {
    if (!items[i].selected) return true;
    items[i].selected = false;
  } else {
    if (mode == SelectionMode::Single)
      for (ListItem& item : items) item.selected = false;
    items[i].selected = true;
    cursor = anchor = i;
    int oldTop = top;
    scrollIntoView(i);
    if (top != oldTop) out->changes |= kContent;
  }
  out->selected = true;
  out->changes |= kSelection;
  return true;
}

void ItemList::moveCursor(int to, CursorMove how, ListOutcome* out) {
  bool extend = how == CursorMove::Extend;
  bool cursorOnly = how == CursorMove::CursorOnly;
  if (items.empty()) return;
  to = std::clamp(to, 0, count() - 1);
  int oldTop = top;
  bool wasSelected = items[to].selected;
  if (cursorOnly || mode == SelectionMode::Multiple) {
    cursor = to;
    out->changes |= kSelection;
  } else if (mode == SelectionMode::Extended && extend && valid(anchor)) {
    for (int i = 0; i < count(); ++i)
      items[i].selected = i >= std::min(anchor, to) && i <= std::max(anchor, to);
    cursor = to;
    out->selected = true;
    out->changes |= kSelection;
  } else if (to != cursor || !wasSelected) {
    for (ListItem& item : items) item.selected = false;
    items[to].selected = true;
    cursor = anchor = to;
    out->selected = true;
    out->changes |= kSelection;
  }
  scrollIntoView(to);
  if (top != oldTop) out->changes |= kContent;
}

void ItemList::click(int i, ListOutcome* out) {
  if (!valid(i)) return;
  if (mode == SelectionMode::Multiple) {
    items[i].selected = !items[i].selected;
    cursor = anchor = i;
    out->selected = true;
    out->changes |= kSelection;
    return;
  }
  for (ListItem& item : items) item.selected = false;
  items[i].selected = true;
  cursor = anchor = i;
  out->selected = true;
  out->changes |= kSelection;
  int oldTop = top;
  scrollIntoView(i);
  if (top != oldTop) out->changes |= kContent;
}

int ItemList::nextStartingWith(char32_t c) const {
  auto fold = [](char32_t ch) { return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch; };
  int n = count();
  for (int k = 1; k <= n; ++k) {
    int i = ((cursor < 0 ? -1 : cursor) + k) % n;
    const std::string& t = items[i].text;
    if (!t.empty() && fold(decodeChar(t, 0, items[i].encoding, nullptr)) == fold(c)) return i;
  }
  return -1;
}

bool listMessage(ItemList& list, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result, ListOutcome* out) {
  SHORT index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  switch (msg) {
    case LM_QUERYITEMCOUNT:
      *result = listResult(list.count());
      return true;
    case LM_INSERTITEM:
      *result = listResult(insertItem(list, index, static_cast<const char*>(mp2), out));
      return true;
    case LM_INSERTMULTITEMS:
      *result = MRFROMLONG(static_cast<ULONG>(
          insertItems(list, static_cast<const LBOXINFO*>(mp1), static_cast<const char* const*>(mp2), out)));
      return true;
    case LM_DELETEITEM:
      *result = listResult(deleteItem(list, index, out));
      return true;
    case LM_DELETEALL:
      deleteAll(list, out);
      *result = MRFROMLONG(TRUE);
      return true;
    case LM_SELECTITEM:
      *result = MRFROMLONG(list.select(index, SHORT1FROMMP(mp2) ? Selected::On : Selected::Off, out) ? TRUE
                                                                                                     : FALSE);
      return true;
    case LM_QUERYSELECTION:
      *result = listResult(list.selectedAfter(index));
      return true;
    case LM_SETITEMTEXT:
      *result = MRFROMLONG(setItemText(list, index, static_cast<const char*>(mp2), out) ? TRUE : FALSE);
      return true;
    case LM_QUERYITEMTEXTLENGTH:
      *result = listResult(list.valid(index) ? static_cast<int>(list.items[index].text.size()) : LIT_ERROR);
      return true;
    case LM_QUERYITEMTEXT:
      *result = MRFROMLONG(static_cast<ULONG>(queryItemText(list, mp1, mp2)));
      return true;
    case LM_SETITEMHANDLE:
      if (list.valid(index)) list.items[index].handle = LONGFROMMP(mp2);
      *result = MRFROMLONG(list.valid(index) ? TRUE : FALSE);
      return true;
    case LM_PMI_SETITEMLEVEL:
      if (list.valid(index)) {
        list.items[index].level = std::max(0, static_cast<int>(LONGFROMMP(mp2)));
        out->changes |= kContent;
      }
      *result = MRFROMLONG(list.valid(index) ? TRUE : FALSE);
      return true;
    case LM_QUERYITEMHANDLE:
      *result = MRFROMLONG(list.valid(index) ? list.items[index].handle : 0);
      return true;
    case LM_SEARCHSTRING:
      *result = listResult(searchString(list, mp1, mp2));
      return true;
    case LM_SETTOPINDEX:
      *result = MRFROMLONG(setTopIndex(list, index, out) ? TRUE : FALSE);
      return true;
    case LM_QUERYTOPINDEX:
      *result = listResult(list.items.empty() ? LIT_NONE : list.top);
      return true;
    case LM_SETITEMHEIGHT:
      *result = MRFROMLONG(setItemHeight(list, index, out) ? TRUE : FALSE);
      return true;
    default:
      return false;
  }
}

}  // namespace pm::detail
