// The help manager. A help instance is an object window of the thread that
// made it and holds one help library (our own format, see
// help_library.cpp). Asked for help, it opens its help window: a frame
// with the list of the library's panels and, beside it, the title of the
// panel chosen in the list above its text (a read-only MLE that wraps the
// text to its width, in a proportional font). Escape closes the window, as
// its close button does.
//
// As in PM, a library that cannot be found or read still gives an
// instance, with the reason in HELPINIT.ulReturnCode; only an instance
// that cannot be made at all gives 0.
#include "platform/win/help.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/controls/item_list.h"
#include "platform/display/driver.h"
#include "platform/pm_controls.h"
#include "platform/pm_resources.h"
#include "platform/win/help_library.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

constexpr PCSZ kInstanceClass = "#HelpInstance";
constexpr PCSZ kWindowClass = "#HelpWindow";
constexpr ULONG kHelpFrameId = 0x7F10;
constexpr ULONG kPanelList = 1;
constexpr ULONG kPanelText = 2;
constexpr ULONG kPanelTitle = 3;
constexpr const char* kTextFont = "10.Helv";
constexpr const char* kTitleFont = "12.Helv Bold";
constexpr size_t kMaxLibrarySize = 4 << 20;

enum class Order { Library, Title };

struct HelpInstanceData : ControlData {
  HelpLibrary library;        // the panels
  ULONG error = 0;            // HMERR_* when the library did not load
  ULONG helpTable = 0;        // the help table resource, 0 when none
  std::string title;          // the help window's title
  bool showPanelIds = false;  // the list shows the panels' numbers too
  std::vector<HWND> frames;   // the frames associated with the instance (any thread, under the lock)
  HWND window = 0;            // the help window's frame while it is open

  void fillView(WindowView&) const override {}
};

struct HelpWindowData : ControlData {
  HWND instance = 0;          // the help instance the window shows
  std::vector<USHORT> shown;  // the panel of each list item

  void fillView(WindowView&) const override {}
};

// ------------------------------------------------------------ the window

HWND clientOfFrame(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }

void showPanelText(HWND client) {
  auto w = controlData<HelpWindowData>(client);
  auto help = w ? controlData<HelpInstanceData>(w->instance) : nullptr;
  if (!help) return;
  SHORT i = static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(
      client, kPanelList, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
  const HelpPanel* panel =
      (i >= 0 && static_cast<size_t>(i) < w->shown.size()) ? help->library.find(w->shown[i]) : nullptr;
  WinSetDlgItemText(client, kPanelTitle, panel ? panel->title.c_str() : "");
  WinSetDlgItemText(client, kPanelText, panel ? panel->text.c_str() : "");
}

// Fills the list with every panel in the order asked for.
void fillPanelList(HWND client, const HelpInstanceData& help, Order order) {
  auto w = controlData<HelpWindowData>(client);
  if (!w) return;
  std::vector<const HelpPanel*> panels;
  for (const HelpPanel& p : help.library.panels) panels.push_back(&p);
  if (order == Order::Title)
    std::stable_sort(panels.begin(), panels.end(), [](const HelpPanel* a, const HelpPanel* b) {
      return compareItemTexts(a->title, b->title) < 0;
    });
  std::vector<USHORT> shown;
  HWND list = WinWindowFromID(client, kPanelList);
  WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
  for (const HelpPanel* p : panels) {
    std::string item = help.showPanelIds ? std::to_string(p->number) + "  " + p->title : p->title;
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item.c_str()));
    shown.push_back(p->number);
  }
  {
    TreeLock lock;
    w->shown = std::move(shown);
  }
}

// Selects the panel in the list (its text follows the selection).
void selectPanel(HWND client, USHORT number) {
  auto w = controlData<HelpWindowData>(client);
  if (!w) return;
  auto it = std::find(w->shown.begin(), w->shown.end(), number);
  SHORT index = it == w->shown.end() ? 0 : static_cast<SHORT>(it - w->shown.begin());
  WinSendDlgItemMsg(client, kPanelList, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)),
                    MPFROMSHORT(TRUE));
  showPanelText(client);
}

MRESULT createHelpClient(HWND client, MPARAM mp1) {
  auto data = std::make_shared<HelpWindowData>();
  data->instance = mp1 ? *static_cast<const HWND*>(mp1) : 0;
  setControlData(client, data);
  HWND list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, client, HWND_TOP,
                              kPanelList, nullptr, nullptr);
  HWND title = WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 0, 0, 0, 0,
                               client, HWND_TOP, kPanelTitle, nullptr, nullptr);
  HWND text = WinCreateWindow(
      client, WC_MLE, "", WS_VISIBLE | WS_TABSTOP | MLS_READONLY | MLS_WORDWRAP | MLS_VSCROLL | MLS_BORDER, 0,
      0, 0, 0, client, HWND_TOP, kPanelText, nullptr, nullptr);
  // For the screen reader; the panel's title says which text it is.
  pm::setAccessibleName(list, "Help topics");
  pm::setAccessibleName(text, "Help text");
  WinSetPresParam(title, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(kTitleFont) + 1), kTitleFont);
  WinSetPresParam(text, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(kTextFont) + 1), kTextFont);
  return nullptr;
}

// The width the list of panels needs for its longest title: at least a
// quarter of the window, at most half of it.
LONG panelListWidth(HWND client, LONG cx) {
  auto w = controlData<HelpWindowData>(client);
  auto help = w ? controlData<HelpInstanceData>(w->instance) : nullptr;
  size_t longest = 0;
  if (help)
    for (const HelpPanel& p : help->library.panels) longest = std::max(longest, p.title.size());
  Metrics m = displayMetrics();
  LONG wanted = static_cast<LONG>(longest + 3) * m.charWidth + m.scrollBarSize;
  return std::clamp<LONG>(wanted, cx / 4, std::max<LONG>(cx / 4, cx / 2));
}

// The list on the left; the title on the right, the text below it.
MRESULT layOutHelpClient(HWND client, MPARAM mp2) {
  LONG cx = SHORT1FROMMP(mp2), cy = SHORT2FROMMP(mp2);
  Metrics m = displayMetrics();
  LONG gap = m.charWidth;
  LONG listCx = std::max<LONG>(0, panelListWidth(client, cx) - gap);
  LONG height = std::max<LONG>(0, cy - 2 * gap);
  LONG textX = 2 * gap + listCx, textCx = std::max<LONG>(0, cx - 3 * gap - listCx);
  LONG titleCy = std::min<LONG>(height, 2 * m.charHeight);
  WinSetWindowPos(WinWindowFromID(client, kPanelList), 0, gap, gap, listCx, height, SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(WinWindowFromID(client, kPanelTitle), 0, textX, gap + height - titleCy, textCx, titleCy,
                  SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(WinWindowFromID(client, kPanelText), 0, textX, gap, textCx,
                  std::max<LONG>(0, height - titleCy - gap / 2), SWP_MOVE | SWP_SIZE);
  return nullptr;
}

// Escape closes the window; other keys go on as usual.
MRESULT helpClientChar(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ESC) {
    if (!(fs & KC_KEYUP)) WinPostMsg(client, WM_CLOSE, nullptr, nullptr);
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(client, msg, mp1, mp2);
}

MRESULT helpClientGone(HWND client) {
  auto w = controlData<HelpWindowData>(client);
  auto help = w ? controlData<HelpInstanceData>(w->instance) : nullptr;
  HWND frame = WinQueryWindow(client, QW_PARENT);
  if (help) {
    TreeLock lock;
    if (help->window == frame) help->window = 0;
  }
  return nullptr;
}

MRESULT helpClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      return createHelpClient(hwnd, mp1);
    case WM_SIZE:
      return layOutHelpClient(hwnd, mp2);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == kPanelList && SHORT2FROMMP(mp1) == LN_SELECT) showPanelText(hwnd);
      return nullptr;
    case WM_CHAR:
      return helpClientChar(hwnd, msg, mp1, mp2);
    case WM_CLOSE:
      WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));
      return nullptr;
    case WM_DESTROY:
      return helpClientGone(hwnd);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The frame the help window belongs to: the last associated one alive.
HWND helpOwner(const HelpInstanceData& help) {
  std::vector<HWND> frames;
  {
    TreeLock lock;  // other threads associate frames
    frames = help.frames;
  }
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (WinIsWindow(0, *it)) return *it;
  return 0;
}

HWND openHelpWindow(HWND instance, HelpInstanceData& help) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 0, 0};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, help.title.c_str(), 0, 0, 0, 0, 0, helpOwner(help),
                               HWND_TOP, kHelpFrameId, &fcd, nullptr);
  if (!frame) return 0;
  if (!WinCreateWindow(frame, kWindowClass, "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT,
                       &instance, nullptr)) {
    WinDestroyWindow(frame);
    return 0;
  }
  Metrics m = displayMetrics();
  LONG cx = m.screenWidth * 3 / 5, cy = m.screenHeight * 2 / 3;
  WinSetWindowPos(frame, HWND_TOP, (m.screenWidth - cx) / 2, (m.screenHeight - cy) / 2, cx, cy,
                  SWP_SIZE | SWP_MOVE);
  TreeLock lock;
  help.window = frame;
  return frame;
}

// ---------------------------------------------------------- the instance

// Opens (or brings up) the help window on `panel` (0: the first listed).
MRESULT displayHelp(HWND instance, std::optional<Order> order, USHORT panel) {
  auto help = controlData<HelpInstanceData>(instance);
  if (!help) return MRFROMLONG(HMERR_OPEN_LIB_FILE);
  if (help->error) return MRFROMLONG(help->error);
  if (panel && !help->library.find(panel)) return MRFROMLONG(HMERR_NO_SUCH_PANEL);
  HWND frame = WinIsWindow(0, help->window) ? help->window : 0;
  bool fresh = !frame;
  if (fresh && !(frame = openHelpWindow(instance, *help))) return MRFROMLONG(HMERR_OPEN_LIB_FILE);
  HWND client = clientOfFrame(frame);
  if (fresh || order) fillPanelList(client, *help, order.value_or(Order::Library));
  selectPanel(client, panel);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(client, kPanelList));
  return nullptr;
}

MRESULT helpInstanceGone(HWND instance) {
  auto help = controlData<HelpInstanceData>(instance);
  HWND frame = help ? help->window : 0;
  if (frame && WinIsWindow(0, frame)) WinDestroyWindow(frame);
  return nullptr;
}

MRESULT helpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case HM_HELP_CONTENTS:
      return displayHelp(hwnd, Order::Library, 0);
    case HM_HELP_INDEX:
      return displayHelp(hwnd, Order::Title, 0);
    case HM_DISPLAY_HELP:
      return displayHelp(hwnd, std::nullopt, SHORT1FROMMP(mp1));
    case WM_DESTROY:
      return helpInstanceGone(hwnd);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Loads the library into the instance; the HMERR_* code, 0 when it loaded.
ULONG loadLibrary(const char* name, HelpLibrary* library) {
  std::string path = findHelpLibrary(name ? name : "");
  if (path.empty()) return HMERR_OPEN_LIB_FILE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return HMERR_OPEN_LIB_FILE;
  std::string text;
  char buffer[8192];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxLibrarySize) return HMERR_BAD_LIB_FILE;
  }
  if (in.bad()) return HMERR_OPEN_LIB_FILE;
  std::string error;
  if (!parseHelpLibrary(text, library, &error)) {
    debugLog("help library %s: %s", path.c_str(), error.c_str());
    return HMERR_BAD_LIB_FILE;
  }
  return 0;
}

std::shared_ptr<HelpInstanceData> instanceData(HWND help) {
  return help ? controlData<HelpInstanceData>(help) : nullptr;
}

// ---------------------------------------------------------- the help key

// The top-level window and, after it, the top-level windows up its owner
// chain: where the help key looks for an instance and for a panel.
std::vector<HWND> ownerChain(HWND top) {
  std::vector<HWND> chain;
  TreeLock lock;
  while (top && chain.size() < 64 && std::find(chain.begin(), chain.end(), top) == chain.end()) {
    chain.push_back(top);
    Window* w = findWindow(top);
    top = (w && w->owner && w->owner != HWND_DESKTOP) ? topLevelOf(w->owner) : 0;
  }
  return chain;
}

// The instance associated with the first window of the chain that has
// one; 0 when none has.
HWND instanceFor(const std::vector<HWND>& chain) {
  std::vector<HWND> instances = pm::queryChildren(HWND_OBJECT);
  for (HWND top : chain) {
    for (HWND instance : instances) {
      auto data = instanceData(instance);
      TreeLock lock;
      if (data && std::find(data->frames.begin(), data->frames.end(), top) != data->frames.end())
        return instance;
    }
  }
  return 0;
}

// The panel for help in the active window (the chain's first): the
// focus's entry in the help sub-table, else the extended help panel of
// the first window of the chain that has one; 0 when the table gives none.
USHORT contextPanel(const HelpInstanceData& help, const std::vector<HWND>& chain, HWND focus) {
  const pm::HelpTable* table = help.helpTable ? pm::findHelpTable(help.helpTable) : nullptr;
  if (!table || chain.empty()) return 0;
  ULONG focusId = 0;
  std::vector<ULONG> windowIds;
  {
    TreeLock lock;
    if (Window* f = findWindow(focus); f && f->hwnd != chain[0] && topLevelOf(focus) == chain[0])
      focusId = f->id;
    for (HWND top : chain)
      if (Window* w = findWindow(top)) windowIds.push_back(w->isDialog ? w->dialogId : w->id);
  }
  for (const pm::HelpSubItem& item : table->items)
    if (focusId && item.id == focusId) return item.panel;
  for (ULONG id : windowIds)
    for (const pm::HelpWindowItem& item : table->windows)
      if (item.window == id) return item.extendedPanel;
  return 0;
}

}  // namespace

bool showHelpForWindow(HWND hwnd) {
  HWND active = 0, focus = 0;
  {
    TreeLock lock;
    active = topLevelOf(hwnd);
    focus = focusLocked();
  }
  std::vector<HWND> chain = ownerChain(active);
  HWND instance = instanceFor(chain);
  auto help = instanceData(instance);
  if (!help) return false;
  {
    TreeLock lock;
    if (active == help->window) return true;  // the help window's own help key
  }
  USHORT panel = contextPanel(*help, chain, focus);
  if (panel && !help->library.find(panel)) panel = 0;
  WinSendMsg(instance, panel ? HM_DISPLAY_HELP : HM_HELP_CONTENTS, MPFROMSHORT(panel), nullptr);
  return true;
}

}  // namespace pm::detail

using namespace pm::detail;

HWND WinCreateHelpInstance(HAB hab, PHELPINIT init) {
  if (!init) {
    debugLog("WinCreateHelpInstance: no HELPINIT");
    return 0;
  }
  WinRegisterClass(hab, kInstanceClass, helpInstanceProc, 0, 0);
  WinRegisterClass(hab, kWindowClass, helpClientProc, 0, 0);
  HWND hwnd =
      WinCreateWindow(HWND_OBJECT, kInstanceClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  if (!hwnd) return 0;
  auto data = std::make_shared<HelpInstanceData>();
  data->title = init->pszHelpWindowTitle ? init->pszHelpWindowTitle : "Help";
  data->showPanelIds = init->fShowPanelId != CMIC_HIDE_PANEL_ID;
  auto table = reinterpret_cast<uintptr_t>(init->phtHelpTable);
  if ((table & 0xFFFF0000u) == 0xFFFF0000u) data->helpTable = static_cast<ULONG>(table & 0xFFFF);
  data->error = loadLibrary(init->pszHelpLibraryName, &data->library);
  init->ulReturnCode = data->error;
  setControlData(hwnd, data);
  return hwnd;
}

BOOL WinDestroyHelpInstance(HWND help) {
  if (!instanceData(help)) return FALSE;
  return WinDestroyWindow(help);
}

BOOL WinAssociateHelpInstance(HWND help, HWND frame) {
  if (!WinIsWindow(0, frame)) return FALSE;
  auto data = instanceData(help);
  if (help && !data) return FALSE;
  // A frame has one instance at most: it leaves the others.
  for (HWND other : pm::queryChildren(HWND_OBJECT)) {
    auto d = instanceData(other);
    if (!d || d == data) continue;
    TreeLock lock;
    d->frames.erase(std::remove(d->frames.begin(), d->frames.end(), frame), d->frames.end());
  }
  if (!data) return TRUE;
  TreeLock lock;
  if (std::find(data->frames.begin(), data->frames.end(), frame) == data->frames.end())
    data->frames.push_back(frame);
  return TRUE;
}
