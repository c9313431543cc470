/*
 * Examines, salvages and builds modules as bytes in memory. Layout gives bounded access to an
 * image; findProblems, readRecords and salvageModule each put it over a rolled-back copy and
 * settle the record length before they touch a slot, because slot positions depend on that length.
 * moduleBytes goes the other way and lays out an index and slots from a list of records. The text
 * views Layout hands out point into the image's bytes, so the image must outlive both the Layout
 * and the views.
 */
#include "qnb/damage.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

#include "qnb/cli.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

// Reads a module's structures out of its bytes; what the file does not hold
// reads as zero.
class Layout {
 public:
  // Keeps a reference to the image's bytes, not a copy, so an image made on the spot must be held
  // in a variable first, as the callers do with `now`.
  explicit Layout(const ModuleImage& image) : b_(image.bytes), fileSize_(image.fileSize) {}

  // The bytes read, and the file's whole length (more when it is longer
  // than any module).
  int64_t size() const { return static_cast<int64_t>(b_.size()); }
  // Length checks use this value, while reads are bounded by size(), so bytes that were not read
  // still count as part of the file.
  int64_t fileSize() const { return fileSize_; }

  DAT entry(int i) const {
    // Cleared first because copyOut may fill only part of it or none. An entry past the end thus
    // has an empty name, and loops up to MAXRECS need no bounds check of their own.
    DAT e{};
    copyOut(&e, static_cast<int64_t>(i) * sizeof(DAT), sizeof e);
    return e;
  }

  // The bytes of slot k the file holds: 0 to len + 42.
  int64_t slotThere(unsigned len, int k) const {
    // The difference is negative when the file ends before the slot starts, and the clamp makes
    // that 0. With len 1000 a whole slot is 1042 bytes: a file ending 500 bytes into it gives 500,
    // one ending 30 bytes before it gives 0.
    int64_t there = size() - slotOffset(len, k);
    return std::clamp<int64_t>(there, 0, int64_t{len} + SLOTHEADER);
  }

  Samp header(unsigned len, int k) const {
    Samp h{};
    copyOut(&h, slotOffset(len, k), sizeof h);
    return h;
  }

  // The text bytes of slot k the file holds.
  std::string_view text(unsigned len, int k) const {
    // Only what lies behind the header counts as text: 500 bytes of a slot leave 458. The view has
    // no terminator of its own and may be shorter than len.
    int64_t there = slotThere(len, k) - SLOTHEADER;
    if (there <= 0) return {};
    return std::string_view(b_.data() + slotOffset(len, k) + SLOTHEADER, static_cast<std::size_t>(there));
  }

 private:
  // Copies as many of the count bytes as exist and leaves the rest of the target alone, so the
  // caller must have zeroed it. The early return also keeps the subtraction below from going
  // negative.
  void copyOut(void* to, int64_t offset, std::size_t count) const {
    if (offset >= size()) return;
    std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(size() - offset));
    std::memcpy(to, b_.data() + offset, n);
  }

  const std::vector<char>& b_;
  int64_t fileSize_;
};

// A name as the readers take it: up to its terminator, at most 39
// characters. A copy, as the structures it comes from are mostly
// temporaries.
std::string nameOf(const DAT& e) { return std::string(fixedView(e.recName, MAXNAMELEN)); }
std::string nameOf(const Samp& h) { return std::string(fixedView(h.noteName, MAXNAMELEN)); }

// strnlen returns size when it meets no NUL, so an equal result means the field is full to its
// last byte. It reads nothing beyond the field.
bool terminated(const char* s, std::size_t size) { return strnlen(s, size) < size; }

// Makes the key by which names are compared for duplicates. Only A to Z change, so "Note" and
// "NOTE" collide, while letters outside ASCII keep their bytes and differ by case.
std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The first empty name ends the index, and names behind such a hole are not counted. The result
// runs from 0 to MAXRECS, and entry n, if there is one, is empty.
int prefixCount(const Layout& m) {
  int n = 0;
  while (n < MAXRECS && m.entry(n).recName[0] != '\0') ++n;
  return n;
}

std::string slotName(int k, std::string_view name) {
  return "slot " + std::to_string(k) + " (" + quoted(name) + ")";
}

// The file's length against the n records of the index.
void lengthProblems(const Layout& m, unsigned len, int n, std::vector<std::string>* out) {
  // slotOffset of n is where the slot after the last record would start, which is the length the
  // file should have.
  int64_t expected = n == 0 ? INDEXSIZE : slotOffset(len, n);
  int64_t size = m.fileSize();
  if (size > expected) {
    out->push_back(std::to_string(size - expected) + " bytes lie after the " +
                   (n == 0 ? std::string("index") : std::string("last slot")));
    return;
  }
  // A file shorter than the index and without records is left to findProblems, which has already
  // reported it as short.
  if (size == expected || (size < INDEXSIZE && n == 0)) return;
  // Finds the first slot that is not whole. The file is shorter than n slots need, so the search
  // stops at some k below n and entry(k) is a named record.
  int k = 0;
  while (k < n && m.slotThere(len, k) == int64_t{len} + SLOTHEADER) ++k;
  std::string line = "the file ends ";
  std::string name(nameOf(m.entry(k)));
  if (m.slotThere(len, k) == 0)
    line += "before " + slotName(k, name);
  else
    line += "inside " + slotName(k, name) + ": " + std::to_string(m.slotThere(len, k)) + " of its " +
            std::to_string(len + SLOTHEADER) + " bytes are there";
  // Slot k has its own wording above, so only those behind it are counted: with n = 5 and k = 2,
  // that is 5 - 2 - 1 = 2.
  if (int missing = n - k - 1; missing > 0)
    line += ", and the " + std::to_string(missing) + (missing == 1 ? " slot" : " slots") + " after it " +
            (missing == 1 ? "is" : "are") + " missing";
  out->push_back(line);
}

void indexProblems(const Layout& m, int n, std::vector<std::string>* out) {
  // Runs over the whole index, not just the first n entries, so a faulty name behind the end is
  // found too.
  for (int i = 0; i < MAXRECS; ++i) {
    DAT e = m.entry(i);
    if (!terminated(e.recName, NAMELEN))
      out->push_back("entry " + std::to_string(i) + ": name without terminator " + quoted(nameOf(e)));
  }
  int later = 0, first = -1;
  // Entry n is the empty one that ended the count, so the search for stray names starts after it.
  for (int i = n + 1; i < MAXRECS; ++i) {
    if (m.entry(i).recName[0] == '\0') continue;
    if (first < 0) first = i;
    ++later;
  }
  if (later > 0)
    out->push_back("the index ends at entry " + std::to_string(n) + ", but " + std::to_string(later) +
                   (later == 1 ? " later entry holds a name" : " later entries hold names") +
                   " (the first: entry " + std::to_string(first) + " " + quoted(nameOf(m.entry(first))) +
                   ")");
  // Only the first holder of a name is kept, so each repeat is reported against it: if entries 0,
  // 3 and 5 share a name, the lines say 0 and 3, then 0 and 5.
  std::vector<std::pair<std::string, int>> seen;
  for (int i = 0; i < n; ++i) {
    std::string key = folded(nameOf(m.entry(i)));
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == key; });
    if (it != seen.end())
      out->push_back("entries " + std::to_string(it->second) + " and " + std::to_string(i) +
                     " have the same name " + quoted(nameOf(m.entry(i))));
    else
      seen.emplace_back(key, i);
  }
}

void slotProblems(const Layout& m, unsigned len, int n, std::vector<std::string>* out) {
  for (int k = 0; k < n; ++k) {
    // Later slots lie further on in the file, so none of them can have a whole header either.
    // lengthProblems has already reported the shortage.
    if (m.slotThere(len, k) < SLOTHEADER) break;
    std::string name = nameOf(m.entry(k));
    Samp h = m.header(len, k);
    // A name without terminator is not compared as well, so a slot gets one line about its header
    // at most. The comparison is byte for byte, case included.
    if (!terminated(h.noteName, NAMELEN))
      out->push_back(slotName(k, name) + ": header name without terminator");
    else if (nameOf(h) != name)
      out->push_back(slotName(k, name) + ": its header names " + quoted(nameOf(h)));
    std::string_view text = m.text(len, k);
    // Only a text that is there in full can be said to lack its terminator. The size test also
    // keeps memchr within the view.
    if (text.size() == len && std::memchr(text.data(), '\0', len) == nullptr)
      out->push_back(slotName(k, name) + ": text without terminator");
  }
}

// A name no record of `taken` has, made from `name` with " (2)", " (3)" ...
std::string freeName(const std::string& name, const std::set<std::string>& taken) {
  for (int i = 2;; ++i) {
    std::string suffix = " (" + std::to_string(i) + ")";
    // The name is shortened to make room for the suffix: with a limit of 39, " (2)" takes 4 bytes
    // and leaves 35 for the name. The number rises until the folded result is free.
    std::string candidate = name.substr(0, MAXNAMELEN - suffix.size()) + suffix;
    if (!taken.count(folded(candidate))) return candidate;
  }
}

}  // namespace

// Counts in the image as given, without rolling back a journal, unlike readRecords.
int recordCount(const ModuleImage& image) { return prefixCount(Layout(image)); }

std::vector<SavedRecord> readRecords(const ModuleImage& image) {
  ModuleImage now = rolledBack(image);
  Layout m(now);
  bool stored = true;
  unsigned len = recordLength(now, &stored);
  std::vector<SavedRecord> out;
  int n = prefixCount(m);
  for (int k = 0; k < n; ++k) {
    // The last byte of a slot belongs to the terminator, so with len 1000 at most 999 bytes are
    // text. Without a NUL, find returns npos and the text is kept up to that limit.
    std::string_view text = m.text(len, k).substr(0, len - 1);
    out.push_back({nameOf(m.entry(k)), std::string(text.substr(0, text.find('\0')))});
  }
  return out;
}

// Does not roll back anything itself, so callers that want the settled state pass an image already
// rolled back. An indexLength of 0 means the stored length is not usable and starts the search.
unsigned recordLength(const ModuleImage& image, bool* stored) {
  Layout m(image);
  if (unsigned len = indexLength(m.entry(0))) {
    *stored = true;
    return len;
  }
  *stored = false;
  // The length whose slot headers agree with most index names; a tie goes
  // to the one the file's length fits, then to the longest.
  int n = prefixCount(m);
  // Stands when no candidate scores at all, for example when no slot header agrees with its entry.
  unsigned best = MAXTEXT;
  int bestScore = 0;
  for (unsigned len = MAXTEXT; len >= 1000; len -= 1000) {
    int score = 0;
    // Goes past holes in the index, so that one lost name does not take away the evidence of the
    // records behind it.
    for (int k = 0; k < MAXRECS; ++k) {
      DAT e = m.entry(k);
      if (e.recName[0] == '\0' || m.slotThere(len, k) < SLOTHEADER) continue;
      // A matching name counts 2 and a fitting file length 1, so the length can only settle ties:
      // three matches without the fit give 6, two with it give 5. As lengths are tried downwards
      // and only a higher score wins, an equal score keeps the longer one.
      if (nameOf(m.header(len, k)) == nameOf(e)) score += 2;
    }
    if (n > 0 && m.fileSize() == slotOffset(len, n)) score += 1;
    if (score > bestScore) {
      best = len;
      bestScore = score;
    }
  }
  return best;
}

std::vector<std::string> findProblems(const ModuleImage& image) {
  std::vector<std::string> out;
  if (image.journal == JournalState::Sound)
    out.push_back(
        "a journal of an interrupted change lies beside it: the next open rolls the "
        "change back (examined as rolled back)");
  else if (image.journal == JournalState::Torn)
    out.push_back("a torn journal lies beside it: the next open removes it");
  else if (image.journal == JournalState::Unmatched)
    out.push_back(
        "a journal of another copy of it lies beside it: the next open sets it aside and "
        "applies nothing");
  ModuleImage now = rolledBack(image);
  Layout m(now);
  // Only a journal line, if there was one, is returned for an empty file.
  if (m.fileSize() == 0) return out;  // a new module, whose index is not written yet
  if (m.fileSize() < INDEXSIZE)
    out.push_back("short file: " + std::to_string(m.fileSize()) + " bytes, where the index alone takes " +
                  std::to_string(INDEXSIZE));
  bool stored = true;
  unsigned len = recordLength(now, &stored);
  if (!stored)
    out.push_back("record length " + std::to_string(m.entry(0).alIndex) + " is above 30000 (the slots fit " +
                  std::to_string(len) + ")");
  int n = prefixCount(m);
  indexProblems(m, n, &out);
  lengthProblems(m, len, n, &out);
  slotProblems(m, len, n, &out);
  return out;
}

// Works in two passes: the first reads each record and decides between its two names, the one in
// the index and the one in the slot header; the second makes the names unique. Each decision that
// changes or drops something leaves a note.
Salvage salvageModule(const ModuleImage& image) {
  Salvage s;
  if (image.journal == JournalState::Sound)
    s.notes.push_back("rolled back the interrupted change its journal holds");
  else if (image.journal == JournalState::Torn)
    s.notes.push_back("left out the torn journal beside it");
  else if (image.journal == JournalState::Unmatched)
    s.notes.push_back("left out the journal beside it, which belongs to another copy of it");
  ModuleImage now = rolledBack(image);
  Layout m(now);
  bool stored = true;
  s.len = recordLength(now, &stored);
  if (!stored)
    s.notes.push_back("its index gives record length " + std::to_string(m.entry(0).alIndex) + "; took " +
                      std::to_string(s.len) + ", which its slots fit");

  // Holes before the last named entry are still searched, but slots behind it are not, whatever
  // their headers say.
  int last = -1;
  for (int k = 0; k < MAXRECS; ++k)
    if (m.entry(k).recName[0] != '\0') last = k;
  // The records as read; their names are made unique once all are known,
  // so that an intact record keeps its name and a salvaged one gives way.
  struct Found {
    std::string name;
    std::string text;
    bool intact;  // named by its own sound index entry
  };
  std::vector<Found> found;
  for (int k = 0; k <= last; ++k) {
    DAT e = m.entry(k);
    std::string name = nameOf(e);
    int64_t there = m.slotThere(s.len, k);
    Samp h = m.header(s.len, k);
    std::string fromSlot = nameOf(h);
    // The header's name is used only if the whole header is in the file and its name is filled,
    // terminated and free of control characters. Otherwise a hole is skipped and the index name
    // stands.
    bool slotNamed = there >= SLOTHEADER && !fromSlot.empty() && terminated(h.noteName, NAMELEN) &&
                     !hasControlCharacter(fromSlot);
    bool intact = !name.empty() && terminated(e.recName, NAMELEN);
    if (name.empty()) {
      // A hole in the index: the slot behind it may still hold its record.
      if (!slotNamed) continue;
      name = fromSlot;
      s.notes.push_back("entry " + std::to_string(k) + " had no name; saved slot " + std::to_string(k) +
                        " under the name in its header, " + quoted(name));
    } else if (there >= SLOTHEADER && fromSlot != name) {
      // The header wins only over an index name that has lost its terminator. In other
      // disagreements the index name is kept, since that is the one readRecords uses.
      if (!terminated(e.recName, NAMELEN) && slotNamed) {
        s.notes.push_back("entry " + std::to_string(k) +
                          "'s name had no terminator; saved the record under "
                          "the name in its slot header, " +
                          quoted(fromSlot));
        name = fromSlot;
      } else {
        s.notes.push_back(slotName(k, name) + ": its header named it " + quoted(fromSlot) +
                          "; kept the name of the index");
      }
    }
    // Counted after nameless slots were skipped, so named is the number of records saved plus
    // lost.
    ++s.named;
    // A whole header without a single text byte counts as lost too: at 42 bytes the record is
    // dropped, at 43 it is saved in part.
    if (there <= SLOTHEADER) {
      ++s.lost;
      s.notes.push_back("could not save " + quoted(name) + ": the file ends before its text");
      continue;
    }
    // There are three cases: a NUL ends the text, the file ends first and what is there is kept,
    // or the slot is full without a NUL and gives up its last byte to make room for one.
    std::string_view text = m.text(s.len, k);
    if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
      text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    } else if (text.size() < s.len) {
      s.notes.push_back("saved " + quoted(name) + " in part: the file ends inside its text (" +
                        std::to_string(text.size()) + " bytes kept)");
    } else {
      text = text.substr(0, s.len - 1);
      s.notes.push_back(quoted(name) + ": its text had no terminator; kept its first " +
                        std::to_string(s.len - 1) + " bytes");
    }
    found.push_back({name, std::string(text), intact});
  }
  // The intact records' names first, in index order; a second intact
  // record of a name, and every salvaged one whose name is taken, get a
  // name of their own.
  std::set<std::string> taken;
  // If slot 1 was salvaged as "NOTE" and slot 4 is an intact "Note", the intact one claims the
  // name first and the other becomes "NOTE (2)". taken holds folded names, so they have to be
  // folded before each lookup and insert.
  for (bool intactPass : {true, false}) {
    for (std::size_t i = 0; i < found.size(); ++i) {
      Found& f = found[i];
      if (f.intact != intactPass) continue;
      if (taken.count(folded(f.name))) {
        std::string other = freeName(f.name, taken);
        s.notes.push_back("a second record named " + quoted(f.name) + " was saved as " + quoted(other));
        f.name = other;
      }
      taken.insert(folded(f.name));
    }
  }
  // Records stay in index order, but those lost and the holes leave no gap, so a record may get a
  // lower number in the new module.
  for (Found& f : found) s.records.push_back({std::move(f.name), std::move(f.text)});
  // If nothing was saved, everything behind the index counts as left out.
  int64_t used = s.records.empty() ? INDEXSIZE : slotOffset(s.len, last + 1);
  if (m.fileSize() > used)
    s.notes.push_back("left out " + std::to_string(m.fileSize() - used) + " bytes after the last slot");
  return s;
}

// The caller must pass no more than MAXRECS records, since the index has no room for others. Names
// and texts are expected to fit already; a text that is too long is cut here without a note.
std::vector<char> moduleBytes(const Salvage& salvage) {
  int count = static_cast<int>(salvage.records.size());
  // Filling with zeros does part of the work: unused index entries read as empty names, and the
  // bytes after each text serve as its terminator.
  std::vector<char> out(static_cast<std::size_t>(slotOffset(salvage.len, count)), '\0');
  for (int i = 0; i < count; ++i) {
    const SavedRecord& r = salvage.records[static_cast<std::size_t>(i)];
    DAT e{};
    e.posIndex = static_cast<int16_t>(i);
    copyString(e.recName, r.name);
    std::memcpy(out.data() + i * sizeof(DAT), &e, sizeof e);
    Samp h{};
    h.indx = static_cast<int16_t>(i);
    copyString(h.noteName, r.name);
    char* slot = out.data() + slotOffset(salvage.len, i);
    std::memcpy(slot, &h, sizeof h);
    // At most len - 1 bytes are copied, so the last byte of the slot stays NUL.
    std::memcpy(slot + SLOTHEADER, r.text.data(), std::min<std::size_t>(r.text.size(), salvage.len - 1));
  }
  // The record length is kept in entry 0. It is set after the loop because the loop writes that
  // entry whole and would clear it, and it is set even for a module without records.
  DAT e0;
  std::memcpy(&e0, out.data(), sizeof e0);
  e0.alIndex = static_cast<int16_t>(salvage.len);
  std::memcpy(out.data(), &e0, sizeof e0);
  return out;
}

}  // namespace qnbcli
