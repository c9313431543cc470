#include "services/shell_globals.h"

#include <cstring>

int32_t pgmData[PGMDATA_COUNT];
BYTE pValue[PVALUE_SIZE];

char dFile[PATHLEN];
char tempDatFile[PATHLEN];
char nqnb[260];

HINI hini = 0;
ULONG scrWid = 0;
ULONG scrLen = 0;
HELPINIT hinit;
HWND hwndHelp = 0;
HWND hwndMainFrame = 0;
HWND hwndFrame = 0;
HWND hwndMenu = 0;
HWND hwndMainDlg = 0;
HPOINTER oldPointer = 0;
HPOINTER newPointer = 0;
_MAINFORMINFO* pMainFormInfo = nullptr;

DATA dataRecs;
int nCho = 0;
SHORT choice = 0;
int lastEditChoice = -1;
char lastEditFile[256];
HWND hwndCurEViewRecord = 0;
HWND hwndCurViewRecord = 0;
int INUSE = 0;
HWND hwndMLBox = 0;
HWND hwndMLBPopup = 0;

void defaultPgmData(int32_t* data, ULONG width, ULONG height) {
  std::memset(data, 0, PGMDATA_SIZE);
  const double w = width, h = height;
  auto scaled = [](double factor, double size) { return static_cast<int32_t>(factor * size); };
  for (int i = 4; i <= 7; ++i) data[i] = 1;  // forced default colours and fonts
  data[13] = 1;                              // ask before printing a record
  data[14] = 1;                              // ask before printing all results
  for (int window = 0; window < 4; ++window) {
    int32_t* r = data + 15 + window * 4;  // View, Edit, search view, Add: cx, cy, x, y
    r[0] = scaled(0.95, w);
    r[1] = scaled(0.7, h);
    r[2] = scaled(0.025, w);
    r[3] = scaled(0.1, h);
  }
  data[32] = 1;                 // forced defaults in the main list
  data[33] = 1;                 // stamp: time and date
  data[34] = 1;                 // 12-hour clock
  data[35] = 1;                 // weekday name
  data[38] = scaled(0.319, w);  // results windows cx, cy, x, y
  data[39] = scaled(0.283, h);
  data[40] = scaled(0.4, w);
  data[41] = scaled(0.4, h);
}

void defaultPValue(BYTE* block) {
  std::memset(block, 0, PVALUE_SIZE);
  const ULONG background = 0xFFFF;
  for (int slot : {2, 5, 8, 11, 14}) std::memcpy(block + slot * 128, &background, sizeof background);
}
