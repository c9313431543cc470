// Private to the layer: the drag manager's string handles, drag
// information blocks and the parsing of type and rendering lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm_drg.h"

namespace pm::detail {

// The text behind a string handle; "" for a stale or null handle.
std::string stringOf(HSTR hstr);

// One rendering mechanism and format an item offers.
struct RenderPair {
  std::string mechanism;
  std::string format;
  bool operator==(const RenderPair& o) const { return mechanism == o.mechanism && format == o.format; }
};

// Parses a rendering mechanism and format list: pairs "<mech,fmt>" and
// cross products "(mech1,mech2)x(fmt1,fmt2)", separated by commas, with
// blanks allowed around every part. False (and no pairs) when the text is
// not of that form.
bool parseRmf(std::string_view text, std::vector<RenderPair>* pairs);

// The types of a type list ("Plain Text,Unknown"), true type first, blanks
// around each type removed.
std::vector<std::string> parseTypeList(std::string_view text);

// Drag information that the layer allocates itself (files dropped from
// another program): its items' string handles go with its last reference.
void setDraginfoOwnsStrings(PDRAGINFO info);

// Remembers the answer a window gave to DM_DRAGOVER, for
// pm::lastDragOverAnswer.
void noteDragOverAnswer(HWND target, MRESULT answer);

// WM_PMI_DROPFILES on `target`: files from another program (mp1, a heap
// std::vector<std::string> that this call frees) are offered to the window.
MRESULT dropFilesFromOutside(HWND target, MPARAM files);

}  // namespace pm::detail
