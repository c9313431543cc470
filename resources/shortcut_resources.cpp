// The shortcuts a desktop user types, as accelerator tables: each key
// stands for the command of a button of its window, and does nothing
// while that button cannot be pressed. The main frame's table is loaded
// with the frame (FCF_ACCELTABLE), each dialog's when it is loaded.
#include "platform/pm.h"
#include "resources/resources.h"
#include "resources/shortcut_ids.h"

namespace {

constexpr USHORT kCtrl = AF_CHAR | AF_CONTROL;
constexpr USHORT kCtrlShift = AF_CHAR | AF_CONTROL | AF_SHIFT;

// Ctrl+F asks for the string of the in-record search anew; Ctrl+G and
// Ctrl+Shift+G are "+" and "-". F2, F3 and F4 keep their own meanings.
std::vector<pm::AccelTemplate> searchKeys(USHORT forward, USHORT backward) {
  return {{kCtrl, 'f', kAskSearchString}, {kCtrl, 'g', forward}, {kCtrlShift, 'g', backward}};
}

void table(ULONG id, std::vector<pm::AccelTemplate> keys) {
  pm::registerAccelTable(pm::AccelTableTemplate{id, std::move(keys)});
}

std::vector<pm::AccelTemplate> operator+(std::vector<pm::AccelTemplate> a,
                                         const std::vector<pm::AccelTemplate>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

void registerShortcutResources() {
  // The main window: Search and Quit.
  table(256, {{kCtrl, 'f', 1004}, {kCtrl, 'q', 1006}});
  // Add: Save and Print.
  table(2, {{kCtrl, 's', 403}, {kCtrl, 'p', 413}});
  // Edit: Save, Print and the search in the record.
  table(3, std::vector<pm::AccelTemplate>{{kCtrl, 's', 503}, {kCtrl, 'p', 512}} + searchKeys(509, 518));
  // View: Print and the search in the record.
  table(440, std::vector<pm::AccelTemplate>{{kCtrl, 'p', 448}} + searchKeys(445, 438));
  // The search view: Print and its local search.
  table(6, std::vector<pm::AccelTemplate>{{kCtrl, 'p', 389}} + searchKeys(907, 909));
  // The results window: Print All.
  table(690, {{kCtrl, 'p', 695}});
}
