/*
 * Keeps the name field and the editor in one module encoding and turns refusals into messages.
 * showInModuleEncoding sets the encoding on both controls; the other functions ask the control
 * itself for it, so it must be set before they measure, convert or report.
 */
#include "records/editor_encoding.h"

#include "services/module_encoding.h"

void showInModuleEncoding(HWND dlg, const RecordEditor& e, const char* module) {
  pm::TextEncoding encoding = moduleEncoding(module);
  pm::setWindowEncoding(WinWindowFromID(dlg, e.nameField), encoding);
  pm::setWindowEncoding(WinWindowFromID(dlg, e.editor), encoding);
}

size_t typedLength(HWND editor, char32_t ch) {
  std::string bytes;
  return pm::encodeChar(ch, pm::queryWindowEncoding(editor), bytes) ? bytes.size() : 0;
}

// Line breaks become CR LF before the conversion, so the size of *out already counts both bytes of
// each break.
bool textForEditor(HWND editor, const std::string& utf8, std::string* out, pm::Unstorable* bad) {
  return pm::fromUtf8(pm::crlfLineEnds(utf8), pm::queryWindowEncoding(editor), *out, bad);
}

void tellUnstorable(HWND dlg, HWND control, char32_t ch, Arrival how) {
  std::string named = pm::describeChar(ch);
  std::string why = std::string("cannot be stored: this data file keeps its text in ") +
                    pm::encodingLabel(pm::queryWindowEncoding(control)) + ", which has no such character.";
  // Only the typed case opens with the character's name; the other two wrap the same reason in a
  // sentence about the whole text.
  std::string text = how == Arrival::Typed ? named + " " + why
                     : how == Arrival::Pasted
                         ? "The clipboard holds " + named + ", which " + why + " Nothing was pasted."
                         : "The dropped text holds " + named + ", which " + why + " Nothing was added.";
  DosBeep(300, 50);
  WinMessageBox(HWND_DESKTOP, dlg, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
}

bool unstorableNotice(HWND dlg, const RecordEditor& e, MPARAM mp1, MPARAM mp2) {
  USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
  // The control id and the code must match as a pair, since each kind of control has its own code.
  // mp2 then carries the refused character.
  bool refused = (id == e.nameField && code == EN_UNSTORABLE) || (id == e.editor && code == MLN_UNSTORABLE);
  if (!refused) return false;
  tellUnstorable(dlg, WinWindowFromID(dlg, id), static_cast<char32_t>(LONGFROMMP(mp2)), Arrival::Typed);
  return true;
}
