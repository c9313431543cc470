// Window List entries of the program's windows.
#pragma once

#include "platform/pm.h"

// The Window List entry "Quillet" of a window, or one of another title; 1.
int addSwEntry(HWND hwnd);
int addSwEntry(HWND hwnd, const char* title);
// Removes the window's entry, if it has one; 1.
int removeSwEntry(HWND hwnd);
