/*
 * Keeps text changes as undo steps, joining small ones and dropping the oldest when there are too
 * many steps or bytes. record() first empties the redo list, then tries to grow the newest done
 * step and otherwise appends a new one. undone() and redone() only move a step between the lists,
 * so the total in bytes_ stays the same, and they need a non-empty list to take it from.
 */
#include "platform/controls/undo_history.h"

#include <string_view>

namespace pm::detail {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

LONG sizeOf(std::string_view s) { return static_cast<LONG>(s.size()); }

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Typing joins the typed step it continues: one more character after it
// (until a word starts after white space), Backspace over it or just
// before it, Delete after it. A character may be several bytes.
bool joinTyping(TextChange& step, const TextChange& c) {
  LONG end = step.pos + sizeOf(step.inserted);
  if (c.removed.empty() && !c.inserted.empty()) {
    if (c.pos != end) return false;
    bool newWord = !step.inserted.empty() && isSpace(step.inserted.back()) && !isSpace(c.inserted.front());
    if (newWord) return false;
    step.inserted += c.inserted;
    return true;
  }
  if (!c.inserted.empty() || c.removed.empty()) return false;
  LONG n = sizeOf(c.removed);
  // Backspace over text typed in this step just shortens it, so an undo has nothing to put back
  // for those bytes.
  if (c.pos == end - n && endsWith(step.inserted, c.removed)) {
    step.inserted.resize(step.inserted.size() - c.removed.size());
    return true;
  }
  if (c.pos == end) {
    step.removed += c.removed;
    return true;
  }
  // Earlier bytes go in front, so `removed` stays in text order: with "c" removed at 5, Backspace
  // over "b" at 4 gives "bc" at 4.
  if (step.inserted.empty() && c.pos == step.pos - n) {
    step.removed = c.removed + step.removed;
    step.pos = c.pos;
    return true;
  }
  return false;
}

// The pieces of one import are insertions that touch the text the import
// put in so far.
bool joinImport(TextChange& step, const TextChange& c) {
  if (!step.removed.empty() || !c.removed.empty()) return false;
  LONG offset = c.pos - step.pos;
  if (offset < 0 || offset > sizeOf(step.inserted)) return false;
  step.inserted.insert(static_cast<size_t>(offset), c.inserted);
  return true;
}

}  // namespace

bool UndoHistory::join(const TextChange& change, Joining joining) {
  if (joining == Joining::Alone || open_ != joining || done_.empty()) return false;
  TextChange& step = done_.back();
  if (step.kind != change.kind) return false;
  size_t before = sizeOf(step);
  bool joined = joining == Joining::Typing ? joinTyping(step, change) : joinImport(step, change);
  if (!joined) return false;
  bytes_ = bytes_ - before + sizeOf(step);
  // Only the selection after the step moves on; the one before stays that of its first change, so
  // an undo can return there.
  step.anchorAfter = change.anchorAfter;
  step.cursorAfter = change.cursorAfter;
  return true;
}

void UndoHistory::record(TextChange change, Joining joining) {
  for (const TextChange& c : undone_) bytes_ -= sizeOf(c);
  undone_.clear();
  if (!join(change, joining)) {
    bytes_ += sizeOf(change);
    done_.push_back(std::move(change));
  }
  open_ = joining;
  trim();
}

void UndoHistory::trim() {
  // The newest step stays even when it alone exceeds kMaxBytes, so the latest change can still be
  // undone.
  while (done_.size() > 1 && (done_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= sizeOf(done_.front());
    done_.pop_front();
  }
}

void UndoHistory::clear() {
  done_.clear();
  undone_.clear();
  bytes_ = 0;
  open_ = Joining::Alone;
}

void UndoHistory::undone() {
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  open_ = Joining::Alone;
}

void UndoHistory::redone() {
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  open_ = Joining::Alone;
}

}  // namespace pm::detail
