#include "modules/set_modules.h"

#include <cstring>
#include <string>

#include "modules/conflict_merge.h"
#include "modules/file_locator.h"
#include "modules/new_module.h"
#include "resources/module_ids.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

char mcString[PATHLEN];

namespace {

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

SHORT selected(HWND list) {
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

std::string itemText(HWND list, int item) {
  char text[PATHLEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), PATHLEN), text);
  return text;
}

void insertItem(HWND list, SHORT at, const char* text) {
  WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(at)), MPFROMP(text));
}

void selectItem(HWND list, int item, bool post) {
  if (post)
    WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(item)), MPFROMSHORT(TRUE));
  else
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(item)), MPFROMSHORT(TRUE));
}

void attention(HWND owner, const char* text, const char* title) {
  WinMessageBox(HWND_DESKTOP, owner, text, title, 0, MB_OK | MB_ICONEXCLAMATION);
}

bool listed(HWND list, const char* path) {
  int count = itemCount(list);
  for (int i = 0; i < count; ++i)
    if (equalNoCase(itemText(list, i), path)) return true;
  return false;
}

// Fills a list box with the module list file's entries, in order (qnb's
// when the file does not open). qnb itself changes only with the module
// shown, on OK.
void fillFromListFile(HWND list) {
  DATAMOD fromFile[MAXMODS];
  if (readQNBFile(qnbFilePath(), fromFile) != 1) std::memcpy(fromFile, qnb, sizeof fromFile);
  for (int i = 0; i < MAXMODS; ++i)
    if (fromFile[i].noteText[0]) insertItem(list, LIT_END, fromFile[i].noteText);
}

void initDialog(HWND hwnd) {
  HWND list = WinWindowFromID(hwnd, ModuleListIds::kList);
  fillFromListFile(list);
  PFNWP previous = WinSubclassWindow(list, newModProc);
  WinSetWindowPtr(list, QWL_USER, reinterpret_cast<PVOID>(previous));
  selectItem(list, 0, true);
}

// A module the user double-clicked moves to the top.
void moveToTop(HWND hwnd) {
  HWND list = WinWindowFromID(hwnd, ModuleListIds::kList);
  SHORT s = selected(list);
  if (s == 0 || s == LIT_NONE) return;
  std::string text = itemText(list, s);
  if (chkIntegrityQNB(hwnd, text.c_str()) == -1) {
    // The module is gone: it leaves the dialog's list too.
    WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(s)), nullptr);
    return;
  }
  insertItem(list, 0, text.c_str());
  WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(s + 1)), nullptr);
  selectItem(list, 0, false);
}

void okPressed(HWND hwnd) {
  HWND list = WinWindowFromID(hwnd, ModuleListIds::kList);
  int count = itemCount(list);
  if (count == 0) {
    attention(hwnd, "You must have at least ONE search module.", "Attention!");
    return;
  }
  // Whole entries are written, so no old path lingers after a terminator.
  DATAMOD chosen[MAXMODS];
  std::memset(chosen, 0, sizeof chosen);
  for (int i = 0; i < MAXMODS && i < count; ++i) copyString(chosen[i].noteText, itemText(list, i));
  const char* first = chosen[0].noteText;
  if (!existFile(first) && !createEmptyModule(first)) {
    fileErrorMsg(hwnd, FileAccess::Create);
    return;
  }
  if (hwndMainDlg) {
    // The main window shows a module: the one on top becomes current, with
    // the list, its file and the main list together (whether or not the
    // list file was there when the dialog opened), or the dialog stays.
    if (!switchCurrentModule(hwndMainDlg, first, chosen)) return;
  } else {
    // The first start: start-up loads the module once the dialog is done.
    if (!writeQNBFile(qnbFilePath(), chosen)) {
      listErrorMsg(hwnd);
      return;
    }
    std::memcpy(qnb, chosen, sizeof qnb);
    currentModule().datFile = std::string(fixedView(qnb[0].noteText));
  }
  copyString(nqnb, qnb[0].noteText);
  WinDismissDlg(hwnd, 1);
}

// Add steps shared by the locator and a drop: full list, duplicates, a
// vanished file, a conflict copy; then the module joins the end of the
// list.
void addModule(HWND hwnd, const char* path) {
  HWND list = WinWindowFromID(hwnd, ModuleListIds::kList);
  if (listed(list, path)) {
    attention(hwnd, "Module name already exists!", "Duplicate data file Name ...");
    return;
  }
  if (chkIntegrityQNB(hwnd, path) == -1) return;
  // A sync tool's conflict copy is merged into its module, never used as one.
  if (refuseConflictCopy(hwnd, path)) return;
  insertItem(list, LIT_END, path);
  selectItem(list, itemCount(list) - 1, false);
}

bool listFull(HWND hwnd) {
  if (itemCount(WinWindowFromID(hwnd, ModuleListIds::kList)) < MAXMODS) return false;
  attention(hwnd, "Module Search List Is Full!", "Maximum number of modules in list ...");
  return true;
}

void addPressed(HWND hwnd) {
  if (listFull(hwnd)) return;
  FindDatFile(hwnd);
  if (!fullFileName[0]) return;
  addModule(hwnd, fullFileName);
}

void removePressed(HWND hwnd) {
  HWND list = WinWindowFromID(hwnd, ModuleListIds::kList);
  int count = itemCount(list);
  if (count == 1) {
    attention(hwnd, "You must have at least ONE search module.", "Attention!");
    return;
  }
  SHORT s = selected(list);
  if (s == LIT_NONE) return;
  if (WinMessageBox(HWND_DESKTOP, hwnd, "Are you sure you want to remove this module from the list?",
                    "Are You Sure ...", 0, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != MBID_YES)
    return;
  WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(s)), nullptr);
  selectItem(list, s == count - 1 ? s - 1 : s, false);
}

void droppedModule(HWND hwnd) {
  if (!fullFileName[0]) return;
  if (listFull(hwnd)) return;
  addModule(hwnd, fullFileName);
}

MRESULT passToList(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool endsWithExtension(const std::string& name) {
  return name.size() >= 4 && equalNoCase(std::string_view(name).substr(name.size() - 4), EXTENTION);
}

MRESULT targetDialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, const char* title) {
  switch (msg) {
    case WM_INITDLG: {
      WinSetWindowText(WinWindowFromID(hwnd, FID_TITLEBAR), title);
      HWND list = WinWindowFromID(hwnd, TargetIds::kList);
      fillFromListFile(list);
      selectItem(list, 0, true);
      break;
    }
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 1) {
        HWND list = WinWindowFromID(hwnd, TargetIds::kList);
        SHORT s = selected(list);
        copyString(mcString, s == LIT_NONE ? std::string() : itemText(list, s));
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == 2) {
        mcString[0] = 0;
        WinDismissDlg(hwnd, 0);
        return nullptr;
      }
      break;
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == TargetIds::kList && SHORT2FROMMP(mp1) == LN_ENTER)
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(1), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

ULONG setMod(HWND owner) { return WinDlgBox(HWND_DESKTOP, owner, setModProc, 0, 230, nullptr); }

MRESULT setModProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd);
      break;
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == ModuleListIds::kList && SHORT2FROMMP(mp1) == LN_ENTER) moveToTop(hwnd);
      return nullptr;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case 231:
          okPressed(hwnd);
          return nullptr;
        case 232:
          nqnb[0] = 0;
          WinDismissDlg(hwnd, 1);
          return nullptr;
        case 233:
          addPressed(hwnd);
          return nullptr;
        case 234:
          removePressed(hwnd);
          return nullptr;
        case 236:
          newModule(hwnd);
          return nullptr;
        case ModuleListIds::kDropped:
          droppedModule(hwnd);
          return nullptr;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT newModProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_DRAGOVER) {
    auto* info = static_cast<PDRAGINFO>(mp1);
    if (!DrgAccessDraginfo(info)) return passToList(hwnd, msg, mp1, mp2);
    PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
    char source[PATHLEN] = {};
    if (item) DrgQueryStrName(item->hstrSourceName, sizeof source, source);
    bool accept = item && endsWithExtension(source) && !DrgVerifyTrueType(item, "Executable") &&
                  DrgVerifyRMF(item, "DRM_OS2FILE", nullptr) && DrgQueryDragitemCount(info) == 1;
    DrgFreeDraginfo(info);
    if (accept) return MRFROM2SHORT(DOR_DROP, DO_COPY);
    return passToList(hwnd, msg, mp1, mp2);
  }
  if (msg == DM_DROP) {
    auto* info = static_cast<PDRAGINFO>(mp1);
    if (DrgAccessDraginfo(info)) {
      PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
      char container[PATHLEN] = {}, source[PATHLEN] = {};
      if (item) {
        DrgQueryStrName(item->hstrContainerName, sizeof container, container);
        DrgQueryStrName(item->hstrSourceName, sizeof source, source);
      }
      DrgFreeDraginfo(info);
      std::string path = std::string(container) + source;
      // A path that does not fit is not taken, rather than cut into another.
      copyString(fullFileName, path.size() < PATHLEN ? path : std::string());
      WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_COMMAND, MPFROMSHORT(ModuleListIds::kDropped),
                 MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }
  }
  return passToList(hwnd, msg, mp1, mp2);
}

int getModList(HWND owner, int mode) {
  ULONG result = WinDlgBox(HWND_DESKTOP, owner, mode == 1 ? gmlProc1 : gmlProc2, 0, 8, nullptr);
  return result == 1 ? 1 : 0;
}

MRESULT gmlProc1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return targetDialog(hwnd, msg, mp1, mp2, "Select target for copy operation");
}

MRESULT gmlProc2(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return targetDialog(hwnd, msg, mp1, mp2, "Select target for Move operation");
}
