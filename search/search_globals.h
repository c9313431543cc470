// The search's process-wide state that other subsystems see.
#pragma once

#include "platform/pm.h"

inline constexpr int SCHTEXTLEN = 40;  // a search string with its terminator

// The request (the search dialog writes it).
extern char schText[SCHTEXTLEN];  // the search string, at most 39 characters
extern char xtext[SCHTEXTLEN];    // its saved copy
extern int CASE;                  // 1 exact, 0 a-z and A-Z alike
extern int ORIGCASE;              // CASE as the last request was accepted

extern int BUSY;  // a search worker is scanning: the main window shows the wait pointer
extern HEV hev;   // start of an accumulative search
extern HEV hevS;  // the search view's answer
