#include "search/search_globals.h"

char schText[SCHTEXTLEN];
char xtext[SCHTEXTLEN];
int CASE = 0;
int ORIGCASE = 0;

int BUSY = 0;
HEV hev = 0;
HEV hevS = 0;
