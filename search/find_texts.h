// The texts of one search of the Find window, scanned on a worker of
// their own with all the cores the read-ahead pool takes, and handed to
// the window module by module in list order as they are done.
//
// The worker sends each module's hits to the window (WM_FOUNDTEXTS, mp1
// the FoundTexts, mp2 the search's generation) and, when every module is
// done, WM_TEXTSDONE (mp2 the generation). A search the window has
// stopped (its session's stop()) sends nothing more; neither does one
// whose window has gone. The worker posts `ended` as the last thing it
// does, so the window can wait for it before it goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/needle.h"
#include "engine/scan_pool.h"
#include "engine/scanner.h"
#include "platform/pm.h"

class SearchSession;

inline constexpr ULONG WM_FOUNDTEXTS = WM_USER + 63;
inline constexpr ULONG WM_TEXTSDONE = WM_USER + 64;

// What one module gave.
struct FoundTexts {
  int module;                 // an index into the session's modules
  ScanResult result;          // Done, or why it could not be searched to its end
  std::vector<ScanHit> hits;  // its records whose texts hold the string, in slot order
};

struct TextFind {
  std::shared_ptr<SearchSession> session;         // its modules, and the stop
  HWND window;                                    // the Find dialog
  ULONG generation;                               // the window's number for the search
  int modules;                                    // the first `modules` of the session's are searched
  std::shared_ptr<const EncodedNeedles> needles;  // the string, per encoding
  EncodingOf encodingOf;                          // each module's encoding, asked on the pool's threads
  HEV ended;                                      // posted by the worker at its very end
};

// Starts the worker; false when no thread could be started (nothing then
// is sent, and `ended` is not posted).
bool startTextFind(std::unique_ptr<TextFind> job);
