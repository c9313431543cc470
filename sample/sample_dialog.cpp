// The sample's dialogs: the shopping list (client of the frame) and the
// rename dialog, and the list box's subclass for its popup menu and drags.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample/sample.h"

namespace sample {

namespace {

// The list dialog's state, held in its QWL_USER word.
struct ListState {
  HWND popup = 0;                 // the list's popup menu
  bool modified = false;          // the list changed since it was saved or loaded
  PDRAGINFO dragInfo = nullptr;   // the list's drag, until its conversation ends
  std::vector<HSTR> dragStrings;  // the string handles of that drag
};

ListState* stateOf(HWND dlg) { return static_cast<ListState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

HWND control(HWND dlg, ULONG id) { return WinWindowFromID(dlg, id); }

HWND menuBar(HWND dlg) { return WinWindowFromID(WinQueryWindow(dlg, QW_PARENT), FID_MENU); }

int message(HWND dlg, const std::string& title, const std::string& text, ULONG style) {
  return static_cast<int>(
      WinMessageBox(HWND_DESKTOP, dlg, text.c_str(), title.c_str(), 0, style | MB_MOVEABLE));
}

void error(HWND dlg, const std::string& text) { message(dlg, "Error ...", text, MB_OK | MB_ICONEXCLAMATION); }

std::string windowText(HWND hwnd) {
  LONG n = WinQueryWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  WinQueryWindowText(hwnd, n + 1, s.data());
  s.resize(static_cast<size_t>(n));
  return s;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// ---------------------------------------------------------------- the list

int itemCount(HWND dlg) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, IDC_LIST, LM_QUERYITEMCOUNT, nullptr, nullptr));
}

int selection(HWND dlg) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(
      dlg, IDC_LIST, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
}

std::string itemText(HWND dlg, int index) {
  char buffer[256] = "";
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), sizeof buffer),
                    buffer);
  return buffer;
}

std::vector<std::string> items(HWND dlg) {
  std::vector<std::string> all;
  for (int i = 0, n = itemCount(dlg); i < n; ++i) all.push_back(itemText(dlg, i));
  return all;
}

bool menuChecked(HWND dlg, USHORT id) {
  return WinSendMsg(menuBar(dlg), MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_CHECKED)) !=
         nullptr;
}

void setMenuChecked(HWND dlg, USHORT id, bool checked) {
  WinSendMsg(menuBar(dlg), MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
             MPFROM2SHORT(MIA_CHECKED, checked ? MIA_CHECKED : 0));
}

int insertItem(HWND dlg, const std::string& text) {
  SHORT where = menuChecked(dlg, IDM_SORTED) ? LIT_SORTASCENDING : LIT_END;
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(
      dlg, IDC_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text.c_str()))));
}

void selectItem(HWND dlg, int index) {
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMSHORT(TRUE));
}

void updateStatus(HWND dlg) {
  int n = itemCount(dlg);
  std::string text = std::to_string(n) + (n == 1 ? " item" : " items");
  WinSetDlgItemText(dlg, IDC_STATUS, text.c_str());
  bool selected = selection(dlg) >= 0;
  WinEnableControl(dlg, IDC_REMOVE, selected);
  WinEnableControl(dlg, IDC_RENAME, selected);
}

void changed(HWND dlg) {
  if (ListState* s = stateOf(dlg)) s->modified = true;
  updateStatus(dlg);
}

// ---------------------------------------------------------------- commands

void addItem(HWND dlg) {
  std::string name = trimmed(windowText(control(dlg, IDC_ITEM)));
  if (name.empty()) {
    DosBeep(300, 100);
    error(dlg, "You must enter an item name.");
    WinSetFocus(HWND_DESKTOP, control(dlg, IDC_ITEM));
    return;
  }
  LONG quantity = 1;
  WinSendDlgItemMsg(dlg, IDC_QUANTITY, SPBM_QUERYVALUE, &quantity, MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  bool urgent = WinSendDlgItemMsg(dlg, IDC_URGENT, BM_QUERYCHECK, nullptr, nullptr) != nullptr;
  std::string text = std::to_string(quantity) + " x " + name + (urgent ? " !" : "");
  std::vector<std::string> all = items(dlg);
  if (std::find(all.begin(), all.end(), text) != all.end()) {
    message(dlg, "Attention!", "\"" + text + "\" is already on the list.", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  selectItem(dlg, insertItem(dlg, text));
  if (menuChecked(dlg, IDM_BEEP)) DosBeep(880, 50);
  WinSetDlgItemText(dlg, IDC_ITEM, "");
  WinSendDlgItemMsg(dlg, IDC_QUANTITY, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
  WinSendDlgItemMsg(dlg, IDC_URGENT, BM_SETCHECK, MPFROMSHORT(0), nullptr);
  changed(dlg);
  WinSetFocus(HWND_DESKTOP, control(dlg, IDC_ITEM));
}

void removeItem(HWND dlg) {
  int at = selection(dlg);
  if (at < 0) {
    DosBeep(300, 100);
    return;
  }
  std::string text = itemText(dlg, at);
  if (message(dlg, "Remove Item?", "Remove \"" + text + "\" from the list?", MB_YESNO | MB_ICONQUESTION) !=
      MBID_YES)
    return;
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(at)), nullptr);
  int n = itemCount(dlg);
  if (n > 0) selectItem(dlg, std::min(at, n - 1));
  changed(dlg);
}

void renameItem(HWND dlg) {
  int at = selection(dlg);
  if (at < 0) return;
  std::string text = itemText(dlg, at);
  HWND frame = WinQueryWindow(dlg, QW_PARENT);
  if (WinDlgBox(HWND_DESKTOP, frame, RenameDlgProc, 0, ID_RENAMEDLG, &text) != DID_OK) return;
  if (text == itemText(dlg, at)) return;
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(at)), nullptr);
  if (menuChecked(dlg, IDM_SORTED)) {
    at = insertItem(dlg, text);
  } else {
    WinSendDlgItemMsg(dlg, IDC_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(at)),
                      MPFROMP(text.c_str()));
  }
  selectItem(dlg, at);
  changed(dlg);
}

void clearList(HWND dlg) {
  if (itemCount(dlg) == 0) return;
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_DELETEALL, nullptr, nullptr);
  changed(dlg);
}

// The notes with LF line breaks.
std::string notes(HWND dlg) {
  std::string text = windowText(control(dlg, IDC_NOTES));
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Written whole to a temporary file and renamed into place.
bool saveList(HWND dlg) {
  std::string content;
  for (const std::string& i : items(dlg)) content += i + "\n";
  std::string n = notes(dlg);
  if (!n.empty()) content += "\nNotes:\n" + n + "\n";
  std::string temp = std::string(SAVE_FILE) + ".tmp";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out || std::rename(temp.c_str(), SAVE_FILE) != 0) {
    std::remove(temp.c_str());
    error(dlg, std::string("Cannot write ") + SAVE_FILE + ".");
    return false;
  }
  if (ListState* s = stateOf(dlg)) s->modified = false;
  WinSetDlgItemText(dlg, IDC_STATUS, "Saved");
  return true;
}

void printList(HWND dlg) {
  std::string job = "Shopping List\r\n\r\n";
  for (const std::string& i : items(dlg)) job += i + "\r\n";
  job += "\f";
  pm::PrinterStream* printer = pm::openPrinter();
  bool ok = printer && pm::printerWrite(printer, job.data(), job.size());
  if (printer) ok = pm::closePrinter(printer) && ok;
  if (!ok) error(dlg, "The printer cannot be reached.");
}

enum class Ending { Quit, Exit };

// Asks about unsaved changes; false when the user stays.
bool mayEnd(HWND dlg) {
  ListState* s = stateOf(dlg);
  if (!s || !s->modified) return true;
  switch (message(dlg, "Quit", "Save the list before you quit?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case MBID_YES:
      return saveList(dlg);
    case MBID_NO:
      return true;
    default:
      return false;
  }
}

// Quit ends the message loop; Exit ends the process at once, as programs
// of the original platform often did.
void end(HWND dlg, Ending how) {
  if (!mayEnd(dlg)) return;
  if (how == Ending::Exit) DosExit(EXIT_PROCESS, 0);
  WinPostMsg(dlg, WM_QUIT, nullptr, nullptr);
}

void toggleSorted(HWND dlg) {
  bool sorted = !menuChecked(dlg, IDM_SORTED);
  setMenuChecked(dlg, IDM_SORTED, sorted);
  if (!sorted) return;
  std::string selected = selection(dlg) >= 0 ? itemText(dlg, selection(dlg)) : "";
  std::vector<std::string> all = items(dlg);
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_DELETEALL, nullptr, nullptr);
  for (const std::string& i : all) {
    int at = insertItem(dlg, i);
    if (i == selected) selectItem(dlg, at);
  }
  updateStatus(dlg);
}

// Adds the file's lines; false (after a message) when it cannot be read.
bool loadFile(HWND dlg, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error(dlg, "Cannot read the file " + path + ".");
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!trimmed(line).empty()) insertItem(dlg, trimmed(line));
  }
  updateStatus(dlg);
  return true;
}

// ---------------------------------------------------------------- drags

// An item's text as a file name that stays in its folder.
std::string fileNameFor(const std::string& text) {
  std::string name;
  for (unsigned char c : text)
    name += (std::isalnum(c) || c == ' ' || c == '-' || c == '_') ? static_cast<char>(c) : '_';
  name = trimmed(name);
  return (name.empty() ? "ITEM" : name) + ".TXT";
}

void endDrag(ListState& s) {
  if (s.dragInfo) DrgFreeDraginfo(s.dragInfo);
  s.dragInfo = nullptr;
  for (HSTR h : s.dragStrings) DrgDeleteStrHandle(h);
  s.dragStrings.clear();
}

// The selected item leaves as a text file in the drag folder.
void dragItem(HWND list, HWND dlg, ListState& s) {
  int at = selection(dlg);
  if (at < 0 || s.dragInfo) return;
  std::string text = itemText(dlg, at);
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec) / DRAG_FOLDER;
  std::filesystem::create_directories(folder, ec);
  std::string name = fileNameFor(text);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out << text << "\n";
  out.close();
  if (!out) {
    error(dlg, "Cannot write " + (folder / name).string() + ".");
    return;
  }
  s.dragStrings = {DrgAddStrHandle(DRT_TEXT), DrgAddStrHandle("<DRM_OS2FILE,DRF_TEXT>"),
                   DrgAddStrHandle((folder.string() + "/").c_str()), DrgAddStrHandle(name.c_str()),
                   DrgAddStrHandle(name.c_str())};
  DRAGITEM item{};
  item.hwndItem = list;
  item.ulItemID = static_cast<ULONG>(at);
  item.hstrType = s.dragStrings[0];
  item.hstrRMF = s.dragStrings[1];
  item.hstrContainerName = s.dragStrings[2];
  item.hstrSourceName = s.dragStrings[3];
  item.hstrTargetName = s.dragStrings[4];
  item.fsSupportedOps = DO_COPYABLE;
  s.dragInfo = DrgAllocDraginfo(1);
  DrgSetDragitem(s.dragInfo, &item, sizeof item, 0);
  // A drop outside ends with DM_ENDCONVERSATION; anything else ends here.
  if (DrgDrag(list, s.dragInfo, nullptr, 0, VK_ENDDRAG, nullptr) != HWND_DESKTOP) endDrag(s);
}

// Text files from elsewhere are welcome; the list's own items are not.
MRESULT dragOverList(HWND list, PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return MRFROM2SHORT(DOR_NEVERDROP, 0);
  ULONG n = DrgQueryDragitemCount(info);
  bool own = info->hwndSource == list;
  bool files = n > 0;
  for (ULONG i = 0; i < n; ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    files = files && item && DrgVerifyRMF(item, DRM_OS2FILE, nullptr) && DrgVerifyTrueType(item, DRT_TEXT);
  }
  DrgFreeDraginfo(info);
  if (own) return MRFROM2SHORT(DOR_NODROP, 0);
  return files ? MRFROM2SHORT(DOR_DROP, DO_COPY) : MRFROM2SHORT(DOR_NEVERDROP, 0);
}

// Each dropped file's lines become items.
MRESULT dropOnList(HWND dlg, PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return nullptr;
  std::vector<std::string> paths;
  for (ULONG i = 0, n = DrgQueryDragitemCount(info); i < n; ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    char container[CCHMAXPATH] = "", source[CCHMAXPATH] = "";
    DrgQueryStrName(item->hstrContainerName, sizeof container, container);
    DrgQueryStrName(item->hstrSourceName, sizeof source, source);
    paths.push_back(std::string(container) + source);
  }
  DrgFreeDraginfo(info);
  bool any = false;
  for (const std::string& p : paths) any = loadFile(dlg, p) || any;
  if (any) changed(dlg);
  return nullptr;
}

// ------------------------------------------------------------ the list box

void showPopup(HWND list, HWND dlg, ListState& s, MPARAM mp1) {
  USHORT attr = selection(dlg) >= 0 ? 0 : MIA_DISABLED;
  for (USHORT id : {IDM_POPREMOVE, IDM_POPRENAME})
    WinSendMsg(s.popup, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, attr));
  WinPopupMenu(list, dlg, s.popup, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD | PU_MOUSEBUTTON1);
}

// The list box shows the popup menu, starts drags of its items and takes
// text files dropped on it; its own procedure is kept in its QWL_USER word.
MRESULT listSubclassProc(HWND list, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(list, QWL_USER));
  HWND dlg = WinQueryWindow(list, QW_OWNER);
  ListState* s = stateOf(dlg);
  if (s) {
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    switch (msg) {
      case WM_CONTEXTMENU:
        if (s->popup) showPopup(list, dlg, *s, mp1);
        return MRFROMLONG(TRUE);
      case WM_BEGINDRAG:
        dragItem(list, dlg, *s);
        return MRFROMLONG(TRUE);
      case DM_DRAGOVER:
        return dragOverList(list, info);
      case DM_DROP:
        return dropOnList(dlg, info);
      case DM_ENDCONVERSATION:
        endDrag(*s);
        return nullptr;
      default:
        break;
    }
  }
  return previous ? previous(list, msg, mp1, mp2) : WinDefWindowProc(list, msg, mp1, mp2);
}

// --------------------------------------------------------- the list dialog

MRESULT initListDialog(HWND dlg) {
  auto* s = new ListState;
  WinSetWindowPtr(dlg, QWL_USER, s);
  WinSendDlgItemMsg(dlg, IDC_ITEM, EM_SETTEXTLIMIT, MPFROMSHORT(30), nullptr);
  WinSendDlgItemMsg(dlg, IDC_QUANTITY, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(1));
  WinSendDlgItemMsg(dlg, IDC_QUANTITY, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
  s->popup = WinLoadMenu(dlg, 0, ID_POPUP);
  HWND list = control(dlg, IDC_LIST);
  PFNWP previous = WinSubclassWindow(list, listSubclassProc);
  WinSetWindowPtr(list, QWL_USER, reinterpret_cast<PVOID>(previous));
  return MRFROMLONG(FALSE);
}

MRESULT listCommand(HWND dlg, USHORT id) {
  switch (id) {
    case IDC_ADD:
      addItem(dlg);
      break;
    case IDC_REMOVE:
    case IDM_POPREMOVE:
      removeItem(dlg);
      break;
    case IDC_RENAME:
    case IDM_POPRENAME:
      renameItem(dlg);
      break;
    case IDM_POPCLEAR:
      clearList(dlg);
      break;
    case IDC_SAVE:
      saveList(dlg);
      break;
    case IDC_PRINT:
      printList(dlg);
      break;
    case IDC_QUIT:
      end(dlg, Ending::Quit);
      break;
    case IDM_EXIT:
      end(dlg, Ending::Exit);
      break;
    case IDM_SORTED:
      toggleSorted(dlg);
      break;
    case IDM_BEEP:
      setMenuChecked(dlg, IDM_BEEP, !menuChecked(dlg, IDM_BEEP));
      break;
    case IDM_COLORS:
      WinCreateObject("WPColorPalette", "Colours", "", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
      break;
    case IDM_FONTS:
      WinCreateObject("WPFontPalette", "Fonts", "", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
      break;
    case IDM_ABOUT:
      message(dlg, "About Shopping List", "Shopping List 1.0\nA sample of the platform layer.",
              MB_OK | MB_INFORMATION);
      break;
    default:
      break;  // Escape's DID_CANCEL: the client dialog stays
  }
  return nullptr;
}

MRESULT listControl(HWND dlg, USHORT id, USHORT code) {
  if (id != IDC_LIST) return nullptr;
  if (code == LN_SELECT) updateStatus(dlg);
  if (code == LN_ENTER)
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(IDC_RENAME), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  return nullptr;
}

// F2 renames the selected item wherever the focus is in the dialog.
MRESULT listChar(HWND dlg, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_F2) {
    renameItem(dlg);
    return MRFROMLONG(TRUE);
  }
  return WinDefDlgProc(dlg, WM_CHAR, mp1, mp2);
}

// ------------------------------------------------------- the rename dialog

MRESULT initRenameDialog(HWND dlg, MPARAM mp2) {
  auto* text = static_cast<std::string*>(mp2);
  WinSetWindowPtr(dlg, QWL_USER, text);
  HWND field = WinWindowFromID(dlg, IDC_NEWNAME);
  WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(40), nullptr);
  WinSetWindowText(field, text ? text->c_str() : "");
  WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 40), nullptr);
  WinSetFocus(HWND_DESKTOP, field);
  return MRFROMLONG(TRUE);
}

MRESULT renameCommand(HWND dlg, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != DID_OK) return WinDefDlgProc(dlg, WM_COMMAND, mp1, mp2);
  std::string name = trimmed(windowText(WinWindowFromID(dlg, IDC_NEWNAME)));
  if (name.empty()) {
    error(dlg, "The new name cannot be empty.");
    return nullptr;
  }
  if (auto* text = static_cast<std::string*>(WinQueryWindowPtr(dlg, QWL_USER))) *text = name;
  WinDismissDlg(dlg, DID_OK);
  return nullptr;
}

}  // namespace

MRESULT ListDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return initListDialog(dlg);
    case WM_COMMAND:
      return listCommand(dlg, SHORT1FROMMP(mp1));
    case WM_CONTROL:
      return listControl(dlg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_CHAR:
      return listChar(dlg, mp1, mp2);
    case WM_CLOSE:
      end(dlg, Ending::Quit);
      return nullptr;
    case WM_DESTROY:
      if (ListState* s = stateOf(dlg)) endDrag(*s);
      delete stateOf(dlg);
      WinSetWindowPtr(dlg, QWL_USER, nullptr);
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

MRESULT RenameDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return initRenameDialog(dlg, mp2);
    case WM_COMMAND:
      return renameCommand(dlg, mp1, mp2);
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

void loadStartFile(HWND dlg, const char* path) { loadFile(dlg, path); }

}  // namespace sample
