// Base types of the platform layer: integers of fixed size, handles,
// message parameters and the packing helpers that go with them.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = uint32_t;
using BOOL32 = uint32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using USHORT = uint16_t;
using SHORT = int16_t;
using UCHAR = uint8_t;
using BYTE = uint8_t;
using CHAR = char;
using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PVOID = void*;
using PPVOID = void**;
using PULONG = ULONG*;
using PLONG = LONG*;
using PUSHORT = USHORT*;
using PSHORT = SHORT*;
using PBYTE = BYTE*;
using APIRET = ULONG;
using PID = ULONG;
using TID = ULONG;
using PTID = TID*;
using ULONGPTR = uintptr_t;  // an unsigned value wide enough for a pointer

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr APIRET NO_ERROR = 0;

// Handles are pointer-sized. A window handle is a slot index and a
// generation, so a destroyed handle never names another window.
using LHANDLE = uintptr_t;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HMODULE = LHANDLE;
using HPOINTER = LHANDLE;
using HINI = LHANDLE;
using HEV = LHANDLE;
using HSWITCH = LHANDLE;
using HOBJECT = LHANDLE;
using HSTR = LHANDLE;
using HDC = LHANDLE;
using HPS = LHANDLE;
using PHEV = HEV*;

inline constexpr HWND NULLHANDLE = 0;

using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

struct POINTL {
  LONG x;
  LONG y;
};
using PPOINTL = POINTL*;

struct RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};
using PRECTL = RECTL*;

// Packing of message parameters and results.
inline constexpr MPARAM MPVOID = nullptr;
inline MPARAM MPFROMP(const void* p) { return const_cast<void*>(p); }
inline MPARAM MPFROMHWND(HWND h) { return reinterpret_cast<MPARAM>(h); }
inline MPARAM MPFROMLONG(ULONG l) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(l)); }
inline MPARAM MPFROMSHORT(USHORT s) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(s)); }
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) {
  return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(lo | (static_cast<ULONG>(hi) << 16)));
}
inline MPARAM MPFROMSH2CH(SHORT s, UCHAR c1, UCHAR c2) {
  return MPFROM2SHORT(static_cast<USHORT>(s), static_cast<USHORT>(c1 | (c2 << 8)));
}
inline PVOID PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return reinterpret_cast<HWND>(mp); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp)); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) >> 16); }
inline UCHAR CHAR1FROMMP(MPARAM mp) { return static_cast<UCHAR>(LONGFROMMP(mp) & 0xFF); }
inline UCHAR CHAR2FROMMP(MPARAM mp) { return static_cast<UCHAR>((LONGFROMMP(mp) >> 8) & 0xFF); }
inline UCHAR CHAR3FROMMP(MPARAM mp) { return static_cast<UCHAR>((LONGFROMMP(mp) >> 16) & 0xFF); }
inline UCHAR CHAR4FROMMP(MPARAM mp) { return static_cast<UCHAR>((LONGFROMMP(mp) >> 24) & 0xFF); }

inline MRESULT MRFROMP(const void* p) { return const_cast<void*>(p); }
inline MRESULT MRFROMLONG(ULONG l) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(l)); }
inline MRESULT MRFROMSHORT(USHORT s) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(s)); }
inline MRESULT MRFROM2SHORT(USHORT lo, USHORT hi) {
  return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(lo | (static_cast<ULONG>(hi) << 16)));
}
inline ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(mr)); }
inline USHORT SHORT1FROMMR(MRESULT mr) { return static_cast<USHORT>(LONGFROMMR(mr) & 0xFFFF); }
inline USHORT SHORT2FROMMR(MRESULT mr) { return static_cast<USHORT>(LONGFROMMR(mr) >> 16); }
inline PVOID PVOIDFROMMR(MRESULT mr) { return mr; }
inline HWND HWNDFROMMR(MRESULT mr) { return reinterpret_cast<HWND>(mr); }

inline USHORT LOUSHORT(ULONG l) { return static_cast<USHORT>(l & 0xFFFF); }
inline USHORT HIUSHORT(ULONG l) { return static_cast<USHORT>(l >> 16); }
inline ULONG MAKEULONG(USHORT lo, USHORT hi) { return lo | (static_cast<ULONG>(hi) << 16); }

// Colours are 0x00RRGGBB.
inline ULONG RGBFROM(UCHAR r, UCHAR g, UCHAR b) { return (static_cast<ULONG>(r) << 16) | (g << 8) | b; }

inline constexpr ULONG CCHMAXPATH = 260;
