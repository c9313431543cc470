// What the windows show of a module's history (store/history.h): the
// moment a version was kept in the country's conventions, a version as a
// line of a list, and what the user is told when a change could not keep
// the old record.
#pragma once

#include <string>
#include <string_view>

#include "platform/pm.h"
#include "platform/pm_text.h"
#include "store/history.h"
#include "store/record_store.h"

// The file name of a module's path: the part after its last "/".
std::string moduleFileName(const std::string& path);

// Makes the store take the history's times from DosGetDateTime, so that
// versions are kept at the moment the program shows (a test's fixed moment
// too).
void keepHistoryTime();

// A version's moment in local time: the date in the country's order and
// separator with its four-digit year, then the time ("05.03.2024
// 14:30:00"); year-month-day with "-" when the country is not known.
std::string versionMoment(int64_t time);

// The first line of a text of a module of `encoding`, in UTF-8: up to its
// first line end, at most 50 characters (and "..." when cut), "(empty)" for
// an empty text.
std::string versionFirstLine(std::string_view text, pm::TextEncoding encoding);

// Reads the history of the module `file` into *h: true when it is sound (or
// missing, read as empty). A damaged one is told to the user ("Error ...",
// owned by `owner`) and gives false.
bool readModuleHistory(HWND owner, const std::string& file, History* h);

// Tells the user, once per module and run, that a change was made without
// keeping the old record (m.history is NotKept): the history is damaged or
// cannot be written. Nothing when m.history is None.
void tellHistoryNotKept(HWND owner, const Module& m);
