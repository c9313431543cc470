// The shortcuts a desktop user types, as accelerator tables: each key
// stands for the command of a button of its window, and does nothing
// while that button cannot be pressed. The main frame's table is loaded
// with the frame (FCF_ACCELTABLE), each dialog's when it is loaded.
#include "platform/pm.h"
#include "resources/main_window_ids.h"
#include "resources/record_window_ids.h"
#include "resources/resources.h"
#include "resources/search_ids.h"
#include "resources/search_view_ids.h"
#include "resources/shortcut_ids.h"

namespace {

using Keys = std::vector<pm::AccelTemplate>;

constexpr USHORT kCtrl = AF_CHAR | AF_CONTROL;
constexpr USHORT kCtrlShift = AF_CHAR | AF_CONTROL | AF_SHIFT;

// The Print buttons, which have no names of their own elsewhere.
constexpr USHORT kAddPrint = 413;
constexpr USHORT kEditPrint = 512;
constexpr USHORT kViewPrint = 448;
constexpr USHORT kSearchViewPrint = 389;
// The in-record search's "+" and "-" of the View and Edit windows.
constexpr USHORT kEditForward = 509, kEditBackward = 518;
constexpr USHORT kViewForward = 445, kViewBackward = 438;

// Ctrl+F asks for the string of the in-record search anew; Ctrl+G and
// Ctrl+Shift+G are "+" and "-". F2, F3 and F4 keep their own meanings.
Keys withSearch(Keys keys, USHORT forward, USHORT backward) {
  keys.push_back({kCtrl, 'f', kAskSearchString});
  keys.push_back({kCtrl, 'g', forward});
  keys.push_back({kCtrlShift, 'g', backward});
  return keys;
}

void table(ULONG id, Keys keys) { pm::registerAccelTable(pm::AccelTableTemplate{id, std::move(keys)}); }

}  // namespace

void registerShortcutResources() {
  table(MainIds::kDialog,
        {{kCtrl, 'f', MainIds::kSearch}, {kCtrl, 'q', MainIds::kQuit}, {kCtrl, 'l', MainIds::kFind}});
  table(AddIds::kDialog, {{kCtrl, 's', AddIds::kSave}, {kCtrl, 'p', kAddPrint}});
  table(EditIds::kDialog,
        withSearch({{kCtrl, 's', EditIds::kSave}, {kCtrl, 'p', kEditPrint}}, kEditForward, kEditBackward));
  table(ViewIds::kDialog, withSearch({{kCtrl, 'p', kViewPrint}}, kViewForward, kViewBackward));
  table(SearchViewIds::kDialog,
        withSearch({{kCtrl, 'p', kSearchViewPrint}}, SearchViewIds::kForward, SearchViewIds::kBackward));
  table(ResultsIds::kDialog, {{kCtrl, 'p', ResultsIds::kPrintAll}});
}
