#include "search/search_globals.h"

int BUSY = 0;
HEV hev = 0;
HEV hevS = 0;
