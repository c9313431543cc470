// The record windows' texts in their module's encoding: the name field
// and the editor read and take bytes in it, a typed or pasted text is
// weighed by the bytes it takes there (line ends as CR LF), and a
// character the module cannot store is refused with the editor's beep and
// a message that names it.
#pragma once

#include <string>

#include "platform/pm.h"
#include "records/editor_table.h"

// The name field and the editor of the window show and take the module's
// encoding.
void showInModuleEncoding(HWND dlg, const RecordEditor& e, const char* module);

// The bytes a typed character takes in the editor's encoding; 0 when it
// cannot be stored there.
size_t typedLength(HWND editor, char32_t ch);

// A text from outside (UTF-8: the clipboard, a drop) as the editor stores
// it: in its encoding, line ends as CR LF. False when a character cannot
// be stored (the first in *bad).
bool textForEditor(HWND editor, const std::string& utf8, std::string* out, pm::Unstorable* bad);

// How a refused character came.
enum class Arrival { Typed, Pasted, Dropped };

// Beep (300 Hz, 50 ms) and "Error ..." naming the character and the
// module's encoding; owned by `dlg`.
void tellUnstorable(HWND dlg, HWND control, char32_t ch, Arrival how);

// The window's name field's or editor's report that it refused a
// character (EN_UNSTORABLE, MLN_UNSTORABLE): the user is told. False for
// any other WM_CONTROL.
bool unstorableNotice(HWND dlg, const RecordEditor& e, MPARAM mp1, MPARAM mp2);
