// Module files written byte by byte for the search tests: index names,
// slot header names and slot texts each as given, so a test can make texts
// without a terminator, names without one, and headers that differ from
// the index.
#pragma once

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "store/module_format.h"
#include "tests/store/module_builder.h"

namespace fixture {

struct RawRec {
  std::string indexName;
  std::string headerName;
  std::string text;  // the slot's text bytes; zeros fill it to the record length
};

inline Bytes moduleBytes(unsigned len, const std::vector<RawRec>& recs, int storedLen = -1) {
  // The index of an empty module, then zeroed slots for the records.
  Bytes out(static_cast<std::size_t>(slotOffset(len, static_cast<int>(recs.size()))), 0);
  Bytes index = buildModule(len, {}, storedLen);
  std::copy(index.begin(), index.end(), out.begin());
  for (std::size_t i = 0; i < recs.size(); ++i) {
    int k = static_cast<int>(i);
    DAT e = entryAt(out, k);
    std::memcpy(e.recName, recs[i].indexName.data(),
                std::min<std::size_t>(recs[i].indexName.size(), NAMELEN));
    putEntry(out, k, e);
    Samp h{};
    std::memcpy(h.noteName, recs[i].headerName.data(),
                std::min<std::size_t>(recs[i].headerName.size(), NAMELEN));
    uint8_t* slot = out.data() + slotOffset(len, k);
    std::memcpy(slot, &h, sizeof h);
    std::memcpy(slot + SLOTHEADER, recs[i].text.data(), std::min<std::size_t>(recs[i].text.size(), len));
  }
  return out;
}

// n records named "N0", "N1" ... (index and slot header alike), each with
// the same text.
inline std::vector<RawRec> sameText(int n, const std::string& text) {
  std::vector<RawRec> recs;
  for (int k = 0; k < n; ++k) recs.push_back({"N" + std::to_string(k), "N" + std::to_string(k), text});
  return recs;
}

// English-like filler with CR LF line ends.
inline std::string filler(std::size_t size, unsigned seed) {
  static const char* const words[] = {"the", "note",  "of", "and",  "meeting", "Monday", "list", "to",
                                      "buy", "paper", "a",  "call", "Anna",    "about",  "it"};
  std::mt19937 rng(seed);
  std::string out;
  std::size_t line = 0;
  while (out.size() < size) {
    std::string w = words[rng() % std::size(words)];
    out += w;
    line += w.size() + 1;
    if (line > 60) {
      out += "\r\n";
      line = 0;
    } else {
      out += ' ';
    }
  }
  out.resize(size);
  return out;
}

}  // namespace fixture
