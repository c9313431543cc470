#include "services/search_globals.h"

char schText[SCHTEXTLEN];
char xtext[SCHTEXTLEN];
int CASE = 0;

std::atomic<int> BUSY{0};

HWND hwndResults = 0;
HWND hwndRFrame = 0;
HWND hwndResults1 = 0;
HWND hwndResults2 = 0;
ULONG ESEARCH = 0;
ULONG NSEARCH = 0;
