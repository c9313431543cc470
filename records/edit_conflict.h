// What a record window does when another program changed its record: the
// notes in its title, the Edit window's question at Save (dialog 530), and
// a text kept as a record of its own, so that nothing typed is lost.
#pragma once

#include <string>

#include "platform/pm.h"
#include "store/record_store.h"

// The notes a record window's title can end in.
inline constexpr const char* GONENOTE = "   (no longer in the data file)";
inline constexpr const char* CHANGEDNOTE = "   (changed by another program)";
// Ends the window's title in `note` (nullptr: in none), instead of any
// note it had.
void noteInTitle(HWND dlg, const char* note);

enum class ConflictChoice { KeepMine, TakeTheirs, GoOn };
// Asks, in dialog 530 owned by `owner`, what becomes of the text typed
// into the record named `name` (in the module's bytes, `encoding`), which
// another program changed meanwhile. Escape goes on editing.
ConflictChoice askRecordChanged(HWND owner, const std::string& name, pm::TextEncoding encoding);

// Adds `text` to the module m as a record of its own: under `name` when
// that is free and no label is given, else "NAME (label)" by the name
// rules. The name it got in *given. False, with the user told (a full
// module, a write that failed), when it could not.
bool addOwnRecord(HWND owner, Module& m, const std::string& name, const char* label, const std::string& text,
                  std::string* given);

// Puts `text` into the editor in place of what it holds, as an edit that
// Undo takes back; the cursor at the start.
void replaceEditorText(HWND dlg, ULONG editor, const std::string& text);

MRESULT recordChangedProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
