// String handles of the drag manager. Equal texts share one handle with a
// use count, so a drag that names the same type every time adds no entry.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/drag/drag_internal.h"
#include "platform/win/tree_lock.h"

namespace pm::detail {

namespace {

struct StringEntry {
  std::string text;  // the string
  ULONG uses = 0;    // DrgAddStrHandle calls not yet matched by a delete
};

struct StringTable {
  std::mutex mutex;                      // a leaf lock: nothing else is taken inside
  std::map<HSTR, StringEntry> byHandle;  // live handles
  std::map<std::string, HSTR> byText;    // the handle of each live text
  HSTR next = 1;                         // handles are never reused
};

StringTable& strings() {
  static StringTable table;
  return table;
}

}  // namespace

std::string stringOf(HSTR hstr) {
  StringTable& t = strings();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byHandle.find(hstr);
  return it == t.byHandle.end() ? std::string() : it->second.text;
}

}  // namespace pm::detail

using namespace pm::detail;

HSTR DrgAddStrHandle(PCSZ text) {
  if (!text) {
    debugLog("DrgAddStrHandle: null text");
    return 0;
  }
  StringTable& t = strings();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto found = t.byText.find(text);
  if (found != t.byText.end()) {
    ++t.byHandle[found->second].uses;
    return found->second;
  }
  HSTR hstr = t.next++;
  t.byHandle[hstr] = StringEntry{text, 1};
  t.byText[text] = hstr;
  return hstr;
}

BOOL DrgDeleteStrHandle(HSTR hstr) {
  StringTable& t = strings();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byHandle.find(hstr);
  if (it == t.byHandle.end()) return FALSE;
  if (--it->second.uses == 0) {
    t.byText.erase(it->second.text);
    t.byHandle.erase(it);
  }
  return TRUE;
}

ULONG DrgQueryStrName(HSTR hstr, ULONG cb, PSZ buffer) {
  if (!buffer || cb == 0) return 0;
  std::string text = stringOf(hstr);
  size_t n = std::min<size_t>(cb - 1, text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<ULONG>(n);
}

ULONG DrgQueryStrNameLen(HSTR hstr) { return static_cast<ULONG>(stringOf(hstr).size()); }
