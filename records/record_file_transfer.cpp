#include "records/record_file_transfer.h"

#include <sys/stat.h>

#include <string>

#include "modules/file_locator.h"
#include "records/file_text.h"
#include "records/record_editor.h"
#include "records/record_search.h"
#include "resources/file_ids.h"
#include "resources/record_window_ids.h"
#include "services/current_module.h"
#include "services/export_folder.h"
#include "services/file_drag.h"
#include "services/module_export.h"
#include "services/shell_globals.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/whole_file.h"

char docFlName[PATHLEN];
HPOINTER addDragPtr = 0;
HPOINTER recDragPtr = 0;
HPOINTER srchDragPtr = 0;

namespace {

constexpr LONG kLimit = 255;
constexpr const char* kErrorTitle = "Error ...";

// The last drag out of the Add editor, of the Edit or View editor, and of
// the search view's (on a thread of its own).
DragOut addDrag;
DragOut recDrag;
DragOut srchDrag;

HPOINTER& dragPtrOf(const RecordEditor& e) {
  if (e.kind == RecordKind::Search) return srchDragPtr;
  return e.kind == RecordKind::Add ? addDragPtr : recDragPtr;
}
DragOut& dragOf(const RecordEditor& e) {
  if (e.kind == RecordKind::Search) return srchDrag;
  return e.kind == RecordKind::Add ? addDrag : recDrag;
}

void error(HWND dlg, const char* text) {
  WinMessageBox(HWND_DESKTOP, dlg, text, kErrorTitle, 0, MB_OK | MB_ICONEXCLAMATION);
}

void focusEditor(HWND dlg, const RecordEditor& e) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, e.editor));
}

std::string nameField(HWND dlg, const RecordEditor& e) {
  char name[NAMELEN] = {};
  WinQueryDlgItemText(dlg, e.nameField, NAMELEN, name);
  return name;
}

long long fileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// A file whose text does not fit the bytes left. When the file itself
// would fit but its text takes more in the record (line ends made CR LF,
// characters in the module's encoding), the user is told so.
void tooBig(HWND dlg, LONG left, long long size, size_t textBytes) {
  if (left <= 0) {
    error(dlg, "Record full! Start a new record.");
    return;
  }
  std::string text = "File size must be equal to or less than " + std::to_string(left) + " bytes to import!";
  if (size >= 0 && size <= left)
    text = "The file's text takes " + std::to_string(textBytes) +
           " bytes in the record (its line ends as CR LF): it must be equal to or less than " +
           std::to_string(left) + " bytes to import!";
  error(dlg, text.c_str());
}

// ------------------------------------------------------------ dialog 350

void initSaveDialog(HWND hwnd) {
  WinSendDlgItemMsg(hwnd, RecordFileIds::kName, EM_SETTEXTLIMIT, MPFROMSHORT(kLimit), nullptr);
  WinSetDlgItemText(hwnd, RecordFileIds::kName, "TEMP.DOC");
  WinSendDlgItemMsg(hwnd, RecordFileIds::kName, EM_SETSEL, MPFROM2SHORT(0, 9), nullptr);
}

void confirmSave(HWND hwnd) {
  WinQueryDlgItemText(hwnd, RecordFileIds::kName, kLimit + 1, docFlName);
  if (existFile(docFlName) &&
      WinMessageBox(HWND_DESKTOP, hwnd, "File already exists! Do you want to overwrite it?", "ATTENTION!", 0,
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != MBID_YES)
    return;
  WinDismissDlg(hwnd, 1);
}

// -------------------------------------------------------------- dragging

// The record of the window dragged out as a file.
MRESULT beginDrag(const RecordEditor& e, HWND editor) {
  HWND dlg = WinQueryWindow(editor, QW_PARENT);
  HPOINTER& inProgress = dragPtrOf(e);
  if (inProgress) return nullptr;
  std::string text = editorText(dlg, e.editor);
  bool shown = e.kind == RecordKind::Add || e.kind == RecordKind::Search;
  std::string name = shown ? nameField(dlg, e) : std::string(fixedView(dataRecs.noteName));
  if (text.empty() || (e.kind == RecordKind::Add && name.empty())) {
    inProgress = 0;
    return nullptr;
  }
  inProgress = WinLoadPointer(HWND_DESKTOP, 0, FileIds::kDragPointer);
  if (!inProgress) inProgress = 1;  // still marks the drag when the image is missing
  if (e.kind == RecordKind::Add) copyString(dataRecs.noteName, name);
  dragRecordOut(editor, name, text, recordEncoding(dlg, e), &dragOf(e));
  inProgress = 0;
  return nullptr;
}

void endDrag(const RecordEditor& e) {
  dragPtrOf(e) = 0;
  endDragOut(&dragOf(e));
}

}  // namespace

BOOL saveFileRec(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, saveFileProc, 0, RecordFileIds::kDialog, nullptr) == 1 ? TRUE : FALSE;
}

MRESULT saveFileProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initSaveDialog(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case RecordFileIds::kOk:
          confirmSave(hwnd);
          return nullptr;
        case RecordFileIds::kCancel:
          WinDismissDlg(hwnd, 0);
          return nullptr;
        default:
          return WinDefDlgProc(hwnd, msg, mp1, mp2);
      }
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

void importIntoRecord(HWND dlg, const RecordEditor& e, bool choose) {
  focusEditor(dlg, e);
  if (choose && !FindFile(dlg)) return;
  LONG left = bytesLeft(dlg, e);
  if (left <= 0) {
    tooBig(dlg, left, -1, 0);
    return;
  }
  // One byte more than fits tells a file too big from one that fits.
  size_t room = static_cast<size_t>(left) + 1;
  ImportedText file;
  FileBytes have = FileBytes::Whole;
  std::string path = fullFileName;
  if (!readFileForRecords(dlg, path.c_str(), recordEncoding(dlg, e), room, &file, &have)) return;
  std::string text(fixedView(file.bytes.data(), file.bytes.size()));
  if (have == FileBytes::Start || static_cast<LONG>(text.size()) > left) {
    tooBig(dlg, left, fileSize(path), text.size());
    return;
  }
  if (!text.empty() && !WinSendDlgItemMsg(dlg, e.editor, MLM_INSERT, MPFROMP(text.c_str()), nullptr)) {
    tooBig(dlg, left, fileSize(path), text.size());
    return;
  }
  showBytesLeft(dlg, e, bytesLeft(dlg, e));
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(RecordIds::kLineRefresh), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  if (e.kind == RecordKind::Edit) {
    resetRecordSearch(dlg, e);
    focusEditor(dlg, e);
  }
}

void exportRecord(HWND dlg, const RecordEditor& e) {
  if (e.kind == RecordKind::Edit)
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(RecordIds::kClearSelection), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  focusEditor(dlg, e);
  docFlName[0] = 0;
  if (!saveFileRec(dlg)) return;
  if (isListedModule(docFlName, currentModule().datFile)) {
    error(dlg, MODULENOTEXPORTTEXT);
    return;
  }
  std::string name = nameField(dlg, e);
  std::string text = editorText(dlg, e.editor);
  noteExportFolder(docFlName);
  WholeFile out(docFlName);
  if (!out.append(recordFile(name, text, recordEncoding(dlg, e))) || out.commit() != 1)
    error(dlg, "File was NOT saved.");
  if (e.kind == RecordKind::Edit) focusEditor(dlg, e);
}

bool editorDragMessage(const RecordEditor& e, HWND editor, ULONG msg, MPARAM mp1, MRESULT* result) {
  auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
  bool takesFiles = !readOnly(e);
  switch (msg) {
    case WM_BEGINDRAG:
      beginDrag(e, editor);
      return false;
    case DM_ENDCONVERSATION:
      endDrag(e);
      return false;
    case DM_DRAGOVER:
      if (!takesFiles || !takesDroppedFile(editor, info)) return false;
      *result = MRFROM2SHORT(DOR_DROP, DO_COPY);
      return true;
    case DM_DROP:
      if (takesFiles) {
        std::string path = droppedFilePath(info);
        if (path.size() >= PATHLEN) {
          cannotReadFile(WinQueryWindow(editor, QW_PARENT));
        } else if (!path.empty()) {
          copyString(fullFileName, path);
          WinPostMsg(WinQueryWindow(editor, QW_PARENT), WM_COMMAND,
                     MPFROMSHORT(static_cast<USHORT>(e.importDropped)), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        }
      }
      return false;
    default:
      return false;
  }
}
