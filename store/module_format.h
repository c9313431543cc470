// The module file, byte for byte: an index of 1000 entries of 44 bytes, then
// the record slots, each a 42-byte header and L bytes of text. All integers
// are little-endian; the structures are packed and read and written as they
// stand.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "module files are read and written in the host's byte order");

inline constexpr int MAXRECS = 1000;      // entries of an index
inline constexpr int MAXTEXT = 30000;     // largest record length L
inline constexpr int NAMELEN = 40;        // record name buffer (39 characters)
inline constexpr long INDEXSIZE = 44000;  // bytes of the index
inline constexpr int SLOTHEADER = 42;     // bytes of a slot header

#pragma pack(push, 1)

// One index entry.
struct DAT {
  int16_t posIndex;       // the entry's own position; -1 when cleared or written by copy/move
  int16_t alIndex;        // entry 0: the module's record length (0 or less: 30000)
  char recName[NAMELEN];  // the record name; empty marks a free entry
};

// The header of a record slot.
struct Samp {
  int16_t indx;
  char noteName[NAMELEN];
};

// The main record buffer.
struct DATA {
  int16_t indx;
  char noteName[NAMELEN];
  char noteText[MAXTEXT];
};

// The search view's record buffer.
struct DATAS {
  int16_t indx;
  char noteName[NAMELEN];
  char noteText[MAXTEXT + 4];
};

#pragma pack(pop)

static_assert(sizeof(DAT) == 44);
static_assert(sizeof(DAT) * MAXRECS == INDEXSIZE);
static_assert(sizeof(Samp) == SLOTHEADER);
static_assert(sizeof(DATA) == 2 + NAMELEN + MAXTEXT);
static_assert(sizeof(DATAS) == 2 + NAMELEN + MAXTEXT + 4);

// Offset of slot k in a module of record length len.
inline constexpr long slotOffset(unsigned len, int k) {
  return INDEXSIZE + static_cast<long>(k) * (static_cast<long>(len) + SLOTHEADER);
}
