#include "records/edit_record.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "modules/record_names.h"
#include "records/edit_conflict.h"
#include "records/editor_encoding.h"
#include "records/record_editor.h"
#include "records/record_history.h"
#include "records/record_search.h"
#include "resources/record_window_ids.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "services/module_changes.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/record_history.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_lookup.h"
#include "store/record_store.h"

namespace {

const RecordEditor& kEdit = EDIT_EDITOR;
constexpr const char* kErrorTitle = "Error ...";

// The record the window holds: where it came from and its text as read,
// which an unchanged text is written back as (byte for byte).
struct EditState {
  std::string file;         // the module it was read from
  unsigned len = 0;         // that module's record length
  int slot = -1;            // its slot and index entry
  std::string name;         // its name in the index, as last read or written
  std::string loaded;       // its text as read or last written
  bool fromSearch = false;  // read from a results window
  int result = -1;          // then its position in the results list
  bool resized = false;     // another program changed the module's record length since
};

EditState* stateOf(HWND hwnd) { return static_cast<EditState*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

HWND item(HWND hwnd, ULONG id) { return WinWindowFromID(hwnd, id); }

void post(HWND hwnd, USHORT id) {
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

ULONG ask(HWND hwnd, const char* text, const char* title, ULONG style) {
  return WinMessageBox(HWND_DESKTOP, hwnd, text, title, 0, style | MB_ICONEXCLAMATION);
}

// The record in dataRecs into the window, remembered as slot nCho of datFile.
void showRecord(HWND hwnd) {
  EditState* s = stateOf(hwnd);
  s->file = currentModule().datFile;
  s->len = currentModule().FIXEDLEN;
  s->slot = nCho;
  s->name = std::string(fixedView(dataRecs.noteName));
  s->loaded = std::string(fixedView(dataRecs.noteText, currentModule().FIXEDLEN));
  s->fromSearch = ESEARCH || NSEARCH;
  s->result = s->fromSearch ? lastEditChoice : -1;
  showInModuleEncoding(hwnd, kEdit, currentModule().datFile.c_str());
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETTEXTLIMIT, MPFROMLONG(currentModule().FIXEDLEN), nullptr);
  loadEditorText(hwnd, kEdit, dataRecs.noteText);
  WinSetDlgItemText(hwnd, kEdit.nameField, std::string(fixedView(dataRecs.noteName)).c_str());
}

void initDialog(HWND hwnd) {
  enableResultsButtons(692, FALSE);
  WinSetWindowPtr(hwnd, QWL_USER, new EditState);
  hwndCurEViewRecord = hwnd;
  listenForModuleChanges(hwnd);
  // The name's 39 bytes: the 40th of its buffer ends it.
  WinSendDlgItemMsg(hwnd, kEdit.nameField, EM_SETTEXTLIMIT, MPFROMSHORT(NAMELEN - 1), nullptr);
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETWRAP, MPFROMLONG(WW() ? TRUE : FALSE), nullptr);
  showRecord(hwnd);
  WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(kEdit.editor, MLN_CHANGE), nullptr);
  subclassControl(hwnd, kEdit.editor, nCharProc);
  subclassControl(hwnd, kEdit.nameField, newRecName3Proc);
  addSwEntry(hwnd, "Quillet Edit Window");
  applyEditorLook(hwnd, kEdit);
  setRecordTitle(hwnd, "Edit Record");
  post(hwnd, 122);
  // Opened from the results: a double click in their list loads its
  // record here, and the string searched is found in it at once.
  if (ESEARCH || NSEARCH) {
    pgm(Setting::OpenEdit) = 1;
    searchFromResults(hwnd, kEdit);
  }
  loadEditorPopup(hwnd, kEdit);
  placeRecordWindow(hwnd, kEdit);
  setRGBColor(item(hwnd, EditIds::kSave), 204, 0, 0);
  showWordWrap(hwnd, kEdit);
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_RESETUNDO, nullptr, nullptr);
  disableMainScrX(hwndMainDlg, 2);
  detachFromMainWindow(hwnd);
}

void destroyDialog(HWND hwnd) {
  endRecordSearch(stateOf(hwnd)->fromSearch);
  saveRecordWindowPos(hwnd, kEdit);
  enableMainScrX(hwndMainDlg);
  lastEditChoice = -1;
  lastEditFile[0] = 0;
  removeSwEntry(hwnd);
  WinDestroyWindow(hwndEMLEPopup);
  hwndEMLEPopup = 0;
  stopListeningForModuleChanges(hwnd);
  delete stateOf(hwnd);
  WinSetWindowPtr(hwnd, QWL_USER, nullptr);
  enableResultsButtons(692, TRUE);
}

// The module of the record is loaded with another record length than the
// record was read with (another program resized it): the record is saved
// into the module as it now is, with that length.
void takeNewLength(HWND hwnd, EditState* s) {
  s->len = currentModule().FIXEDLEN;
  s->resized = true;
  setRecordTitle(hwnd, "Edit Record");
  LONG left = bytesLeft(hwnd, kEdit);
  if (left >= 0) WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETTEXTLIMIT, MPFROMLONG(s->len), nullptr);
  showBytesLeft(hwnd, kEdit, left);
}

// The window's texts as the same characters in another encoding; false
// (the first that cannot be stored in *bad) when one of them cannot be.
bool inEncoding(const std::string& bytes, pm::TextEncoding from, pm::TextEncoding to, std::string* out,
                pm::Unstorable* bad) {
  return pm::fromUtf8(pm::toUtf8(bytes, from), to, *out, bad);
}

// Another program converted the module into another encoding since the
// record was read: the window's name and text take it as the same
// characters, so that they are saved in the module's bytes as it now is.
// False, and the user told, when a character cannot be stored there; the
// window keeps its text.
bool takeNewEncoding(HWND hwnd, EditState* s) {
  HWND editor = item(hwnd, kEdit.editor);
  pm::TextEncoding from = pm::queryWindowEncoding(editor), to = moduleEncoding(s->file.c_str());
  if (from == to) return true;
  char field[NAMELEN] = {};
  WinQueryDlgItemText(hwnd, kEdit.nameField, NAMELEN, field);
  bool changed = WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_QUERYCHANGED, nullptr, nullptr);
  std::string name, text, held, loaded;
  pm::Unstorable bad;
  if (!inEncoding(field, from, to, &name, &bad) ||
      !inEncoding(editorText(hwnd, kEdit.editor), from, to, &text, &bad)) {
    const char* slash = std::strrchr(s->file.c_str(), '/');
    std::string message = std::string("Another program converted ") + (slash ? slash + 1 : s->file.c_str()) +
                          " to " + pm::encodingLabel(to) + ", which cannot store " +
                          pm::describeChar(bad.ch) + ". Remove it to save the record.";
    ask(hwnd, message.c_str(), kErrorTitle, MB_OK);
    return false;
  }
  if (inEncoding(s->name, from, to, &held, &bad)) s->name = held;
  s->loaded = inEncoding(s->loaded, from, to, &loaded, &bad) ? loaded : text;
  pm::setWindowEncoding(item(hwnd, kEdit.nameField), to);
  pm::setWindowEncoding(editor, to);
  WinSetDlgItemText(hwnd, kEdit.nameField, name.c_str());
  // The text may now take more bytes than a record holds; it is said so
  // when saved.
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETTEXTLIMIT,
                    MPFROMLONG(std::max<LONG>(s->len, static_cast<LONG>(text.size()) + 1)), nullptr);
  loadEditorText(hwnd, kEdit, text.c_str(), MAXTEXT);
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETCHANGED, MPFROMLONG(changed || text != s->loaded), nullptr);
  LONG left = bytesLeft(hwnd, kEdit);
  if (left >= 0) WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETTEXTLIMIT, MPFROMLONG(s->len), nullptr);
  showBytesLeft(hwnd, kEdit, left);
  return true;
}

// A record read from a results window is written into its own module,
// whose index is loaded for it again when the results window has loaded
// another one meanwhile (reading results).
bool loadResultModule(HWND hwnd, EditState* s) {
  Module& current = currentModule();
  if (s->file == current.datFile && s->len == current.FIXEDLEN) return true;
  if (s->file != current.datFile) {
    auto m = std::make_unique<Module>();
    if (readModuleIndex(s->file.c_str(), m.get()) != IndexRead::Loaded) {
      fileErrorMsg(hwnd, FileAccess::Read);
      return false;
    }
    m->encoding = moduleEncoding(s->file.c_str());
    current = *m;
  }
  if (s->len != current.FIXEDLEN) takeNewLength(hwnd, s);
  return true;
}

// A record is written only into the module it was read from, and only
// while that module is the one loaded (its index is the one in memory).
bool moduleStillLoaded(HWND hwnd, EditState* s) {
  if (s->fromSearch) return loadResultModule(hwnd, s);
  if (s->file == currentModule().datFile) {
    if (s->len != currentModule().FIXEDLEN) takeNewLength(hwnd, s);
    return true;
  }
  const char* slash = std::strrchr(s->file.c_str(), '/');
  std::string text = "This record belongs to the data file ";
  text += slash ? slash + 1 : s->file.c_str();
  text += ". Switch back to it to save the record.";
  ask(hwnd, text.c_str(), kErrorTitle, MB_OK);
  return false;
}

// The record's entry in the loaded index: where it was read, or where its
// name stands now that the list was loaded afresh (another program changed
// the module); false when it is no longer there.
bool locateHeldRecord(EditState* s) {
  int n = countRecords(currentModule().recIndex);
  if (s->slot >= 0 && s->slot < n &&
      sameRecordName(fixedView(currentModule().recIndex[s->slot].recName), s->name))
    return true;
  int k = findRecordName(currentModule().recIndex, n, s->name);
  if (k < 0) return false;
  s->slot = k;
  return true;
}

std::string nameInField(HWND hwnd) {
  char name[NAMELEN] = {};
  WinQueryDlgItemText(hwnd, kEdit.nameField, NAMELEN, name);
  return name;
}

bool typedInto(HWND hwnd) {
  return WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_QUERYCHANGED, nullptr, nullptr) != nullptr;
}

// The module as it is on disk now, before a save is checked against it:
// another program's change shown in the main list with the selection kept
// (at once, as the name checks read it), or, for a record from the
// results, read into the module loaded for it.
void freshenModule(EditState* s) {
  Module& current = currentModule();
  if (s->file != current.datFile || !indexChangedOnDisk(current)) return;
  if (s->fromSearch) {
    auto m = std::make_unique<Module>();
    if (readModuleIndex(s->file.c_str(), m.get()) != IndexRead::Loaded) return;
    m->encoding = current.encoding;
    current = *m;
    return;
  }
  HWND list = WinWindowFromID(hwndMainDlg, 1000);
  SHORT selected =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  char name[NAMELEN] = {};
  if (selected >= 0)
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(selected), NAMELEN), MPFROMP(name));
  if (!reloadCurrentModule(hwndMainDlg)) return;
  int position = name[0] ? matchName(hwndMainDlg, name) : -1;
  if (position >= 0)
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(position)), MPFROMSHORT(TRUE));
}

// The window holds the record it has just added as one of its own.
bool keepOwnRecord(HWND hwnd, EditState* s, const char* name, const char* label, const std::string& text) {
  std::string given;
  if (!addOwnRecord(hwnd, currentModule(), name, label, text, &given)) return false;
  s->slot = countRecords(currentModule().recIndex) - 1;
  s->name = given;
  s->loaded = text;
  holdRecord(given.c_str(), text);
  WinSetDlgItemText(hwnd, kEdit.nameField, given.c_str());
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETCHANGED, MPFROMLONG(FALSE), nullptr);
  noteInTitle(hwnd, nullptr);
  return true;
}

// What a save does about another program's change of the record.
enum class Meeting {
  Write,  // the text goes into the record's slot
  Kept,   // the text is in the module as a record of its own, which the window now holds
  Stay,   // nothing is written; the window stays
};

// Before a record is written: what another program did to it meanwhile.
// A record gone is added anew. A record it changed takes its text when
// nothing was typed; when something was, the user chooses: keep the text
// typed as a record of its own, take the other program's text into the
// editor, or go on editing.
Meeting meetOtherProgram(HWND hwnd, EditState* s, const char* name, bool gone, std::string* text) {
  Module& current = currentModule();
  if (gone) {
    if (!keepOwnRecord(hwnd, s, name, "", *text)) return Meeting::Stay;
    std::string told =
        "This record was no longer in the data file: another program removed or renamed it. Your text was "
        "saved as a new record, \"" +
        pm::toUtf8(s->name, current.encoding) + "\".";
    WinMessageBox(HWND_DESKTOP, hwnd, told.c_str(), "Attention!", 0, MB_OK | MB_INFORMATION);
    return Meeting::Kept;
  }
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 0, sizeof(DATA));
  // A record that cannot be read now is written as ever, and a failure to
  // write it told as such.
  if (!multiRead(current.datFile.c_str(), current.FIXEDLEN, s->slot, rec.get())) return Meeting::Write;
  std::string theirs(fixedView(rec->noteText, current.FIXEDLEN));
  if (theirs == s->loaded || theirs == *text) return Meeting::Write;
  if (!typedInto(hwnd)) {
    *text = theirs;
    return Meeting::Write;
  }
  switch (askRecordChanged(hwnd, s->name, current.encoding)) {
    case ConflictChoice::KeepMine:
      return keepOwnRecord(hwnd, s, name, "mine", *text) ? Meeting::Kept : Meeting::Stay;
    case ConflictChoice::TakeTheirs:
      // Still a change of the window's: the text typed stays one Undo away.
      replaceEditorText(hwnd, kEdit.editor, theirs);
      s->loaded = theirs;
      noteInTitle(hwnd, nullptr);
      return Meeting::Stay;
    case ConflictChoice::GoOn:
      break;
  }
  return Meeting::Stay;
}

// A module may have changed on disk. A record nothing was typed into
// takes the text another program gave it; otherwise the title says so,
// and Save asks.
void recordChanged(HWND hwnd) {
  EditState* s = stateOf(hwnd);
  if (!s || s->file.empty()) return;
  auto now = makeFoundRecord();
  Lookup found = findRecordNamed(s->file.c_str(), s->slot, s->name, now.get());
  if (found == Lookup::NoName) {
    noteInTitle(hwnd, GONENOTE);
    return;
  }
  if (found != Lookup::Found) return;
  std::string text(fixedView(now->record.noteText, now->module.FIXEDLEN));
  if (text == s->loaded) {
    noteInTitle(hwnd, nullptr);
    return;
  }
  if (typedInto(hwnd) || nameInField(hwnd) != s->name || now->module.FIXEDLEN != s->len) {
    noteInTitle(hwnd, CHANGEDNOTE);
    return;
  }
  s->loaded = text;
  loadEditorText(hwnd, kEdit, now->record.noteText, s->len);
  showBytesLeft(hwnd, kEdit, bytesLeft(hwnd, kEdit));
  noteInTitle(hwnd, nullptr);
  post(hwnd, 122);
}

// The text to write: the text as read while it is unchanged, otherwise the
// editor's, when it fits. A text too long for the record length another
// program gave the module meanwhile is said to be so, and stays.
bool textToSave(HWND hwnd, const EditState& s, std::string* text) {
  bool changed = WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_QUERYCHANGED, nullptr, nullptr);
  *text = changed ? editorText(hwnd, kEdit.editor) : s.loaded;
  if (!s.resized || text->size() < s.len) return !changed || textFits(hwnd, *text);
  const char* slash = std::strrchr(s.file.c_str(), '/');
  std::string message = std::string("Another program changed the record size of ") +
                        (slash ? slash + 1 : s.file.c_str()) + " to " + std::to_string(s.len / 1000) +
                        "k. Record text is too long! Please remove " +
                        std::to_string(text->size() - (s.len - 1)) + " bytes to save the record.";
  ask(hwnd, message.c_str(), kErrorTitle, MB_OK);
  return false;
}

// The list entry with this name is another record than the one held.
bool nameOfAnother(int position, const EditState& s) {
  return position != -1 && compName(hwndMainDlg, position) != s.slot;
}

// Another record of the module has the name. A record read from a results
// window is checked against its own module, which the main list does not
// show.
bool duplicateName(HWND hwnd, const char* name, const EditState& s) {
  if (s.fromSearch) {
    int k = findRecordName(currentModule().recIndex, countRecords(currentModule().recIndex), name);
    return k >= 0 && k != s.slot;
  }
  int position = chkName(hwnd, name);
  return position != -1 && (position != choice || nameOfAnother(position, s));
}

// The results list shows a renamed result under its new name.
void renameResult(const EditState& s) {
  if (!s.fromSearch || s.result < 0 || !WinIsWindow(0, hwndResults)) return;
  WinSendMsg(hwndResults, LM_SETITEMTEXT, MPFROMSHORT(static_cast<USHORT>(s.result)),
             MPFROMP(dataRecs.noteName));
}

// Writes the record of dataRecs into its slot; tells the user when the
// module could not be written (the window keeps the text).
bool write(HWND hwnd, EditState* s, const std::string& text) {
  Module& current = currentModule();
  if (!rewriteRecord(current, s->slot, dataRecs)) {
    fileErrorMsg(hwnd, FileAccess::Write, current.refusal);
    return false;
  }
  tellHistoryNotKept(hwnd, current);
  s->name = std::string(fixedView(dataRecs.noteName));
  s->loaded = text;
  WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETCHANGED, MPFROMLONG(FALSE), nullptr);
  // The text fits the module's record length now: typing keeps to it.
  if (s->resized)
    WinSendDlgItemMsg(hwnd, kEdit.editor, MLM_SETTEXTLIMIT, MPFROMLONG(current.FIXEDLEN), nullptr);
  return true;
}

// The window ends without writing; the typed string is in force again.
void discard(HWND hwnd) {
  resetRecordSearch(hwnd, kEdit);
  WinDismissDlg(hwnd, 0);
}

void save(HWND hwnd) {
  EditState* s = stateOf(hwnd);
  freshenModule(s);
  if (!moduleStillLoaded(hwnd, s) || !takeNewEncoding(hwnd, s)) return;
  bool gone = !locateHeldRecord(s);
  char name[NAMELEN] = {};
  WinQueryDlgItemText(hwnd, kEdit.nameField, NAMELEN, name);
  if (std::strlen(name) < MINNAMELEN) {
    if (ask(hwnd, "You must enter a Record Name at least 3 characters long to save a Record", kErrorTitle,
            MB_OKCANCEL) == MBID_CANCEL)
      discard(hwnd);
    else
      WinSetFocus(HWND_DESKTOP, item(hwnd, kEdit.nameField));
    return;
  }
  // Another entry's name is refused; so is the record's own while another
  // entry is selected.
  if (!gone && duplicateName(hwnd, name, *s)) {
    if (ask(hwnd, "Duplicate Record Name! Please use another name.", kErrorTitle, MB_OKCANCEL) == MBID_CANCEL)
      discard(hwnd);
    else
      WinSetFocus(HWND_DESKTOP, item(hwnd, kEdit.nameField));
    return;
  }
  std::string text;
  if (!textToSave(hwnd, *s, &text)) return;
  Meeting meeting = meetOtherProgram(hwnd, s, name, gone, &text);
  if (meeting == Meeting::Stay) return;
  resetRecordSearch(hwnd, kEdit);
  if (meeting == Meeting::Write) {
    holdRecord(name, text);
    if (!write(hwnd, s, text)) return;
    renameResult(*s);
  }
  WinDismissDlg(hwnd, 1);
}

void saveNow(HWND hwnd) {
  EditState* s = stateOf(hwnd);
  WinSetFocus(HWND_DESKTOP, item(hwnd, kEdit.editor));
  freshenModule(s);
  if (!moduleStillLoaded(hwnd, s) || !takeNewEncoding(hwnd, s)) return;
  bool gone = !locateHeldRecord(s);
  char name[NAMELEN] = {};
  WinQueryDlgItemText(hwnd, kEdit.nameField, NAMELEN, name);
  bool taken =
      !gone && (s->fromSearch ? duplicateName(hwnd, name, *s) : nameOfAnother(chkName(hwnd, name), *s));
  if (std::strlen(name) < MINNAMELEN || taken) {
    if (std::strlen(name) < MINNAMELEN)
      ask(hwnd, "Record name must be at least 3 characters long ...", "Attention!", MB_OK);
    else
      ask(hwnd, "Duplicate Record Name! Please use another name.", kErrorTitle, MB_OK);
    WinSetFocus(HWND_DESKTOP, item(hwnd, kEdit.nameField));
    return;
  }
  std::string text;
  if (!textToSave(hwnd, *s, &text)) return;
  Meeting meeting = meetOtherProgram(hwnd, s, name, gone, &text);
  if (meeting == Meeting::Stay) return;
  if (meeting == Meeting::Write) {
    holdRecord(name, text);
    if (!write(hwnd, s, text)) return;
  }
  DosBeep(900, 50);
  DosBeep(1200, 50);
  DosBeep(1500, 50);
  WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(RecordIds::kClearSelection), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  if (s->fromSearch) {
    // The main list shows another module than the record's.
    renameResult(*s);
    return;
  }
  WinSendMsg(hwndMainDlg, WM_COMMAND, MPFROMSHORT(470), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  int position = matchName(hwndMainDlg, currentModule().recIndex[s->slot].recName);
  if (position >= 0) {
    WinSendDlgItemMsg(hwndMainDlg, 1000, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(position)),
                      MPFROMSHORT(TRUE));
    lastEditChoice = position;
  }
}

// History...: a kept version of the record into the editor, in place of
// its text, as one change that Undo takes back; nothing is written until
// the record is saved.
void showHistory(HWND hwnd) {
  EditState* s = stateOf(hwnd);
  std::string text;
  if (recordHistory(hwnd, HistoryRequest{s->file, s->name, RestoreInto::Editor}, &text) != 1) return;
  HWND editor = item(hwnd, kEdit.editor);
  MRESULT length = WinSendMsg(editor, MLM_QUERYTEXTLENGTH, nullptr, nullptr);
  WinSendMsg(editor, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(LONGFROMMR(length)));
  WinSendMsg(editor, MLM_INSERT, MPFROMP(text.c_str()), nullptr);
  WinSendMsg(editor, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
  resetRecordSearch(hwnd, kEdit);
  WinSetFocus(HWND_DESKTOP, editor);
  post(hwnd, RecordIds::kLineRefresh);
}

void command(HWND hwnd, USHORT id) {
  switch (id) {
    case RecordIds::kHistory:
      showHistory(hwnd);
      return;
    case EditIds::kSave:
      save(hwnd);
      return;
    case EditIds::kCancel:
      discard(hwnd);
      return;
    case EditIds::kSaveNow:
      saveNow(hwnd);
      return;
    case RecordIds::kClearSelection:
      resetRecordSearch(hwnd, kEdit);
      return;
    default:
      editorCommand(hwnd, kEdit, id);
      return;
  }
}

}  // namespace

BOOL editRec(HWND owner) {
  return WinDlgBox(HWND_DESKTOP, owner, editRecProc, 0, kEdit.dialog, nullptr) == 1;
}

int loadNewERec(HWND /*caller*/, HWND window) {
  WinSendMsg(window, WM_COMMAND, MPFROMSHORT(RecordIds::kClearSelection), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  showRecord(window);
  showBytesLeft(window, kEdit,
                static_cast<LONG>(currentModule().FIXEDLEN) - 1 -
                    static_cast<LONG>(fixedView(dataRecs.noteText, currentModule().FIXEDLEN).size()));
  setRecordTitle(window, "Edit Record");
  post(window, 122);
  return 1;
}

MRESULT editRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      command(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CONTROL:
      if (unstorableNotice(hwnd, kEdit, mp1, mp2)) return MRFROMLONG(TRUE);
      if (SHORT1FROMMP(mp1) == kEdit.editor && SHORT2FROMMP(mp1) == MLN_CHANGE) editorChanged(hwnd, kEdit);
      return nullptr;
    case WM_DESTROY:
      destroyDialog(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_MODULECHANGED:
      recordChanged(hwnd);
      return nullptr;
    default:
      return recordFrameMessage(hwnd, kEdit, msg, mp1, mp2);
  }
}
