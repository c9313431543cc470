// The undo and redo history of a text control: the changes made, newest
// last, and the ones undone, to be redone. Positions count bytes of the
// text held (a line break as one in an editor). Pure: the control applies
// the steps itself.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/pm_types.h"

namespace pm::detail {

// One step: at `pos` the bytes `removed` gave way to `inserted`.
struct TextChange {
  LONG pos = 0;
  std::string removed;
  std::string inserted;
  LONG anchorBefore = 0, cursorBefore = 0;  // the selection before the change
  LONG anchorAfter = 0, cursorAfter = 0;    // and after it
  ULONG kind = 0;                           // the message that made it (WM_CHAR: typing)
};

// How a change joins the step before it.
enum class Joining {
  Alone,   // a step of its own (a paste, a cut, a clear)
  Typing,  // typed keys join the step they continue, a word at a time
  Import,  // the pieces of one import join each other
};

class UndoHistory {
 public:
  // Most steps kept, and most bytes they may hold; the oldest go first.
  static constexpr size_t kMaxSteps = 1000;
  static constexpr size_t kMaxBytes = 8u << 20;

  // A change made: a step of its own, or part of the step before it.
  // Forgets what was undone.
  void record(TextChange change, Joining joining);
  // The next record() starts a step of its own (the cursor moved).
  void close() { open_ = Joining::Alone; }
  void clear();

  bool canUndo() const { return !done_.empty(); }
  bool canRedo() const { return !undone_.empty(); }
  // The step an undo takes back, and the one a redo makes again.
  const TextChange& nextUndo() const { return done_.back(); }
  const TextChange& nextRedo() const { return undone_.back(); }
  // The control took back nextUndo() (made nextRedo() again).
  void undone();
  void redone();

 private:
  static size_t sizeOf(const TextChange& c) { return c.removed.size() + c.inserted.size(); }
  bool join(const TextChange& change, Joining joining);
  void trim();

  std::deque<TextChange> done_;     // oldest first
  std::vector<TextChange> undone_;  // the last undone last
  Joining open_ = Joining::Alone;   // how the newest step may still grow
  size_t bytes_ = 0;                // held by done_ and undone_
};

}  // namespace pm::detail
