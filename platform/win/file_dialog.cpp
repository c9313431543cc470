// The standard file dialog: WinFileDlg runs a dialog of our own layout, or
// the program's template (FDS_CUSTOM) with the same control ids, and
// WinDefFileDlgProc works its controls: the "drive" field, which shows the
// full path of the current directory and lists the places to go (each
// folder from "/" down to it, and the home directory); the directory list,
// a tree of the folders from "/" down to the current one and its
// subdirectories below it; the files of the current directory; and the
// file name field, which takes a name, a mask or a path (absolute,
// relative or "~/").
//
// As PM does, the dialog keeps the program's FILEDLG address in its
// QWL_USER word. While the dialog runs, szFullFile holds the current
// directory with a trailing "/" (so a template procedure that joins it
// with a name from the file list names that file); an accepted OK puts the
// full path of the file there.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/controls/item_list.h"
#include "platform/display/driver.h"
#include "platform/pm_controls.h"
#include "platform/pm_resources.h"
#include "platform/win/file_listing.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

// Our own template.
constexpr ULONG kDefaultTemplate = 0x7F00;

void registerDefaultTemplate() {
  constexpr ULONG label = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
  constexpr ULONG list = WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL;
  constexpr ULONG button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  pm::registerDialog(pm::DialogTemplate{
      kDefaultTemplate,
      "Open",
      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
      FS_DLGBORDER,
      40,
      40,
      300,
      170,
      {
          {WC_STATIC, "File ~name:", DID_FILENAME_TXT, label, 6, 144, 288, 8},
          {WC_ENTRYFIELD, "", DID_FILENAME_ED, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
           8, 131, 284, 10},
          {WC_STATIC, "~Look in:", DID_DRIVE_TXT, label, 6, 115, 34, 8},
          {WC_COMBOBOX, "", DID_DRIVE_CB, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 42, 64, 252,
           60},
          {WC_STATIC, "D~irectories:", DID_DIRECTORY_TXT, label, 6, 100, 140, 8},
          {WC_LISTBOX, "", DID_DIRECTORY_LB, list, 6, 26, 140, 72},
          {WC_STATIC, "~Files:", DID_FILES_TXT, label, 154, 100, 140, 8},
          {WC_LISTBOX, "", DID_FILES_LB, list, 154, 26, 140, 72},
          {WC_BUTTON, "~OK", DID_OK, button | WS_GROUP | BS_DEFAULT, 6, 6, 50, 14},
          {WC_BUTTON, "~Cancel", DID_CANCEL, button, 62, 6, 50, 14},
      }});
}

// The state of one file dialog, kept with its window and used by its own
// thread only.
struct FileDialogData : ControlData {
  PFILEDLG fd = nullptr;             // the program's FILEDLG
  std::string directory;             // shown now: absolute, no trailing "/" (but the root)
  std::string mask = "*";            // the files listed
  std::vector<std::string> places;   // the folder of each item of the drive field
  std::vector<std::string> folders;  // the folder of each item of the directory list
  bool filling = false;              // the lists are being filled: their notes are ours

  void fillView(WindowView&) const override {}
};

std::shared_ptr<FileDialogData> dataOf(HWND dlg) { return controlData<FileDialogData>(dlg); }

MRESULT sendItem(HWND dlg, ULONG id, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  return WinSendDlgItemMsg(dlg, id, msg, mp1, mp2);
}

std::string itemText(HWND dlg, ULONG id, SHORT index) {
  char text[CCHMAXPATH];
  text[0] = 0;
  sendItem(dlg, id, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), sizeof text), text);
  return text;
}

SHORT selectionOf(HWND dlg, ULONG id) {
  return static_cast<SHORT>(
      SHORT1FROMMR(sendItem(dlg, id, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)))));
}

void fillList(HWND dlg, ULONG id, const std::vector<std::string>& items) {
  sendItem(dlg, id, LM_DELETEALL);
  for (const std::string& item : items)
    sendItem(dlg, id, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item.c_str()));
}

// The files the dialog's procedure lets through (FDM_FILTER).
std::vector<std::string> filtered(HWND dlg, const std::vector<std::string>& files) {
  std::vector<std::string> kept;
  for (const std::string& f : files)
    if (WinSendMsg(dlg, FDM_FILTER, MPFROMP(f.c_str()), MPFROMP(""))) kept.push_back(f);
  return kept;
}

void selectItem(HWND dlg, ULONG id, size_t index) {
  sendItem(dlg, id, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMSHORT(TRUE));
}

// The drive field: every folder from "/" down to the current one (shown,
// so its full path is there to read), then the home directory.
void fillPlaces(HWND dlg, FileDialogData& d, const FolderTree& tree) {
  d.places.assign(tree.paths.begin(), tree.paths.begin() + tree.current + 1);
  std::string home = homeDirectory();
  if (!home.empty() && std::find(d.places.begin(), d.places.end(), home) == d.places.end())
    d.places.push_back(home);
  fillList(dlg, DID_DRIVE_CB, d.places);
  selectItem(dlg, DID_DRIVE_CB, static_cast<size_t>(tree.current));
}

void fillFolderTree(HWND dlg, FileDialogData& d, const FolderTree& tree) {
  d.folders = tree.paths;
  fillList(dlg, DID_DIRECTORY_LB, tree.names);
  for (size_t i = 0; i < tree.levels.size(); ++i)
    sendItem(dlg, DID_DIRECTORY_LB, LM_PMI_SETITEMLEVEL, MPFROMSHORT(static_cast<USHORT>(i)),
             MPFROMLONG(static_cast<ULONG>(tree.levels[i])));
  selectItem(dlg, DID_DIRECTORY_LB, static_cast<size_t>(tree.current));
}

// Shows `directory` with the dialog's mask; false (and a warning beep) when
// it cannot be read or its path does not fit szFullFile. The file list's
// selection goes with the old directory, and its owner hears of it (so a
// size shown for the selected file is cleared).
bool showDirectory(HWND dlg, FileDialogData& d, const std::string& directory) {
  std::string full = withSlash(directory);
  DirectoryListing listing;
  if (full.size() >= sizeof d.fd->szFullFile || !listDirectory(directory, d.mask, &listing)) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return false;
  }
  bool fileWasSelected = selectionOf(dlg, DID_FILES_LB) >= 0;
  d.directory = directory;
  std::memcpy(d.fd->szFullFile, full.c_str(), full.size() + 1);
  FolderTree tree = folderTree(directory, listing.directories);
  d.filling = true;
  fillPlaces(dlg, d, tree);
  fillFolderTree(dlg, d, tree);
  fillList(dlg, DID_FILES_LB, filtered(dlg, listing.files));
  if (fileWasSelected)
    WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(DID_FILES_LB, LN_SELECT),
               MPFROMHWND(WinWindowFromID(dlg, DID_FILES_LB)));
  d.filling = false;
  return true;
}

MRESULT initDialog(HWND dlg, FileDialogData& d) {
  std::string cwd = currentDirectory();
  const char* given = d.fd->szFullFile;
  FileSpec pattern = splitFileSpec(std::string(given, strnlen(given, sizeof d.fd->szFullFile)), cwd);
  d.mask = pattern.mask;
  // The folder asked for; when it cannot be shown, the user's home.
  std::string home = homeDirectory();
  if (!showDirectory(dlg, d, pattern.directory) && (home.empty() || !showDirectory(dlg, d, home)))
    showDirectory(dlg, d, "/");
  WinSetDlgItemText(dlg, DID_FILENAME_ED, pattern.name.c_str());
  return MRFROMLONG(FALSE);
}

// The folder selected in the directory list ("" when none is).
std::string selectedFolder(HWND dlg, const FileDialogData& d) {
  SHORT i = selectionOf(dlg, DID_DIRECTORY_LB);
  return (i >= 0 && static_cast<size_t>(i) < d.folders.size()) ? d.folders[i] : std::string();
}

// A typed directory (or the selected folder) becomes the shown one; the
// name field is cleared first, for what the template's procedure puts
// there as the lists are filled.
void enterDirectory(HWND dlg, FileDialogData& d, const std::string& directory) {
  if (directory.empty()) return;
  char typed[CCHMAXPATH];
  WinQueryDlgItemText(dlg, DID_FILENAME_ED, sizeof typed, typed);
  WinSetDlgItemText(dlg, DID_FILENAME_ED, "");
  if (!showDirectory(dlg, d, directory)) WinSetDlgItemText(dlg, DID_FILENAME_ED, typed);
}

// OK: a mask filters (in the folder selected in the directory list, when
// it names none), a directory is entered, a file ends the dialog.
void pressOk(HWND dlg, FileDialogData& d) {
  char typed[CCHMAXPATH];
  WinQueryDlgItemText(dlg, DID_FILENAME_ED, sizeof typed, typed);
  std::string text = typed;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  std::string selected = selectedFolder(dlg, d);
  if (text.empty()) {
    if (!selected.empty() && selected != d.directory)
      enterDirectory(dlg, d, selected);
    else
      WinAlarm(HWND_DESKTOP, WA_WARNING);
    return;
  }
  bool bareMask = hasWildcards(text) && text.find('/') == std::string::npos && text[0] != '~';
  std::string full = resolvePath(text, bareMask && !selected.empty() ? selected : d.directory);
  std::string last = full.substr(full.rfind('/') + 1);
  if (hasWildcards(last)) {
    std::string old = d.mask;
    d.mask = last;
    if (!showDirectory(dlg, d, parentDirectory(full))) d.mask = old;
    return;
  }
  if (isDirectory(full)) {
    enterDirectory(dlg, d, full);
    return;
  }
  bool saving = (d.fd->fl & FDS_SAVEAS_DIALOG) != 0;
  bool usable = saving ? isDirectory(parentDirectory(full)) : isRegularFile(full);
  if (!usable || full.size() >= sizeof d.fd->szFullFile) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return;
  }
  if (!WinSendMsg(dlg, FDM_VALIDATE, MPFROMP(full.c_str()), MPFROM2SHORT(DID_FILENAME_ED, 0))) return;
  std::memcpy(d.fd->szFullFile, full.c_str(), full.size() + 1);
  d.fd->ulFQFCount = 1;
  WinDismissDlg(dlg, DID_OK);
}

bool handleControl(HWND dlg, FileDialogData& d, USHORT id, USHORT code) {
  if (d.filling) return id == DID_DIRECTORY_LB || id == DID_FILES_LB || id == DID_DRIVE_CB;
  if (id == DID_FILES_LB && (code == LN_SELECT || code == LN_ENTER)) {
    SHORT i = selectionOf(dlg, DID_FILES_LB);
    if (i >= 0) WinSetDlgItemText(dlg, DID_FILENAME_ED, itemText(dlg, DID_FILES_LB, i).c_str());
    if (code == LN_ENTER && i >= 0) pressOk(dlg, d);
    return true;
  }
  if (id == DID_DIRECTORY_LB && code == LN_ENTER) {
    enterDirectory(dlg, d, selectedFolder(dlg, d));
    return true;
  }
  if (id == DID_DRIVE_CB && code == CBN_LBSELECT) {
    SHORT i = selectionOf(dlg, DID_DRIVE_CB);
    if (i >= 0 && static_cast<size_t>(i) < d.places.size() && d.places[i] != d.directory)
      enterDirectory(dlg, d, d.places[i]);
    return true;
  }
  return false;
}

// Before the template procedure sees WM_INITDLG: the FILEDLG in QWL_USER,
// the dialog's state, the texts the program chose, room for a full path.
void prepare(HWND dlg, PFILEDLG fd) {
  auto data = std::make_shared<FileDialogData>();
  data->fd = fd;
  setControlData(dlg, data);
  WinSetWindowPtr(dlg, QWL_USER, fd);
  sendItem(dlg, DID_FILENAME_ED, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1));
  if (fd->pszTitle)
    WinSetWindowText(dlg, fd->pszTitle);
  else if (!(fd->fl & FDS_CUSTOM) && (fd->fl & FDS_SAVEAS_DIALOG))
    WinSetWindowText(dlg, "Save As");
  if (fd->pszOKButton) WinSetDlgItemText(dlg, DID_OK, fd->pszOKButton);
  // Controls of the template without a size are not shown.
  for (HWND child : queryChildren(dlg)) {
    WindowView v;
    if (queryWindowView(child, &v) && v.id != FID_TITLEBAR && v.id != FID_SYSMENU && (v.cx == 0 || v.cy == 0))
      WinShowWindow(child, FALSE);
  }
}

// Every message reaches the program's procedure (pfnDlgProc) first, which
// hands on to WinDefFileDlgProc.
MRESULT fileDialogProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG && mp2) prepare(dlg, static_cast<PFILEDLG>(mp2));
  auto fd = static_cast<PFILEDLG>(WinQueryWindowPtr(dlg, QWL_USER));
  if (fd && fd->pfnDlgProc) return fd->pfnDlgProc(dlg, msg, mp1, mp2);
  return WinDefFileDlgProc(dlg, msg, mp1, mp2);
}

void placeFileDialog(HWND dlg, HWND parent, const FILEDLG& fd) {
  LONG x = fd.x, y = fd.y;
  if (fd.fl & FDS_CENTER) {
    LONG px = 0, py = 0, pcx = 0, pcy = 0, cx = 0, cy = 0;
    queryScreenRect(dlg, nullptr, nullptr, &cx, &cy);
    if (parent == HWND_DESKTOP) {
      Metrics m = displayMetrics();
      pcx = m.screenWidth;
      pcy = m.screenHeight;
    } else {
      queryScreenRect(parent, &px, &py, &pcx, &pcy);
      px = py = 0;
    }
    x = px + (pcx - cx) / 2;
    y = py + (pcy - cy) / 2;
  }
  WinSetWindowPos(dlg, 0, x, y, 0, 0, SWP_MOVE);
}

}  // namespace

}  // namespace pm::detail

using namespace pm::detail;

HWND WinFileDlg(HWND parent, HWND owner, PFILEDLG fd) {
  assertUnlocked("WinFileDlg");
  if (!fd) return 0;
  fd->lReturn = 0;
  fd->lSRC = 0;
  if (fd->fl & FDS_MODELESS) {
    debugLog("WinFileDlg: modeless file dialogs are not supported");
    return 0;
  }
  static std::once_flag registered;
  std::call_once(registered, registerDefaultTemplate);
  if (!parent) parent = HWND_DESKTOP;
  ULONG id = (fd->fl & FDS_CUSTOM) ? fd->usDlgId : kDefaultTemplate;
  HWND dlg = WinLoadDlg(parent, owner, fileDialogProc, fd->hMod, id, fd);
  if (!dlg) {
    debugLog("WinFileDlg: template %u could not be loaded", id);
    return 0;
  }
  placeFileDialog(dlg, parent, *fd);
  fd->lReturn = static_cast<LONG>(WinProcessDlg(dlg));
  WinDestroyWindow(dlg);
  return dlg;
}

MRESULT WinDefFileDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto data = dataOf(dlg);
  if (!data) return WinDefDlgProc(dlg, msg, mp1, mp2);
  switch (msg) {
    case WM_INITDLG:
      return initDialog(dlg, *data);
    case WM_CONTROL:
      if (handleControl(dlg, *data, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1))) return nullptr;
      break;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK) {
        pressOk(dlg, *data);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == DID_CANCEL) {
        WinDismissDlg(dlg, DID_CANCEL);
        return nullptr;
      }
      break;
    case FDM_FILTER:
    case FDM_VALIDATE:
      return MRFROMLONG(TRUE);
    case FDM_ERROR:
      return nullptr;
    default:
      break;
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}
