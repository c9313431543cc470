// The application shell's process-wide state: the settings array, the
// live copies of its options, and the handles of the main window.
#pragma once

#include "build_info.h"
#include "platform/pm.h"
#include "services/settings.h"
#include "store/record_store.h"

inline constexpr ULONG PGMDATA_SIZE = PGMDATA_COUNT * sizeof(int32_t);  // 240 bytes
inline constexpr ULONG PVALUE_SIZE = 2048;
inline constexpr const char* APPNAME = "QLT21";
inline constexpr const char* PROGRAM_TITLE = QUILLET_TITLE;

extern BYTE pValue[PVALUE_SIZE];  // fonts and colours of five windows ("WINPRES")

extern char dFile[PATHLEN];        // module named on the command line, "" when none
extern char tempDatFile[PATHLEN];  // first entry of the validated list at start-up
extern char nqnb[260];             // module chosen in the first-start module dialog

extern HINI hini;            // the private profile QUILLET.INI
extern ULONG scrWid;         // screen width in pixels
extern ULONG scrLen;         // screen height in pixels
extern HELPINIT hinit;       // the help manager's initialisation block
extern HWND hwndHelp;        // the help instance, 0 when there is no help
extern HWND hwndMainFrame;   // the main frame (stored by main)
extern HWND hwndFrame;       // the main frame (stored by the main dialog)
extern HWND hwndMenu;        // the frame's menu bar
extern HWND hwndMainDlg;     // the main dialog, client of the frame
extern HPOINTER oldPointer;  // the pointer at start-up
extern HPOINTER newPointer;  // the wait pointer

struct _MAINFORMINFO {
  SWP* pControlSize;  // the layout helper's child table
};
extern _MAINFORMINFO* pMainFormInfo;

// The record buffer the main window and its record windows share.
extern DATA dataRecs;
// The main window's own state.
extern int nCho;                 // index entry the current command works on
extern SHORT choice;             // selected item of list box 1000
extern int lastEditChoice;       // list index of the record in the Edit window, -1 none
extern char lastEditFile[256];   // module of the record in the Edit window, "" none
extern HWND hwndCurEViewRecord;  // the Edit Record window while it exists
extern HWND hwndCurViewRecord;   // the View Record window while it exists
extern int INUSE;                // the in-record search prompt is open
extern HWND hwndMLBox;           // list box 1000
extern HWND hwndMLBPopup;        // its popup menu 660

// The settings array's defaults for a screen of the given size (elements
// 0, 1, 36 and 37 stay 0: the main window's rectangle has its own default).
void defaultPgmData(int32_t* data, ULONG width, ULONG height);
// The initial colour and font block: all zero but the first word of each
// background slot, 0xFFFF.
void defaultPValue(BYTE* block);
