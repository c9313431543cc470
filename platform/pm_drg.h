// The drag manager: drags between the program's windows and, through the
// display driver, with the desktop (files in and out as text/uri-list).
#pragma once

#include "platform/pm_win.h"

inline constexpr ULONG DM_DROP = 0x032F;
inline constexpr ULONG DM_DRAGOVER = 0x032E;
inline constexpr ULONG DM_DRAGLEAVE = 0x032D;
inline constexpr ULONG DM_DROPHELP = 0x032C;
inline constexpr ULONG DM_ENDCONVERSATION = 0x032B;
inline constexpr ULONG DM_PRINT = 0x032A;
inline constexpr ULONG DM_RENDER = 0x0329;
inline constexpr ULONG DM_RENDERCOMPLETE = 0x0328;
inline constexpr ULONG DM_RENDERPREPARE = 0x0327;
inline constexpr ULONG DM_DRAGFILECOMPLETE = 0x0326;

// Answers to DM_DRAGOVER (low word), with the operation in the high word.
inline constexpr USHORT DOR_NODROP = 0x0000;
inline constexpr USHORT DOR_DROP = 0x0001;
inline constexpr USHORT DOR_NODROPOP = 0x0002;
inline constexpr USHORT DOR_NEVERDROP = 0x0003;

inline constexpr USHORT DO_DEFAULT = 0xBFFE;
inline constexpr USHORT DO_UNKNOWN = 0xBFFF;
inline constexpr USHORT DO_COPY = 0x0010;
inline constexpr USHORT DO_MOVE = 0x0020;
inline constexpr USHORT DO_LINK = 0x0018;
inline constexpr USHORT DO_COPYABLE = 0x0001;
inline constexpr USHORT DO_MOVEABLE = 0x0002;
inline constexpr USHORT DO_LINKABLE = 0x0004;

inline constexpr USHORT DC_OPEN = 0x0001;
inline constexpr USHORT DC_REF = 0x0002;
inline constexpr USHORT DC_GROUP = 0x0004;
inline constexpr USHORT DC_CONTAINER = 0x0008;
inline constexpr USHORT DC_PREPARE = 0x0010;
inline constexpr USHORT DC_REMOVEABLEMEDIA = 0x0020;

inline constexpr ULONG DRG_ICON = 0x00000001;
inline constexpr ULONG DRG_BITMAP = 0x00000002;
inline constexpr ULONG DRG_POLYGON = 0x00000004;
inline constexpr ULONG DRG_STRETCH = 0x00000008;
inline constexpr ULONG DRG_TRANSPARENT = 0x00000010;
inline constexpr ULONG DRG_CLOSED = 0x00000020;

inline constexpr ULONG DMFL_TARGETSUCCESSFUL = 0x0001;
inline constexpr ULONG DMFL_TARGETFAIL = 0x0002;

// Common true types, mechanisms and formats.
inline constexpr PCSZ DRT_TEXT = "Plain Text";
inline constexpr PCSZ DRT_EXE = "Executable";
inline constexpr PCSZ DRT_UNKNOWN = "Unknown";
inline constexpr PCSZ DRM_OS2FILE = "DRM_OS2FILE";
inline constexpr PCSZ DRF_TEXT = "DRF_TEXT";
inline constexpr PCSZ DRF_UNKNOWN = "DRF_UNKNOWN";

struct DRAGITEM {
  HWND hwndItem;
  ULONG ulItemID;
  HSTR hstrType;
  HSTR hstrRMF;
  HSTR hstrContainerName;
  HSTR hstrSourceName;
  HSTR hstrTargetName;
  SHORT cxOffset;
  SHORT cyOffset;
  USHORT fsControl;
  USHORT fsSupportedOps;
};
using PDRAGITEM = DRAGITEM*;

struct DRAGINFO {
  ULONG cbDraginfo;
  USHORT cbDragitem;
  USHORT usOperation;
  HWND hwndSource;
  SHORT xDrop;
  SHORT yDrop;
  USHORT cditem;
  USHORT usReserved;
};
using PDRAGINFO = DRAGINFO*;

struct DRAGIMAGE {
  USHORT cb;
  USHORT cptl;
  LHANDLE hImage;
  POINTL sizlStretch;
  ULONG fl;
  SHORT cxOffset;
  SHORT cyOffset;
};
using PDRAGIMAGE = DRAGIMAGE*;

// Drag information for cditem items, owned by the drag manager until
// DrgFreeDraginfo; every process that accesses it frees it once.
PDRAGINFO DrgAllocDraginfo(ULONG cditem);
BOOL DrgFreeDraginfo(PDRAGINFO info);
BOOL DrgAccessDraginfo(PDRAGINFO info);
BOOL DrgSetDragitem(PDRAGINFO info, PDRAGITEM item, ULONG cbItem, ULONG index);
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO info, ULONG index);
ULONG DrgQueryDragitemCount(PDRAGINFO info);
BOOL DrgQueryDragitem(PDRAGINFO info, ULONG cbBuffer, PDRAGITEM item, ULONG index);

// Runs the drag modally on the calling thread: the driver (or the scripted
// user) moves it over windows, which receive DM_DRAGOVER, and drops it, and
// the target receives DM_DROP. Returns the window that took the drop, 0
// when none did. A drop outside the program returns HWND_DESKTOP after the
// driver has handed the source's file to the other program, and the source
// then receives DM_ENDCONVERSATION.
HWND DrgDrag(HWND source, PDRAGINFO info, PDRAGIMAGE image, ULONG cImages, LONG vkTerminate, PVOID reserved);

// String handles.
HSTR DrgAddStrHandle(PCSZ text);
BOOL DrgDeleteStrHandle(HSTR hstr);
// Copies at most cb - 1 characters and a terminator; returns the length.
ULONG DrgQueryStrName(HSTR hstr, ULONG cb, PSZ buffer);
ULONG DrgQueryStrNameLen(HSTR hstr);

// TRUE when the item's true type (the first of hstrType) is `type`.
BOOL DrgVerifyTrueType(PDRAGITEM item, PCSZ type);
// TRUE when the item's type list holds `type`.
BOOL DrgVerifyType(PDRAGITEM item, PCSZ type);
// TRUE when the item's rendering mechanism and format list offers the
// mechanism (and the format, unless it is null).
BOOL DrgVerifyRMF(PDRAGITEM item, PCSZ mechanism, PCSZ format);
// Sends a drag message to a window of the program.
MRESULT DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
