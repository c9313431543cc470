// The search's process-wide state that other subsystems see.
#pragma once

#include "platform/pm.h"

extern int BUSY;  // a search worker is scanning: the main window shows the wait pointer
extern HEV hev;   // start of an accumulative search
extern HEV hevS;  // the search view's answer
