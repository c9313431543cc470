#include "services/search_globals.h"

char schText[SCHTEXTLEN];
char xtext[SCHTEXTLEN];
int CASE = 0;
int ORIGCASE = 0;
ULONG NAMESEARCH = 0;
HEV hev = 0;
HEV hevS = 0;

std::atomic<int> BUSY{0};
std::atomic<int> CONT{0};
ULONG CURRENT = 0;
int gCurMod = 0;
int qFactor[50];

HWND hwndResults = 0;
HWND hwndRFrame = 0;
HWND hwndResults1 = 0;
HWND hwndResults2 = 0;
ULONG ESEARCH = 0;
ULONG NSEARCH = 0;
char tempDragFile[256];
