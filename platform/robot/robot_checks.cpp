// The scripted user's checks: what the program shows, the logs of beeps,
// message boxes and printing, files, the Window List, the pointer and the
// exit status. A failure says what was expected and what was found.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/display/headless/headless_driver.h"
#include "platform/pm_controls.h"
#include "platform/pm_drg.h"
#include "platform/pm_prf.h"
#include "platform/pm_win.h"
#include "platform/robot/robot.h"
#include "platform/robot/robot_internal.h"

namespace pm::robot {

using namespace internal;

namespace {

Outcome expected(const std::string& what, const std::string& found) {
  return Outcome::fail("expected " + what + ", " + found);
}

std::string quoteList(const std::vector<std::string>& items) {
  if (items.empty()) return "(none)";
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : " ") + quote(i);
  return s;
}

std::string beepList(const std::vector<Beep>& beeps) {
  if (beeps.empty()) return "(none)";
  std::string s;
  for (const Beep& b : beeps)
    s += (s.empty() ? "" : " ") + std::to_string(b.frequency) + "/" + std::to_string(b.duration);
  return s;
}

std::string boxList(const std::vector<BoxSeen>& boxes) {
  if (boxes.empty()) return "(none)";
  std::string s;
  for (const BoxSeen& b : boxes) s += (s.empty() ? "" : ", ") + quote(b.title) + " " + quote(b.text);
  return s;
}

const char* stateName(ULONG state) {
  switch (state) {
    case 0:
      return "unchecked";
    case 1:
      return "checked";
    case 2:
      return "indeterminate";
    default:
      return "in an unknown state";
  }
}

std::string textOf(const WindowView& v) {
  bool editor = v.kind == WindowKind::EntryField || v.kind == WindowKind::Mle ||
                v.kind == WindowKind::ComboBox || v.kind == WindowKind::SpinButton;
  return editor ? v.editText : v.text;
}

const MenuItemView* findItem(const std::vector<MenuItemView>& items, USHORT id) {
  for (const MenuItemView& i : items) {
    if (i.id == id && !i.separator) return &i;
    if (const MenuItemView* found = findItem(i.submenu, id)) return found;
  }
  return nullptr;
}

// `want` appears in `have` in order, others may come between.
template <typename T>
bool inOrder(const std::vector<T>& have, const std::vector<T>& want) {
  auto at = have.begin();
  for (const T& w : want) {
    at = std::find(at, have.end(), w);
    if (at == have.end()) return false;
    ++at;
  }
  return true;
}

template <typename T>
bool noneOf(const std::vector<T>& have, const std::vector<T>& unwanted) {
  for (const T& u : unwanted)
    if (std::find(have.begin(), have.end(), u) != have.end()) return false;
  return true;
}

template <typename T>
bool matches(const std::vector<T>& have, const std::vector<T>& want, Match match) {
  switch (match) {
    case Match::Exact:
      return have == want;
    case Match::Contains:
      return inOrder(have, want);
    case Match::Lacks:
      return noneOf(have, want);
  }
  return false;
}

const char* matchWords(Match match) {
  switch (match) {
    case Match::Exact:
      return "";
    case Match::Contains:
      return "among them ";
    case Match::Lacks:
      return "none of ";
  }
  return "";
}

bool readFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string presParamName(ULONG id) {
  switch (id) {
    case PP_FOREGROUNDCOLOR:
      return "foreground colour";
    case PP_BACKGROUNDCOLOR:
      return "background colour";
    case PP_HILITEFOREGROUNDCOLOR:
      return "hilite foreground colour";
    case PP_HILITEBACKGROUNDCOLOR:
      return "hilite background colour";
    case PP_DISABLEDFOREGROUNDCOLOR:
      return "disabled foreground colour";
    case PP_BORDERCOLOR:
      return "border colour";
    default:
      return "colour " + std::to_string(id);
  }
}

std::string rgbText(ULONG rgb) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%06X", rgb);
  return buffer;
}

const std::vector<BYTE>* presParam(const WindowView& v, ULONG id) {
  for (const PresParamView& p : v.presParams)
    if (p.id == id) return &p.value;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------- windows

Outcome Robot::expectTitle(const Target& target, const std::string& title) {
  std::string what = "title of " + target.describe() + " to be " + quote(title);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.text == title) return Outcome::pass();
  return expected(what, "found " + quote(v.text));
}

Outcome Robot::expectText(const Target& target, const std::string& text) {
  std::string what = "text of " + target.describe() + " to be " + quote(text);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (textOf(v) == text) return Outcome::pass();
  return expected(what, "found " + quote(textOf(v)));
}

Outcome Robot::expectEnablement(const Target& target, Enablement state) {
  bool enabled = state == Enablement::Enabled;
  std::string what = target.describe() + (enabled ? " to be enabled" : " to be disabled");
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.enabled == enabled) return Outcome::pass();
  return expected(what, enabled ? "but it is disabled" : "but it is enabled");
}

Outcome Robot::expectVisibility(const Target& target, Visibility state) {
  bool visible = state == Visibility::Showing;
  std::string what = target.describe() + (visible ? " to show" : " to be hidden");
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return expected(what, "but " + ready.message());
  if (showing(hwnd) == visible) return Outcome::pass();
  return expected(what, visible ? "but it does not show" : "but it shows");
}

Outcome Robot::expectCheckState(const Target& target, ULONG state) {
  std::string what = target.describe() + " to be " + stateName(state);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.kind != WindowKind::Button) return expected(what, "but it is not a button");
  if (v.checkState == state) return Outcome::pass();
  return expected(what, std::string("but it is ") + stateName(v.checkState));
}

Outcome Robot::expectMenuItem(const Target& target, USHORT id, MenuState state) {
  static const char* const kWords[] = {"checked", "unchecked", "enabled", "disabled"};
  std::string item = target.kind == Target::Kind::Popup && !target.control
                         ? "item " + std::to_string(id) + " of the popup menu"
                         : "item " + std::to_string(id) + " of the menu of " + target.describe();
  std::string what = item + " to be " + kWords[static_cast<int>(state)];
  HWND menu = 0;
  MenuItemView found;
  bool disabled = false;
  if (Outcome ready = beforeMenu(target, id, &menu, &found, &disabled); !ready)
    return expected(what, "but " + ready.message());
  bool checked = (found.attribute & MIA_CHECKED) != 0;
  bool itemDisabled = (found.attribute & MIA_DISABLED) != 0;
  bool ok = false;
  const char* instead = "";
  switch (state) {
    case MenuState::Checked:
      ok = checked;
      instead = "unchecked";
      break;
    case MenuState::Unchecked:
      ok = !checked;
      instead = "checked";
      break;
    case MenuState::Enabled:
      ok = !itemDisabled;
      instead = "disabled";
      break;
    case MenuState::Disabled:
      ok = itemDisabled;
      instead = "enabled";
      break;
  }
  if (ok) return Outcome::pass();
  return expected(what, std::string("but it is ") + instead);
}

Outcome Robot::expectItems(const Target& target, const std::vector<std::string>& items) {
  std::string what = "items of " + target.describe() + " to be " + quoteList(items);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.items == items) return Outcome::pass();
  return expected(what, "found " + quoteList(v.items));
}

Outcome Robot::expectItemCount(const Target& target, size_t count) {
  std::string what = target.describe() + " to hold " + std::to_string(count) + " items";
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.items.size() == count) return Outcome::pass();
  return expected(what, "found " + std::to_string(v.items.size()));
}

Outcome Robot::expectSelected(const Target& target, const std::vector<ItemRef>& items) {
  std::string wanted;
  for (const ItemRef& i : items)
    wanted += (wanted.empty() ? "" : " ") + (i.byText ? quote(i.text) : std::to_string(i.index));
  std::string what = "selection of " + target.describe() + " to be " + (wanted.empty() ? "none" : wanted);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  auto textAt = [&v](int p) {
    return p >= 0 && static_cast<size_t>(p) < v.items.size() ? v.items[static_cast<size_t>(p)] : "";
  };
  bool ok = v.selected.size() == items.size();
  for (size_t i = 0; ok && i < items.size(); ++i)
    ok = items[i].byText ? textAt(v.selected[i]) == items[i].text : v.selected[i] == items[i].index;
  if (ok) return Outcome::pass();
  std::string found;
  for (int p : v.selected) found += (found.empty() ? "" : " ") + std::to_string(p) + " " + quote(textAt(p));
  return expected(what, "found " + (found.empty() ? std::string("none") : found));
}

Outcome Robot::expectSelection(const Target& target, LONG anchor, LONG cursor) {
  std::string what = "text selection of " + target.describe() + " to run from " + std::to_string(anchor) +
                     " to " + std::to_string(cursor);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.anchor == anchor && v.cursor == cursor) return Outcome::pass();
  return expected(what, "found " + std::to_string(v.anchor) + " to " + std::to_string(v.cursor));
}

Outcome Robot::expectValue(const Target& target, LONG value) {
  std::string what = "value of " + target.describe() + " to be " + std::to_string(value);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.kind != WindowKind::SpinButton) return expected(what, "but it is not a spin button");
  if (v.value == value) return Outcome::pass();
  return expected(what, "found " + std::to_string(v.value));
}

Outcome Robot::expectFocus(const Target& target) {
  std::string what = "the focus on " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return expected(what, "but " + ready.message());
  HWND focus = queryFocusWindow();
  if (focus == hwnd) return Outcome::pass();
  return expected(what, "found it on " + (focus ? describeWindow(focus) : std::string("no window")));
}

Outcome Robot::expectColor(const Target& target, ULONG id, ULONG rgb) {
  std::string what = presParamName(id) + " of " + target.describe() + " to be " + rgbText(rgb);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  const std::vector<BYTE>* value = presParam(v, id);
  if (!value || value->size() < sizeof(ULONG)) return expected(what, "but it has none of its own");
  ULONG have = 0;
  std::memcpy(&have, value->data(), sizeof have);
  if (have == rgb) return Outcome::pass();
  return expected(what, "found " + rgbText(have));
}

Outcome Robot::expectFont(const Target& target, const std::string& font) {
  std::string what = "font of " + target.describe() + " to be " + quote(font);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  const std::vector<BYTE>* value = presParam(v, PP_FONTNAMESIZE);
  if (!value) return expected(what, "but it has none of its own");
  std::string have(value->begin(), std::find(value->begin(), value->end(), BYTE{0}));
  if (have == font) return Outcome::pass();
  return expected(what, "found " + quote(have));
}

// -------------------------------------------------------- message boxes

Outcome Robot::expectMessageBox(const std::string& title, const std::string& text) {
  std::string what = "message box " + quote(title) + " saying " + quote(text);
  if (programEnded()) return expected(what, "but " + endedFailure().message());
  if (Outcome idle = waitIdle(); !idle) return expected(what, "but " + idle.message());
  std::vector<MessageBoxRecord> log = messageBoxLog();
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    if (it->answer != 0 || !WinIsWindow(0, it->hwnd)) continue;
    if (it->title == title && it->text == text) return Outcome::pass();
    return expected(what, "found message box " + quote(it->title) + " saying " + quote(it->text));
  }
  return expected(what, "but no message box is open");
}

Outcome Robot::expectNoMessageBox() {
  if (Outcome ready = settle(); !ready) return expected("no message box", "but " + ready.message());
  if (programEnded()) return Outcome::pass();
  std::vector<MessageBoxRecord> log = messageBoxLog();
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->answer == 0 && WinIsWindow(0, it->hwnd))
      return expected("no message box",
                      "found message box " + quote(it->title) + " saying " + quote(it->text));
  return Outcome::pass();
}

Outcome Robot::expectMessageBoxLog(const std::vector<BoxSeen>& boxes, Match match) {
  std::string what = std::string("message boxes shown to be ") + matchWords(match) + boxList(boxes);
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  std::vector<MessageBoxRecord> log = messageBoxLog();
  std::vector<BoxSeen> seen;
  for (size_t i = std::min(boxMark_, log.size()); i < log.size(); ++i)
    seen.push_back({log[i].title, log[i].text});
  if (matches(seen, boxes, match)) return Outcome::pass();
  return expected(what, "found " + boxList(seen));
}

// ---------------------------------------------------- beeps and printer

Outcome Robot::expectBeeps(const std::vector<Beep>& beeps, Match match) {
  std::string what = std::string("beeps ") + matchWords(match) + beepList(beeps);
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  std::vector<Beep> log = beepLog();
  std::vector<Beep> seen(log.begin() + static_cast<long>(std::min(beepMark_, log.size())), log.end());
  // Beep has no == of its own; compare through pairs.
  std::vector<std::pair<ULONG, ULONG>> have, want;
  for (const Beep& b : seen) have.emplace_back(b.frequency, b.duration);
  for (const Beep& b : beeps) want.emplace_back(b.frequency, b.duration);
  if (matches(have, want, match)) return Outcome::pass();
  return expected(what, "found " + beepList(seen));
}

Outcome Robot::expectPrinter(const std::string& bytes, Match match) {
  std::string what = match == Match::Contains ? "printer output to contain " + quote(bytes)
                                              : "printer output " + quote(bytes);
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  std::string log = printerLog();
  std::string seen = log.substr(std::min(printerMark_, log.size()));
  bool ok = match == Match::Contains ? seen.find(bytes) != std::string::npos
            : match == Match::Lacks  ? seen.find(bytes) == std::string::npos
                                     : seen == bytes;
  if (ok) return Outcome::pass();
  return expected(what, "found " + quote(seen));
}

// ---------------------------------------------------------------- files

Outcome Robot::expectFile(const std::string& name, FileCheck check, const std::string& bytes, uint64_t size) {
  std::string path = fullPath(name);
  std::string file = "file " + quote(name);
  std::string what;
  switch (check) {
    case FileCheck::Size:
      what = file + " to hold " + std::to_string(size) + " bytes";
      break;
    case FileCheck::Bytes:
      what = file + " to hold " + quote(bytes);
      break;
    case FileCheck::Contains:
      what = file + " to contain " + quote(bytes);
      break;
    case FileCheck::Exists:
      what = file + " to exist";
      break;
    case FileCheck::Missing:
      what = file + " to be missing";
      break;
    case FileCheck::BytesAt:
      return expectFileAt(name, size, bytes);
  }
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (check == FileCheck::Missing) return exists ? expected(what, "but it exists") : Outcome::pass();
  if (!exists) return expected(what, "but there is no such file");
  if (S_ISDIR(st.st_mode) && check != FileCheck::Exists) return expected(what, "but it is a directory");
  switch (check) {
    case FileCheck::Exists:
      return Outcome::pass();
    case FileCheck::Size:
      if (static_cast<uint64_t>(st.st_size) == size) return Outcome::pass();
      return expected(what, "found " + std::to_string(st.st_size));
    default:
      break;
  }
  std::string content;
  if (!readFile(path, &content)) return expected(what, "but it cannot be read");
  bool ok = check == FileCheck::Bytes ? content == bytes : content.find(bytes) != std::string::npos;
  if (ok) return Outcome::pass();
  if (check == FileCheck::Bytes && (content.size() > 120 || bytes.size() > 120)) {
    // Long files: where they part, with a little of each side.
    size_t at = 0;
    while (at < content.size() && at < bytes.size() && content[at] == bytes[at]) ++at;
    size_t from = at > 16 ? at - 16 : 0;
    return expected("file " + quote(name) + " to hold the " + std::to_string(bytes.size()) + " bytes given",
                    "it holds " + std::to_string(content.size()) + " bytes and differs at byte " +
                        std::to_string(at) + ": expected " + quote(bytes.substr(from, 48)) + ", found " +
                        quote(content.substr(from, 48)));
  }
  return expected(what, "found " + quote(content));
}

// --------------------------------------------- Window List, pointer, exit

Outcome Robot::expectWindowList(const std::vector<std::string>& titles, Match match) {
  std::string what = std::string("Window List entries ") + matchWords(match) + quoteList(titles);
  if (programEnded()) return expected(what, "but " + endedFailure().message());
  if (Outcome idle = waitIdle(); !idle) return expected(what, "but " + idle.message());
  std::vector<std::string> seen;
  for (const SwitchEntryView& e : querySwitchList())
    if (e.visible) seen.push_back(e.title);
  bool ok = match == Match::Exact   ? seen == titles
            : match == Match::Lacks ? noneOf(seen, titles)
                                    : std::all_of(titles.begin(), titles.end(), [&](const auto& t) {
                                        return std::find(seen.begin(), seen.end(), t) != seen.end();
                                      });
  if (ok) return Outcome::pass();
  return expected(what, "found " + quoteList(seen));
}

Outcome Robot::expectPointer(const std::string& shape) {
  std::string what = "the pointer to be " + quote(shape);
  if (programEnded()) return expected(what, "but " + endedFailure().message());
  if (Outcome idle = waitIdle(); !idle) return expected(what, "but " + idle.message());
  std::string have = pointerShape(queryPointer());
  if (have == shape) return Outcome::pass();
  return expected(what, "found " + quote(have));
}

Outcome Robot::expectDragOver(DropAnswer answer) {
  bool accepted = answer == DropAnswer::Accepted;
  std::string what = std::string("the last answer to a drag to ") + (accepted ? "accept" : "refuse") + " it";
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  DragOverAnswer last = lastDragOverAnswer();
  if (!last.target) return expected(what, "but no window was asked yet");
  bool took = last.indicator == DOR_DROP;
  if (took == accepted) return Outcome::pass();
  return expected(what, "but " + describeWindow(last.target) + (took ? " accepted it" : " refused it"));
}

Outcome Robot::expectDragOut(const std::vector<std::string>& names) {
  std::string what = "files offered to other programs to be " + quoteList(names);
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  std::vector<std::vector<ExternalFile>> offers = headlessDriver().dragOuts();
  std::vector<std::string> seen;
  if (offers.size() > dragOutMark_)
    for (const ExternalFile& f : offers.back())
      seen.push_back(std::filesystem::path(f.path).filename().string());
  if (seen == names) return Outcome::pass();
  return expected(what, "found " + quoteList(seen));
}

Outcome Robot::expectPalette(std::optional<PaletteKind> kind) {
  auto name = [](std::optional<PaletteKind> k) -> std::string {
    if (!k) return "none";
    return *k == PaletteKind::Color ? "the colour palette" : "the font palette";
  };
  std::string what = "palette asked for to be " + name(kind);
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  std::vector<PaletteKind> asked = headlessDriver().paletteRequests();
  std::optional<PaletteKind> last;
  if (asked.size() > paletteMark_) last = asked.back();
  if (last == kind) return Outcome::pass();
  return expected(what, "found " + name(last));
}

Outcome Robot::expectExit(int status) {
  std::string what = "exit status " + std::to_string(status & 0xFF);
  if (Outcome ended = waitExit(); !ended) return expected(what, "but " + ended.message());
  int have = 0;
  programEnded(&have);
  if ((have & 0xFF) == (status & 0xFF)) return Outcome::pass();
  return expected(what, "found " + std::to_string(have & 0xFF));
}

Outcome Robot::mark() {
  if (Outcome ready = settle(); !ready) return Outcome::fail("cannot mark the logs: " + ready.message());
  beepMark_ = beepLog().size();
  boxMark_ = messageBoxLog().size();
  printerMark_ = printerLog().size();
  dragOutMark_ = headlessDriver().dragOuts().size();
  paletteMark_ = headlessDriver().paletteRequests().size();
  return Outcome::pass();
}

}  // namespace pm::robot

namespace pm::robot {

// ------------------------------------------- files, profiles, positions

Outcome Robot::expectFileAt(const std::string& name, uint64_t offset, const std::string& bytes) {
  std::string what = "file " + quote(name) + " to hold " + quote(bytes) + " at " + std::to_string(offset);
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  std::string content;
  if (!readFile(fullPath(name), &content)) return expected(what, "but it cannot be read");
  if (content.size() < offset + bytes.size())
    return expected(what, "but it holds only " + std::to_string(content.size()) + " bytes");
  std::string found = content.substr(offset, bytes.size());
  if (found == bytes) return Outcome::pass();
  return expected(what, "found " + quote(found));
}

Outcome Robot::expectProfile(const std::string& file, const std::string& app, const std::string& key,
                             FileCheck check, const std::string& text, uint64_t size) {
  std::string where = file.empty() ? std::string("the user profile") : "profile " + quote(file);
  std::string what = quote(app) + " " + quote(key) + " of " + where;
  switch (check) {
    case FileCheck::Size:
      what += " to hold " + std::to_string(size) + " bytes";
      break;
    case FileCheck::Missing:
      what += " to be missing";
      break;
    default:
      what += " to be " + quote(text);
      break;
  }
  if (Outcome ready = settle(); !ready) return expected(what, "but " + ready.message());
  HINI hini = HINI_USERPROFILE;
  if (!file.empty()) {
    std::string path = fullPath(file);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return expected(what, "but there is no such file");
    hini = PrfOpenProfile(0, path.c_str());
    if (!hini) return expected(what, "but it cannot be read");
  }
  ULONG stored = 0;
  bool present = PrfQueryProfileSize(hini, app.c_str(), key.c_str(), &stored) != FALSE;
  std::string value;
  if (present && check == FileCheck::Bytes) {
    std::vector<char> buffer(stored + 1, 0);
    PrfQueryProfileString(hini, app.c_str(), key.c_str(), "", buffer.data(), stored + 1);
    value = buffer.data();
  }
  if (!file.empty()) PrfCloseProfile(hini);
  if (check == FileCheck::Missing)
    return present ? expected(what, "but it holds " + std::to_string(stored) + " bytes") : Outcome::pass();
  if (!present) return expected(what, "but there is no such key");
  if (check == FileCheck::Size)
    return stored == size ? Outcome::pass() : expected(what, "found " + std::to_string(stored) + " bytes");
  return value == text ? Outcome::pass() : expected(what, "found " + quote(value));
}

Outcome Robot::expectPosition(const Target& target, LONG x, LONG y, LONG cx, LONG cy) {
  auto rect = [](LONG a, LONG b, LONG c, LONG d) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
  };
  std::string what = "position of " + target.describe() + " to be " + rect(x, y, cx, cy);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return expected(what, "but " + ready.message());
  if (v.x == x && v.y == y && v.cx == cx && v.cy == cy) return Outcome::pass();
  return expected(what, "found " + rect(v.x, v.y, v.cx, v.cy) +
                            (v.minimized   ? " (minimized)"
                             : v.maximized ? " (maximized)"
                                           : ""));
}

}  // namespace pm::robot

namespace pm::robot {

namespace {

void showControl(const WindowView& v, std::string* out) {
  std::string state = v.enabled ? "" : " [disabled]";
  std::string id = " " + std::to_string(v.id);
  switch (v.kind) {
    case WindowKind::Button: {
      ULONG style = v.style & BS_PRIMARYSTYLES;
      bool box = style != BS_PUSHBUTTON;
      *out += "  " + std::string(box ? "check box" : "button") + id + " " + quote(plainText(v.text)) +
              (box ? (v.checkState ? " [x]" : " [ ]") : "") + state + "\n";
      return;
    }
    case WindowKind::Static:
      if (!v.text.empty()) *out += "  text" + id + " " + quote(plainText(v.text)) + "\n";
      return;
    case WindowKind::EntryField:
    case WindowKind::Mle:
    case WindowKind::SpinButton:
      *out += "  field" + id + " " + quote(textOf(v)) + state + "\n";
      return;
    case WindowKind::ListBox:
    case WindowKind::ComboBox:
      *out += "  list" + id + " (" + std::to_string(v.items.size()) + " items)" + state + "\n";
      for (size_t i = 0; i < v.items.size(); ++i) {
        bool selected =
            std::find(v.selected.begin(), v.selected.end(), static_cast<int>(i)) != v.selected.end();
        *out += std::string(selected ? "    > " : "      ") + v.items[i] + "\n";
      }
      return;
    default:
      return;
  }
}

}  // namespace

Outcome Robot::show(const Target& target) {
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready)
    return Outcome::fail("cannot show " + target.describe() + ": " + ready.message());
  std::string out;
  HWND top = topLevelOf(hwnd);
  WindowView frame;
  if (viewOf(top, &frame)) out += "  [" + plainText(frame.text) + "]\n";
  if (HWND bar = WinWindowFromID(top, FID_MENU)) {
    WindowView menu;
    if (viewOf(bar, &menu)) {
      std::string items;
      for (const MenuItemView& i : menu.menu) items += (items.empty() ? "" : " | ") + plainText(i.text);
      out += "  menu: " + items + "\n";
    }
  }
  for (HWND child : queryChildren(hwnd)) {
    WindowView c;
    if (viewOf(child, &c) && c.visible) showControl(c, &out);
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return Outcome::pass();
}

}  // namespace pm::robot
