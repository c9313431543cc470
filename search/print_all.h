// Print All of the results windows: every result printed, in list order.
#pragma once

#include "platform/pm.h"

class SearchSession;

// Prints every result of the session in one job, each as printRec prints
// a record, after the question "Is Your Printer Ready?" when the "Prompt
// For Print All confirmation" setting is on; then the print tune.
void printAllResults(HWND results, const SearchSession& session);
