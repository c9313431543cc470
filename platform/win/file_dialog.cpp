// The standard file dialog: WinFileDlg runs a dialog of our own layout, or
// the program's template (FDS_CUSTOM) with the same control ids, and
// WinDefFileDlgProc works its controls: the "drives" (the file-system root
// and the home directory), the directories and the files of the current
// directory, and the file name field.
//
// As PM does, the dialog keeps the program's FILEDLG address in its
// QWL_USER word. While the dialog runs, szFullFile holds the current
// directory with a trailing "/" (so a template procedure that joins it
// with a name from the file list names that file); an accepted OK puts the
// full path of the file there.
#include <cstring>
#include <mutex>

#include "platform/display/driver.h"
#include "platform/pm_controls.h"
#include "platform/pm_resources.h"
#include "platform/win/file_listing.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

// Our own template, and the static in it that shows the directory.
constexpr ULONG kDefaultTemplate = 0x7F00;
constexpr ULONG kDirectoryText = 0x7F01;

void registerDefaultTemplate() {
  constexpr ULONG label = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
  constexpr ULONG list = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
  constexpr ULONG button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  pm::registerDialog(pm::DialogTemplate{
      kDefaultTemplate, "Open", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, FS_DLGBORDER, 40, 40,
      232, 170,
      {
          {WC_STATIC, "File ~name:", DID_FILENAME_TXT, label, 6, 144, 220, 8},
          {WC_ENTRYFIELD, "", DID_FILENAME_ED,
           WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 8, 131, 216, 10},
          {WC_STATIC, "~Drive:", DID_DRIVE_TXT, label, 6, 115, 30, 8},
          {WC_COMBOBOX, "", DID_DRIVE_CB, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 38,
           74, 74, 50},
          {WC_STATIC, "", kDirectoryText, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 118, 115,
           108, 8},
          {WC_STATIC, "D~irectories:", DID_DIRECTORY_TXT, label, 6, 100, 104, 8},
          {WC_LISTBOX, "", DID_DIRECTORY_LB, list, 6, 26, 104, 72},
          {WC_STATIC, "~Files:", DID_FILES_TXT, label, 118, 100, 108, 8},
          {WC_LISTBOX, "", DID_FILES_LB, list, 118, 26, 108, 72},
          {WC_BUTTON, "~OK", DID_OK, button | WS_GROUP | BS_DEFAULT, 6, 6, 50, 14},
          {WC_BUTTON, "~Cancel", DID_CANCEL, button, 62, 6, 50, 14},
      }});
}

// The state of one file dialog, kept with its window and used by its own
// thread only.
struct FileDialogData : ControlData {
  PFILEDLG fd = nullptr;           // the program's FILEDLG
  std::string directory;           // shown now: absolute, no trailing "/" (but the root)
  std::string mask = "*";          // the files listed
  std::vector<std::string> roots;  // the "drives"
  bool filling = false;            // the lists are being filled: their notes are ours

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
  return static_cast<SHORT>(SHORT1FROMMR(
      sendItem(dlg, id, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)))));
}

void fillList(HWND dlg, ULONG id, const std::vector<std::string>& items) {
  sendItem(dlg, id, LM_DELETEALL);
  for (const std::string& item : items)
    sendItem(dlg, id, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
             MPFROMP(item.c_str()));
}

// The files the dialog's procedure lets through (FDM_FILTER).
std::vector<std::string> filtered(HWND dlg, const std::vector<std::string>& files) {
  std::vector<std::string> kept;
  for (const std::string& f : files)
    if (WinSendMsg(dlg, FDM_FILTER, MPFROMP(f.c_str()), MPFROMP(""))) kept.push_back(f);
  return kept;
}

void selectRoot(HWND dlg, const FileDialogData& d) {
  size_t pick = 0;
  for (size_t i = 1; i < d.roots.size(); ++i) {
    const std::string& root = d.roots[i];
    if (d.directory == root || d.directory.rfind(withSlash(root), 0) == 0) pick = i;
  }
  sendItem(dlg, DID_DRIVE_CB, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(pick)),
           MPFROMSHORT(TRUE));
}

// Shows `directory` with the dialog's mask; false (and a warning beep) when
// it cannot be read or its path does not fit szFullFile.
bool showDirectory(HWND dlg, FileDialogData& d, const std::string& directory) {
  std::string full = withSlash(directory);
  DirectoryListing listing;
  if (full.size() >= sizeof d.fd->szFullFile || !listDirectory(directory, d.mask, &listing)) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return false;
  }
  d.directory = directory;
  std::memcpy(d.fd->szFullFile, full.c_str(), full.size() + 1);
  d.filling = true;
  fillList(dlg, DID_DIRECTORY_LB, listing.directories);
  fillList(dlg, DID_FILES_LB, filtered(dlg, listing.files));
  selectRoot(dlg, d);
  d.filling = false;
  WinSetDlgItemText(dlg, kDirectoryText, directory.c_str());
  return true;
}

MRESULT initDialog(HWND dlg, FileDialogData& d) {
  std::string cwd = currentDirectory();
  const char* given = d.fd->szFullFile;
  FileSpec pattern = splitFileSpec(std::string(given, strnlen(given, sizeof d.fd->szFullFile)), cwd);
  d.mask = pattern.mask;
  d.roots = {"/"};
  if (std::string home = homeDirectory(); !home.empty() && home != "/") d.roots.push_back(home);
  d.filling = true;
  fillList(dlg, DID_DRIVE_CB, d.roots);
  d.filling = false;
  if (!showDirectory(dlg, d, pattern.directory) && !showDirectory(dlg, d, cwd))
    showDirectory(dlg, d, "/");
  WinSetDlgItemText(dlg, DID_FILENAME_ED, pattern.name.c_str());
  return MRFROMLONG(FALSE);
}

void enterSelectedDirectory(HWND dlg, FileDialogData& d) {
  SHORT i = selectionOf(dlg, DID_DIRECTORY_LB);
  if (i < 0) return;
  std::string name = itemText(dlg, DID_DIRECTORY_LB, i);
  showDirectory(dlg, d,
                name == ".." ? parentDirectory(d.directory) : resolvePath(name, d.directory));
}

// OK: a mask filters, a directory is entered, a file ends the dialog.
void pressOk(HWND dlg, FileDialogData& d) {
  char typed[CCHMAXPATH];
  WinQueryDlgItemText(dlg, DID_FILENAME_ED, sizeof typed, typed);
  std::string text = typed;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (text.empty()) {
    if (selectionOf(dlg, DID_DIRECTORY_LB) >= 0)
      enterSelectedDirectory(dlg, d);
    else
      WinAlarm(HWND_DESKTOP, WA_WARNING);
    return;
  }
  std::string full = resolvePath(text, d.directory);
  std::string last = full.substr(full.rfind('/') + 1);
  if (hasWildcards(last)) {
    std::string old = d.mask;
    d.mask = last;
    if (!showDirectory(dlg, d, parentDirectory(full))) d.mask = old;
    return;
  }
  if (isDirectory(full)) {
    if (showDirectory(dlg, d, full)) WinSetDlgItemText(dlg, DID_FILENAME_ED, "");
    return;
  }
  bool saving = (d.fd->fl & FDS_SAVEAS_DIALOG) != 0;
  bool usable = saving ? isDirectory(parentDirectory(full)) : isRegularFile(full);
  if (!usable || full.size() >= sizeof d.fd->szFullFile) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return;
  }
  if (!WinSendMsg(dlg, FDM_VALIDATE, MPFROMP(full.c_str()), MPFROM2SHORT(DID_FILENAME_ED, 0)))
    return;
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
    enterSelectedDirectory(dlg, d);
    return true;
  }
  if (id == DID_DRIVE_CB && code == CBN_LBSELECT) {
    SHORT i = selectionOf(dlg, DID_DRIVE_CB);
    if (i >= 0 && static_cast<size_t>(i) < d.roots.size() && d.roots[i] != d.directory)
      showDirectory(dlg, d, d.roots[i]);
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
    if (queryWindowView(child, &v) && v.id != FID_TITLEBAR && v.id != FID_SYSMENU &&
        (v.cx == 0 || v.cy == 0))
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
