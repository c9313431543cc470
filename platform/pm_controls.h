// The built-in controls: styles, messages and notifications of push
// buttons, check boxes, static texts, entry fields, list boxes, combination
// boxes, spin buttons and the multi-line editor (MLE).
//
// Every control sends its notifications to its owner as WM_CONTROL with
// the control id in the low word and the notification code in the high
// word of mp1, and its own handle (or a value the code names) in mp2.
#pragma once

#include "platform/pm_win.h"

// ---------------------------------------------------------------- buttons
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
inline constexpr ULONG BS_RADIOBUTTON = 0x0003;
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
inline constexpr ULONG BS_3STATE = 0x0005;
inline constexpr ULONG BS_AUTO3STATE = 0x0006;
inline constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
inline constexpr ULONG BS_HELP = 0x0100;
inline constexpr ULONG BS_SYSCOMMAND = 0x0200;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
inline constexpr ULONG BS_NOBORDER = 0x1000;
inline constexpr ULONG BS_NOCURSORSELECT = 0x2000;
inline constexpr ULONG BS_AUTOSIZE = 0x4000;

inline constexpr ULONG BM_CLICK = 0x0120;
inline constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
inline constexpr ULONG BM_QUERYHILITE = 0x0122;
inline constexpr ULONG BM_SETHILITE = 0x0123;
inline constexpr ULONG BM_QUERYCHECK = 0x0124;
inline constexpr ULONG BM_SETCHECK = 0x0125;
inline constexpr ULONG BM_SETDEFAULT = 0x0126;
inline constexpr ULONG BM_AUTOSIZE = 0x0128;

inline constexpr USHORT BN_CLICKED = 1;
inline constexpr USHORT BN_DBLCLICKED = 2;
inline constexpr USHORT BN_PAINT = 3;

// --------------------------------------------------------------- statics
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG SS_BITMAP = 0x0004;
inline constexpr ULONG SS_FGNDRECT = 0x0005;
inline constexpr ULONG SS_HALFTONERECT = 0x0006;
inline constexpr ULONG SS_BKGNDRECT = 0x0007;
inline constexpr ULONG SS_FGNDFRAME = 0x0008;
inline constexpr ULONG SS_HALFTONEFRAME = 0x0009;
inline constexpr ULONG SS_BKGNDFRAME = 0x000A;
inline constexpr ULONG SS_SYSICON = 0x000B;
inline constexpr ULONG SS_AUTOSIZE = 0x0040;
inline constexpr ULONG SS_PRIMARYSTYLES = 0x000F;

// Text alignment, shared by static texts and (horizontal part) others.
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_QUERYEXTENT = 0x0002;
inline constexpr ULONG DT_UNDERSCORE = 0x0010;
inline constexpr ULONG DT_STRIKEOUT = 0x0020;
inline constexpr ULONG DT_TEXTATTRS = 0x0040;
inline constexpr ULONG DT_EXTERNALLEADING = 0x0080;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_HALFTONE = 0x1000;
inline constexpr ULONG DT_MNEMONIC = 0x2000;
inline constexpr ULONG DT_WORDBREAK = 0x4000;
inline constexpr ULONG DT_ERASERECT = 0x8000;

inline constexpr ULONG SM_SETHANDLE = 0x0100;
inline constexpr ULONG SM_QUERYHANDLE = 0x0101;

// ----------------------------------------------------------- entry field
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_CENTER = 0x0001;
inline constexpr ULONG ES_RIGHT = 0x0002;
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;
inline constexpr ULONG ES_MARGIN = 0x0008;
inline constexpr ULONG ES_AUTOTAB = 0x0010;
inline constexpr ULONG ES_READONLY = 0x0020;
inline constexpr ULONG ES_COMMAND = 0x0040;
inline constexpr ULONG ES_UNREADABLE = 0x0080;
inline constexpr ULONG ES_AUTOSIZE = 0x0200;

inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
inline constexpr ULONG EM_QUERYSEL = 0x0141;
inline constexpr ULONG EM_SETSEL = 0x0142;        // mp1: MPFROM2SHORT(anchor, cursor)
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;  // mp1: limit
inline constexpr ULONG EM_CUT = 0x0144;
inline constexpr ULONG EM_COPY = 0x0145;
inline constexpr ULONG EM_CLEAR = 0x0146;
// EM_PASTE and MLM_PASTE take the clipboard's text, or with mp1 a UTF-8
// text dropped on the control (our own addition), converted into the
// control's encoding as a whole or not at all.
inline constexpr ULONG EM_PASTE = 0x0147;
inline constexpr ULONG EM_QUERYFIRSTCHAR = 0x0148;
inline constexpr ULONG EM_SETFIRSTCHAR = 0x0149;
inline constexpr ULONG EM_QUERYREADONLY = 0x014A;
inline constexpr ULONG EM_SETREADONLY = 0x014B;
inline constexpr ULONG EM_SETINSERTMODE = 0x014C;

inline constexpr USHORT EN_SETFOCUS = 0x0001;
inline constexpr USHORT EN_KILLFOCUS = 0x0002;
inline constexpr USHORT EN_CHANGE = 0x0004;
inline constexpr USHORT EN_SCROLL = 0x0008;
inline constexpr USHORT EN_MEMERROR = 0x0010;
inline constexpr USHORT EN_OVERFLOW = 0x0020;
inline constexpr USHORT EN_INSERTMODETOGGLE = 0x0040;
// Our own: a character typed, pasted or dropped into the field that its
// encoding cannot store was refused (mp2: the character's code point).
// The owner answers TRUE when it has told the user; otherwise the field
// sounds the warning alarm.
inline constexpr USHORT EN_UNSTORABLE = 0x0080;

// -------------------------------------------------------------- list box
inline constexpr ULONG LS_MULTIPLESEL = 0x0001;
inline constexpr ULONG LS_OWNERDRAW = 0x0002;
inline constexpr ULONG LS_NOADJUSTPOS = 0x0004;
inline constexpr ULONG LS_HORZSCROLL = 0x0008;
inline constexpr ULONG LS_EXTENDEDSEL = 0x0010;

inline constexpr SHORT LIT_MEMERROR = -2;
inline constexpr SHORT LIT_ERROR = -3;
inline constexpr SHORT LIT_NONE = -1;
inline constexpr SHORT LIT_FIRST = -1;
inline constexpr SHORT LIT_END = -1;
inline constexpr SHORT LIT_SORTASCENDING = -2;
inline constexpr SHORT LIT_SORTDESCENDING = -3;

inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
inline constexpr ULONG LM_INSERTITEM = 0x0161;  // mp1: position or LIT_*, mp2: text
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;
inline constexpr ULONG LM_DELETEITEM = 0x0163;
inline constexpr ULONG LM_SELECTITEM = 0x0164;      // mp1: position (LIT_NONE: all), mp2: select
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;  // mp1: LIT_FIRST or previous position
inline constexpr ULONG LM_SETITEMTEXT = 0x0166;
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0168;  // mp1: MPFROM2SHORT(position, size), mp2: buffer
inline constexpr ULONG LM_SETITEMHANDLE = 0x0169;
inline constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
inline constexpr ULONG LM_SEARCHSTRING = 0x016B;
inline constexpr ULONG LM_SETITEMHEIGHT = 0x016C;
inline constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
inline constexpr ULONG LM_DELETEALL = 0x016E;
inline constexpr ULONG LM_INSERTMULTITEMS = 0x016F;  // mp1: LBOXINFO*, mp2: PSZ[ulItemCount]

// LM_INSERTMULTITEMS: ulItemCount texts inserted at lItemIndex (a position,
// LIT_END, LIT_SORTASCENDING or LIT_SORTDESCENDING) in one message; the
// result is the number of items inserted, 0 on an error.
struct LBOXINFO {
  LONG lItemIndex;
  ULONG ulItemCount;
  ULONG reserved;
  ULONG reserved2;
};
using PLBOXINFO = LBOXINFO*;

inline constexpr USHORT LSS_SUBSTRING = 0x0001;
inline constexpr USHORT LSS_PREFIX = 0x0002;
inline constexpr USHORT LSS_CASESENSITIVE = 0x0004;

inline constexpr USHORT LN_SELECT = 1;
inline constexpr USHORT LN_SETFOCUS = 2;
inline constexpr USHORT LN_KILLFOCUS = 3;
inline constexpr USHORT LN_SCROLL = 4;
inline constexpr USHORT LN_ENTER = 5;

// ------------------------------------------------------ combination box
inline constexpr ULONG CBS_SIMPLE = 0x0001;
inline constexpr ULONG CBS_DROPDOWN = 0x0002;
inline constexpr ULONG CBS_DROPDOWNLIST = 0x0004;

inline constexpr ULONG CBM_SHOWLIST = 0x0170;
inline constexpr ULONG CBM_HILITE = 0x0171;
inline constexpr ULONG CBM_ISLISTSHOWING = 0x0172;

inline constexpr USHORT CBN_EFCHANGE = 1;
inline constexpr USHORT CBN_EFSCROLL = 2;
inline constexpr USHORT CBN_MEMERROR = 3;
inline constexpr USHORT CBN_LBSELECT = 4;
inline constexpr USHORT CBN_LBSCROLL = 5;
inline constexpr USHORT CBN_SHOWLIST = 6;
inline constexpr USHORT CBN_ENTER = 7;
// A combination box also answers the list box messages (LM_*) and the
// entry field messages (EM_*), and its window text is the field's text.

// ----------------------------------------------------------- spin button
inline constexpr ULONG SPBS_ALLCHARACTERS = 0x00000000;
inline constexpr ULONG SPBS_NUMERICONLY = 0x00000001;
inline constexpr ULONG SPBS_READONLY = 0x00000002;
inline constexpr ULONG SPBS_MASTER = 0x00000010;
inline constexpr ULONG SPBS_SERVANT = 0x00000000;
inline constexpr ULONG SPBS_JUSTDEFAULT = 0x00000000;
inline constexpr ULONG SPBS_JUSTLEFT = 0x00000008;
inline constexpr ULONG SPBS_JUSTRIGHT = 0x00000004;
inline constexpr ULONG SPBS_JUSTCENTER = 0x0000000C;
inline constexpr ULONG SPBS_NOBORDER = 0x00000020;
inline constexpr ULONG SPBS_FASTSPIN = 0x00000100;
inline constexpr ULONG SPBS_PADWITHZEROS = 0x00000080;

inline constexpr ULONG SPBM_OVERRIDESETLIMITS = 0x0200;
inline constexpr ULONG SPBM_QUERYLIMITS = 0x0201;
inline constexpr ULONG SPBM_SETTEXTLIMIT = 0x0202;
inline constexpr ULONG SPBM_SPINUP = 0x0203;
inline constexpr ULONG SPBM_SPINDOWN = 0x0204;
inline constexpr ULONG SPBM_QUERYVALUE = 0x0205;  // mp1: LONG*, mp2: MPFROM2SHORT(0, SPBQ_*)
inline constexpr ULONG SPBM_SETARRAY = 0x0206;
inline constexpr ULONG SPBM_SETLIMITS = 0x0207;  // mp1: upper, mp2: lower
inline constexpr ULONG SPBM_SETCURRENTVALUE = 0x0208;
inline constexpr ULONG SPBM_SETMASTER = 0x0209;

inline constexpr USHORT SPBQ_UPDATEIFVALID = 0;
inline constexpr USHORT SPBQ_ALWAYSUPDATE = 1;
inline constexpr USHORT SPBQ_DONOTUPDATE = 3;

inline constexpr USHORT SPBN_UPARROW = 0x020A;
inline constexpr USHORT SPBN_DOWNARROW = 0x020B;
inline constexpr USHORT SPBN_ENDSPIN = 0x020C;
inline constexpr USHORT SPBN_CHANGE = 0x020D;
inline constexpr USHORT SPBN_SETFOCUS = 0x020E;
inline constexpr USHORT SPBN_KILLFOCUS = 0x020F;

// ------------------------------------------------------ multi-line editor
// Positions count the bytes of the text held (in the editor's encoding,
// see pm::setWindowEncoding), where a line break is one. The CF_TEXT
// import/export format writes a line break as CR LF; the WINFMT format as
// LF.
inline constexpr ULONG MLS_WORDWRAP = 0x0001;
inline constexpr ULONG MLS_BORDER = 0x0002;
inline constexpr ULONG MLS_VSCROLL = 0x0004;
inline constexpr ULONG MLS_HSCROLL = 0x0008;
inline constexpr ULONG MLS_READONLY = 0x0010;
inline constexpr ULONG MLS_IGNORETAB = 0x0020;
inline constexpr ULONG MLS_DISABLEUNDO = 0x0040;

using IPT = LONG;
using PIPT = IPT*;

inline constexpr ULONG MLFIE_CFTEXT = 0;
inline constexpr ULONG MLFIE_NOTRANS = 1;
inline constexpr ULONG MLFIE_WINFMT = 2;

inline constexpr ULONG MLFQS_MINMAXSEL = 0;
inline constexpr ULONG MLFQS_MINSEL = 1;
inline constexpr ULONG MLFQS_MAXSEL = 2;
inline constexpr ULONG MLFQS_ANCHORSEL = 3;
inline constexpr ULONG MLFQS_CURSORSEL = 4;

inline constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;  // mp1: limit in bytes of CF_TEXT format
inline constexpr ULONG MLM_QUERYTEXTLIMIT = 0x01B1;
inline constexpr ULONG MLM_SETFORMATRECT = 0x01B2;
inline constexpr ULONG MLM_QUERYFORMATRECT = 0x01B3;
inline constexpr ULONG MLM_SETWRAP = 0x01B4;  // mp1: BOOL
inline constexpr ULONG MLM_QUERYWRAP = 0x01B5;
inline constexpr ULONG MLM_SETTABSTOP = 0x01B6;
inline constexpr ULONG MLM_QUERYTABSTOP = 0x01B7;
inline constexpr ULONG MLM_SETREADONLY = 0x01B8;  // mp1: BOOL
inline constexpr ULONG MLM_QUERYREADONLY = 0x01B9;
inline constexpr ULONG MLM_QUERYCHANGED = 0x01BA;
inline constexpr ULONG MLM_SETCHANGED = 0x01BB;
inline constexpr ULONG MLM_QUERYLINECOUNT = 0x01BC;
inline constexpr ULONG MLM_CHARFROMLINE = 0x01BD;  // mp1: line (-1 = cursor line)
inline constexpr ULONG MLM_LINEFROMCHAR = 0x01BE;  // mp1: position
inline constexpr ULONG MLM_QUERYLINELENGTH = 0x01BF;
inline constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01C0;
inline constexpr ULONG MLM_FORMAT = 0x01C1;           // mp1: MLFIE_*
inline constexpr ULONG MLM_SETIMPORTEXPORT = 0x01C2;  // mp1: buffer, mp2: size
inline constexpr ULONG MLM_IMPORT = 0x01C3;           // mp1: IPT* (advanced), mp2: count
inline constexpr ULONG MLM_EXPORT = 0x01C4;           // mp1: IPT* (advanced), mp2: ULONG* count
inline constexpr ULONG MLM_DELETE = 0x01C6;           // mp1: position, mp2: count
inline constexpr ULONG MLM_QUERYFORMATLINELENGTH = 0x01C7;
inline constexpr ULONG MLM_QUERYFORMATTEXTLENGTH = 0x01C8;  // mp1: position, mp2: count (-1 all)
inline constexpr ULONG MLM_INSERT = 0x01C9;                 // mp1: text, replaces the selection
inline constexpr ULONG MLM_SETSEL = 0x01CA;                 // mp1: anchor, mp2: cursor
inline constexpr ULONG MLM_QUERYSEL = 0x01CB;               // mp1: MLFQS_*
inline constexpr ULONG MLM_QUERYSELTEXT = 0x01CC;
inline constexpr ULONG MLM_QUERYUNDO = 0x01CD;  // result: MPFROM2SHORT(undoable, kind of the step)
inline constexpr ULONG MLM_UNDO = 0x01CE;
inline constexpr ULONG MLM_RESETUNDO = 0x01CF;
inline constexpr ULONG MLM_QUERYFONT = 0x01D0;
inline constexpr ULONG MLM_SETFONT = 0x01D1;
inline constexpr ULONG MLM_SETTEXTCOLOR = 0x01D2;
inline constexpr ULONG MLM_QUERYTEXTCOLOR = 0x01D3;
inline constexpr ULONG MLM_SETBACKCOLOR = 0x01D4;
inline constexpr ULONG MLM_QUERYBACKCOLOR = 0x01D5;
inline constexpr ULONG MLM_QUERYFIRSTCHAR = 0x01D6;
inline constexpr ULONG MLM_SETFIRSTCHAR = 0x01D7;
inline constexpr ULONG MLM_CUT = 0x01D8;
inline constexpr ULONG MLM_COPY = 0x01D9;
inline constexpr ULONG MLM_PASTE = 0x01DA;
inline constexpr ULONG MLM_CLEAR = 0x01DB;
inline constexpr ULONG MLM_ENABLEREFRESH = 0x01DC;
inline constexpr ULONG MLM_DISABLEREFRESH = 0x01DD;
inline constexpr ULONG MLM_SEARCH = 0x01DE;
// Our own: the editor keeps many steps of undo. MLM_UNDO takes back the
// newest step still done, MLM_REDO makes the last step undone again (a
// new change forgets those); MLM_QUERYREDO answers as MLM_QUERYUNDO does.
inline constexpr ULONG MLM_REDO = 0x01E0;
inline constexpr ULONG MLM_QUERYREDO = 0x01E1;

inline constexpr USHORT MLN_OVERFLOW = 0x0001;
inline constexpr USHORT MLN_PIXHORZOVERFLOW = 0x0002;
inline constexpr USHORT MLN_PIXVERTOVERFLOW = 0x0003;
inline constexpr USHORT MLN_TEXTOVERFLOW = 0x0004;
inline constexpr USHORT MLN_VSCROLL = 0x0005;
inline constexpr USHORT MLN_HSCROLL = 0x0006;
inline constexpr USHORT MLN_CHANGE = 0x0007;
inline constexpr USHORT MLN_SETFOCUS = 0x0008;
inline constexpr USHORT MLN_KILLFOCUS = 0x0009;
inline constexpr USHORT MLN_MARGIN = 0x000A;
inline constexpr USHORT MLN_SEARCHPAUSE = 0x000B;
inline constexpr USHORT MLN_MEMERROR = 0x000C;
inline constexpr USHORT MLN_UNDOOVERFLOW = 0x000D;
inline constexpr USHORT MLN_CLPBDFAIL = 0x000F;
// Our own: as EN_UNSTORABLE, for the editor (the same value, which no
// other notification of either control has).
inline constexpr USHORT MLN_UNSTORABLE = 0x0080;
