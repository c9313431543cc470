// The clipboard calls over the display driver's clipboard text. One
// thread at a time has the clipboard open; its openings nest, and another
// thread's WinOpenClipbrd waits until the last of them is closed.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/display/driver.h"
#include "platform/pm_win.h"
#include "platform/win/tree_lock.h"

namespace {

struct Clipboard {
  std::mutex mutex;
  std::condition_variable released;  // notified when the last opening closes
  std::thread::id owner;             // the thread that has it open
  int depth = 0;                     // its nested openings
  std::deque<std::string> texts;     // handed out since it was opened
};

Clipboard& clipboard() {
  static Clipboard* const state = new Clipboard();
  return *state;
}

bool openedByCaller(Clipboard& board, const char* call) {
  std::lock_guard lock(board.mutex);
  if (board.depth > 0 && board.owner == std::this_thread::get_id()) return true;
  pm::detail::debugLog("%s: the clipboard is not open on this thread", call);
  return false;
}

}  // namespace

BOOL WinOpenClipbrd(HAB) {
  Clipboard& board = clipboard();
  std::unique_lock lock(board.mutex);
  std::thread::id self = std::this_thread::get_id();
  board.released.wait(lock, [&] { return board.depth == 0 || board.owner == self; });
  board.owner = self;
  ++board.depth;
  return TRUE;
}

BOOL WinCloseClipbrd(HAB) {
  Clipboard& board = clipboard();
  std::deque<std::string> handedOut;
  {
    std::lock_guard lock(board.mutex);
    if (board.depth == 0 || board.owner != std::this_thread::get_id()) return FALSE;
    if (--board.depth > 0) return TRUE;
    board.owner = std::thread::id();
    handedOut.swap(board.texts);
  }
  board.released.notify_all();
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB) {
  Clipboard& board = clipboard();
  if (!openedByCaller(board, "WinEmptyClipbrd")) return FALSE;
  pm::displayDriver().setClipboardText(std::string());
  return TRUE;
}

BOOL WinSetClipbrdData(HAB, ULONGPTR data, ULONG format, ULONG) {
  Clipboard& board = clipboard();
  if (format != CF_TEXT || data == 0 || !openedByCaller(board, "WinSetClipbrdData")) return FALSE;
  pm::displayDriver().setClipboardText(reinterpret_cast<const char*>(data));
  return TRUE;
}

ULONGPTR WinQueryClipbrdData(HAB, ULONG format) {
  Clipboard& board = clipboard();
  if (format != CF_TEXT || !openedByCaller(board, "WinQueryClipbrdData")) return 0;
  std::string text;
  if (!pm::displayDriver().clipboardText(&text) || text.empty()) return 0;
  std::lock_guard lock(board.mutex);
  // The texts stay put until the clipboard is closed; the same text asked
  // for again is the same pointer.
  if (board.texts.empty() || board.texts.back() != text) board.texts.push_back(std::move(text));
  return reinterpret_cast<ULONGPTR>(board.texts.back().c_str());
}
