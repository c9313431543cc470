// The interactive text search: the worker searchRecs walks the module
// list and stops at every record whose text holds the search string,
// showing it in the search view (search_view.h) until the user answers.
#pragma once

// Started by the main window's Search command with its search session as
// its argument (handToThread, search_session.h), the main window held
// already (main_hold.h); the worker gives it back at its end.
void searchRecs(void* session);
