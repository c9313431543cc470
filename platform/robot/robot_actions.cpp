// The scripted user's actions: each waits until the program waits for
// input, finds its window, checks that a person could do it, and acts
// through the layer's input calls.
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/display/headless/headless_driver.h"
#include "platform/display/input.h"
#include "platform/pm_win.h"
#include "platform/robot/keys.h"
#include "platform/robot/robot.h"
#include "platform/robot/robot_internal.h"

namespace pm::robot {

using namespace internal;

namespace {

// The reason may itself be the message of an earlier failed outcome. A click on a missing window
// thus reads as one line: "cannot click", the target, a colon, then what find reported.
Outcome cannot(const std::string& what, const std::string& why) {
  return Outcome::fail("cannot " + what + ": " + why);
}

// The result of an input call.
Outcome posted(bool ok, const std::string& what, const std::string& why) {
  // `why` has to stay a reference. Callers write posted(inputClick(hwnd, &why), what, why), and
  // C++ doesn't fix the order in which arguments are evaluated. By the time this body reads `why`,
  // the input call has filled it; a parameter taken by value could be copied while still empty.
  return ok ? Outcome::pass() : cannot(what, why);
}

bool isEditor(WindowKind kind) {
  return kind == WindowKind::EntryField || kind == WindowKind::Mle || kind == WindowKind::ComboBox ||
         kind == WindowKind::SpinButton;
}

// The menu item with the id, searching submenus; *disabled when it or a
// menu above it is disabled.
const MenuItemView* findItem(const std::vector<MenuItemView>& items, USHORT id, bool* disabled) {
  // Searches depth first, so the first match in menu order wins when an id occurs twice. *disabled
  // is written only on a match; when nothing is found it keeps the caller's value.
  for (const MenuItemView& i : items) {
    if (i.id == id && !i.separator) {
      *disabled = (i.attribute & MIA_DISABLED) != 0;
      return &i;
    }
    // The inner call sets *disabled from the item itself, and each level adds its own state on the
    // way back. An enabled item in a disabled submenu starts as false and becomes true here.
    if (const MenuItemView* found = findItem(i.submenu, id, disabled)) {
      *disabled = *disabled || (i.attribute & MIA_DISABLED) != 0;
      // The pointer leads into the caller's `items`, so it is valid only while that list lives
      // unchanged.
      return found;
    }
  }
  return nullptr;
}

std::string menuItemName(const Target& target, USHORT id) {
  if (target.kind == Target::Kind::Popup && !target.control)
    return "item " + std::to_string(id) + " of the popup menu";
  return "item " + std::to_string(id) + " of the menu of " + target.describe();
}

// Halves are rounded toward zero: a window 101 wide and 40 high gives (50, 20), counted from the
// window's own origin.
POINTL middleOf(const WindowView& v) { return POINTL{v.cx / 2, v.cy / 2}; }

}  // namespace

// --------------------------------------------------------- preparation

Outcome Robot::settle() {
  // An ended program counts as settled, so steps on files or other programs still work after the
  // exit. Steps that need a window go through before() or beforeMenu(), which fail in that case.
  if (programEnded()) return Outcome::pass();
  return waitIdle();
}

// The common start of the window actions. `view` may be null when the caller needs only the
// handle. The view is a snapshot: it doesn't follow later changes, so a caller that acts and then
// looks again must read it anew.
Outcome Robot::before(const Target& target, HWND* hwnd, WindowView* view) {
  if (programEnded()) return endedFailure();
  if (Outcome idle = waitIdle(); !idle) return idle;
  // Checked a second time because the wait for input also finishes when the program ends
  // meanwhile. Without this, the failure would speak of a missing window instead of the program's
  // end.
  if (programEnded()) return endedFailure();
  std::string why;
  *hwnd = find(target, &why);
  if (!*hwnd) return Outcome::fail(why);
  // The program runs on a thread of its own, so a window that find() has just named can be gone
  // before its view is read.
  if (view && !viewOf(*hwnd, view)) return Outcome::fail(target.describe() + " went away");
  return Outcome::pass();
}

// A disabled item is no failure here. The state goes back through *disabled and the caller decides
// what it means for its step.
Outcome Robot::beforeMenu(const Target& target, USHORT id, HWND* menu, MenuItemView* item, bool* disabled) {
  if (programEnded()) return endedFailure();
  if (Outcome idle = waitIdle(); !idle) return idle;
  std::string why;
  *menu = findMenu(target, &why);
  if (!*menu) return Outcome::fail(why);
  WindowView v;
  if (!viewOf(*menu, &v)) return Outcome::fail("the menu went away");
  // `found` points into the local `v`, so the item is copied out before the function returns.
  const MenuItemView* found = findItem(v.menu, id, disabled);
  if (!found) return Outcome::fail("the menu has no item " + std::to_string(id));
  *item = *found;
  return Outcome::pass();
}

// Works on the view the caller has already read, so the position fits the list as it was at that
// moment. *index is written only on success.
Outcome Robot::itemIndex(const Target& target, const WindowView& view, const ItemRef& item, int* index) {
  if (item.byText) {
    // The comparison is exact, including case. Of several items with the same text the first is
    // taken; the later ones can be reached only by position.
    auto it = std::find(view.items.begin(), view.items.end(), item.text);
    if (it == view.items.end()) {
      std::string items;
      for (const std::string& s : view.items) items += " " + quote(s);
      return Outcome::fail(target.describe() + " has no item " + quote(item.text) +
                           (items.empty() ? " (it is empty)" : " (it has" + items + ")"));
    }
    *index = static_cast<int>(it - view.items.begin());
    return Outcome::pass();
  }
  // Positions start at 0: a list of 3 items takes 0 to 2. An empty list refuses every position,
  // and the default index of -1 fails here too.
  if (item.index < 0 || static_cast<size_t>(item.index) >= view.items.size())
    return Outcome::fail(target.describe() + " has no item " + std::to_string(item.index) + " (it has " +
                         std::to_string(view.items.size()) + " items)");
  *index = item.index;
  return Outcome::pass();
}

// -------------------------------------------------------------- typing

Outcome Robot::type(const std::optional<Target>& target, const std::string& text) {
  std::string what = "type " + quote(text) + (target ? " into " + target->describe() : "");
  // Stays 0 when no target is given, and the input call then types into the window that has the
  // focus.
  HWND hwnd = 0;
  if (target) {
    if (Outcome ready = before(*target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  } else {
    if (programEnded()) return cannot(what, endedFailure().message());
    if (Outcome idle = waitIdle(); !idle) return cannot(what, idle.message());
  }
  std::string why;
  return posted(inputText(hwnd, text, &why), what, why);
}

Outcome Robot::key(const std::optional<Target>& target, const std::vector<std::string>& names) {
  std::vector<KeyStroke> keys;
  // All names are parsed before any key is pressed, so a bad name at the end of the list fails the
  // step with nothing sent to the program.
  for (const std::string& name : names) {
    KeyStroke k;
    std::string why;
    if (!parseKey(name, &k, &why)) return cannot("press " + quote(name), why);
    keys.push_back(k);
  }
  if (target) {
    HWND hwnd = 0;
    std::string what = "focus " + target->describe() + " for the keys";
    if (Outcome ready = before(*target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
    std::string why;
    // The focus is set once, before the first key. The keys themselves aren't tied to this window.
    if (!inputFocus(hwnd, &why)) return cannot(what, why);
  }
  // Each key waits until the program has dealt with the one before, since a key may open a dialog,
  // move the focus or end the program. When a later key fails, the earlier ones have already taken
  // effect.
  for (const KeyStroke& k : keys) {
    std::string what = "press " + k.name;
    if (programEnded()) return cannot(what, endedFailure().message());
    if (Outcome idle = waitIdle(); !idle) return cannot(what, idle.message());
    std::string why;
    // Window 0 means the focus window at this moment, even when a target was given. With "Tab"
    // then "Space", the space goes to the control that Tab moved to.
    if (!inputKey(0, keyChar(k.ch), virtualKey(k.vk), keyFlags(k.fs), &why)) return cannot(what, why);
  }
  return Outcome::pass();
}

// ------------------------------------------------------------- buttons

Outcome Robot::click(const Target& target) {
  std::string what = "click " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::string why;
  // The window's kind isn't checked here; a click that can't be made comes back as false with the
  // reason in `why`.
  return posted(inputClick(hwnd, &why), what, why);
}

Outcome Robot::setCheck(const Target& target, ULONG state) {
  std::string what = "set " + target.describe() + " to state " + std::to_string(state);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  if (v.kind != WindowKind::Button) return cannot(what, "it is not a button");
  // A three-state box comes round to every state within three clicks.
  for (int clicks = 0; clicks < 3 && v.checkState != state; ++clicks) {
    // A box that already shows `state` never gets here, so the step can be repeated without
    // changing anything.
    std::string why;
    if (!inputClick(hwnd, &why)) return cannot(what, why);
    // The click has to be handled before the state is read again. Otherwise the old state would be
    // seen and one click too many would carry the box past `state`.
    if (Outcome idle = waitIdle(); !idle) return cannot(what, idle.message());
    // The same handle is used throughout, without a new search for the target, so a click that
    // closes the window ends the step here.
    if (!viewOf(hwnd, &v)) return cannot(what, "it went away");
  }
  // The loop ends either because the state was reached or because the clicks ran out; this tells
  // the two apart. A box that toggles between 0 and 1 and is asked for 2 goes from 0 to 1, 0, 1
  // and fails, left at 1.
  if (v.checkState == state) return Outcome::pass();
  return cannot(what, "it shows state " + std::to_string(v.checkState) + " after 3 clicks");
}

// --------------------------------------------------------------- lists

Outcome Robot::select(const Target& target, const ItemRef& item) {
  std::string what = "select " + item.describe() + " of " + target.describe();
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  // The kind is checked before the item is looked up, so a wrong target is reported as such and
  // not as a missing item.
  if (v.kind != WindowKind::ListBox && v.kind != WindowKind::ComboBox)
    return cannot(what, "it is not a list box or a combination box");
  int index = 0;
  if (Outcome found = itemIndex(target, v, item, &index); !found) return cannot(what, found.message());
  std::string why;
  // `index` counts from 0 in both cases, but the two kinds of list are worked through different
  // input calls.
  bool ok = v.kind == WindowKind::ListBox ? inputSelectItem(hwnd, index, &why)
                                          : inputComboSelect(hwnd, index, &why);
  return posted(ok, what, why);
}

Outcome Robot::doubleClick(const Target& target, const ItemRef& item) {
  std::string what = "double-click " + item.describe() + " of " + target.describe();
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  if (v.kind != WindowKind::ListBox) return cannot(what, "it is not a list box");
  int index = 0;
  if (Outcome found = itemIndex(target, v, item, &index); !found) return cannot(what, found.message());
  std::string why;
  return posted(inputEnterItem(hwnd, index, &why), what, why);
}

Outcome Robot::spin(const Target& target, LONG value) {
  std::string what = "spin " + target.describe() + " to " + std::to_string(value);
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  if (v.kind != WindowKind::SpinButton) return cannot(what, "it is not a spin button");
  // The limits are checked, both ends included, only when the button has no list of items: with
  // limits 1 to 12, 12 goes on and 13 fails. With a list, judging the value is left to the input
  // call.
  if (v.items.empty() && (value < v.lower || value > v.upper))
    return cannot(what, "its values run from " + std::to_string(v.lower) + " to " + std::to_string(v.upper));
  std::string why;
  return posted(inputSpinTo(hwnd, value, &why), what, why);
}

Outcome Robot::selectText(const Target& target, LONG anchor, LONG cursor) {
  std::string what =
      "select text " + std::to_string(anchor) + " to " + std::to_string(cursor) + " of " + target.describe();
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  // Only the kind is checked. `anchor` and `cursor` go on as given, so offsets past the end of the
  // text are for the input call to judge.
  if (!isEditor(v.kind)) return cannot(what, "it holds no text to select");
  std::string why;
  return posted(inputEditSelection(hwnd, anchor, cursor, &why), what, why);
}

Outcome Robot::focus(const Target& target) {
  std::string what = "focus " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::string why;
  return posted(inputFocus(hwnd, &why), what, why);
}

// --------------------------------------------------------------- menus

Outcome Robot::chooseMenuItem(const Target& target, USHORT id) {
  std::string what = "choose " + menuItemName(target, id);
  HWND menu = 0;
  MenuItemView item;
  bool disabled = false;
  if (Outcome ready = beforeMenu(target, id, &menu, &item, &disabled); !ready)
    return cannot(what, ready.message());
  // An item with a submenu is refused before its disabled state is looked at, so a disabled one is
  // reported as opening a submenu.
  if (!item.submenu.empty()) return cannot(what, "it opens a submenu");
  if (disabled) return cannot(what, "it is disabled");
  std::string why;
  // `menu` is the menu that was searched from the top, even when the item lies in one of its
  // submenus; the id alone names the item.
  return posted(inputMenuItem(menu, id, &why), what, why);
}

Outcome Robot::dismissPopup() {
  std::string what = "dismiss the popup menu";
  HWND menu = 0;
  if (Outcome ready = before(Target::popup(), &menu, nullptr); !ready) return cannot(what, ready.message());
  std::string why;
  return posted(inputDismissMenu(menu, &why), what, why);
}

Outcome Robot::contextMenu(const Target& target, std::optional<POINTL> at, Invoked how) {
  std::string what = "open the context menu of " + target.describe();
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  // A given point is used as it is, with no check that it lies inside the window. The point is
  // passed on for the keyboard way too.
  POINTL p = at.value_or(middleOf(v));
  std::string why;
  return posted(inputContextMenu(hwnd, p.x, p.y,
                                 how == Invoked::ByKeyboard ? MenuFrom::Keyboard : MenuFrom::Pointer, &why),
                what, why);
}

// -------------------------------------------------------- message boxes

Outcome Robot::answer(const std::string& title, const std::string& button) {
  Target box = Target::messageBox(title);
  std::string what = "answer " + box.describe() + " with " + quote(button);
  HWND hwnd = 0;
  if (Outcome ready = before(box, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::string buttons;
  // The buttons are found among the box's direct children. A child that isn't a button, or is gone
  // before its view is read, is passed over.
  for (HWND c : queryChildren(hwnd)) {
    WindowView b;
    if (!viewOf(c, &b) || b.kind != WindowKind::Button) continue;
    std::string text = plainText(b.text);
    // Case doesn't matter, so "ok" presses "OK". The first match is clicked and ends the search.
    if (strcasecmp(text.c_str(), button.c_str()) == 0) {
      std::string why;
      return posted(inputClick(c, &why), what, why);
    }
    // Gathers the names that didn't match, so that the failure can list what the box offers.
    buttons += " " + quote(text);
  }
  return cannot(what, "it has no such button (it has" + buttons + ")");
}

// -------------------------------------------------------------- frames

Outcome Robot::sysCommand(const Target& target, USHORT command) {
  // The verb serves the messages only: any command other than the first three reads as "restore",
  // while the command itself is passed on unchanged.
  const char* verb = command == SC_CLOSE      ? "close "
                     : command == SC_MINIMIZE ? "minimize "
                     : command == SC_MAXIMIZE ? "maximize "
                                              : "restore ";
  std::string what = verb + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::string why;
  // The target may be a control or a dialog inside a frame; the command goes to the top-level
  // window that holds it.
  return posted(inputSysCommand(topLevelOf(hwnd), command, &why), what, why);
}

Outcome Robot::moveTo(const Target& target, LONG x, LONG y) {
  std::string what = "move " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  HWND frame = topLevelOf(hwnd);
  LONG cx = 0, cy = 0;
  // The input call sets position and size together, so the present size is read and handed back to
  // keep it.
  if (!queryScreenRect(frame, nullptr, nullptr, &cx, &cy)) return cannot(what, "it went away");
  std::string why;
  return posted(inputMoveSize(frame, x, y, cx, cy, &why), what, why);
}

Outcome Robot::sizeTo(const Target& target, LONG cx, LONG cy) {
  std::string what = "size " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  HWND frame = topLevelOf(hwnd);
  LONG x = 0, y = 0;
  // The mirror of moveTo: the present position is read and handed back, so that only the size
  // changes.
  if (!queryScreenRect(frame, &x, &y, nullptr, nullptr)) return cannot(what, "it went away");
  std::string why;
  return posted(inputMoveSize(frame, x, y, cx, cy, &why), what, why);
}

// ---------------------------------------------------- drops and pointer

Outcome Robot::dropFiles(const Target& target, const std::vector<std::string>& paths) {
  std::string what = "drop files on " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::vector<std::string> full;
  // Names are only completed here, not looked up, so a file that doesn't exist is still offered to
  // the input call.
  for (const std::string& p : paths) full.push_back(fullPath(p));
  std::string why;
  return posted(inputDropFiles(hwnd, full, &why), what, why);
}

Outcome Robot::dropColor(const Target& target, ULONG presParam, ULONG rgb) {
  std::string what = "drop a colour on " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::vector<BYTE> value(sizeof rgb);
  // The value travels as raw bytes in the machine's own order: 0x112233 starts with 33 22 11 on a
  // little-endian machine.
  std::memcpy(value.data(), &rgb, sizeof rgb);
  std::string why;
  return posted(inputPresParam(hwnd, presParam, value, &why), what, why);
}

Outcome Robot::dropFont(const Target& target, const std::string& font) {
  std::string what = "drop font " + quote(font) + " on " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  std::vector<BYTE> value(font.begin(), font.end());
  // A font name is passed as a zero-terminated string, and the copy above leaves the terminator
  // out. "8.Helv" makes 7 bytes with it.
  value.push_back(0);
  std::string why;
  return posted(inputPresParam(hwnd, PP_FONTNAMESIZE, value, &why), what, why);
}

Outcome Robot::pointAt(const Target& target, std::optional<POINTL> at) {
  std::string what = "move the pointer over " + target.describe();
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  POINTL p = at.value_or(middleOf(v));
  std::string why;
  return posted(inputMouseMove(hwnd, p.x, p.y, &why), what, why);
}

Outcome Robot::shutdown() {
  if (programEnded()) return cannot("shut the desktop down", endedFailure().message());
  if (Outcome idle = waitIdle(); !idle) return cannot("shut the desktop down", idle.message());
  inputShutdown();
  // A pass means the shutdown was asked for, not that the program has ended. Use waitExit or
  // expectExit to wait for that.
  return Outcome::pass();
}

// --------------------------------------------------------------- drags

Outcome Robot::beforeDrag() {
  if (programEnded()) return endedFailure();
  if (Outcome idle = waitIdle(); !idle) return idle;
  // Asked only after the wait, because the program starts the drag while it handles the press and
  // the move. A drag that never began, or has ended by itself, is reported here.
  if (!dragInProgress()) return Outcome::fail("no drag runs");
  return Outcome::pass();
}

Outcome Robot::dragStart(const Target& target, std::optional<POINTL> at) {
  std::string what = "start a drag on " + target.describe();
  HWND hwnd = 0;
  WindowView v;
  if (Outcome ready = before(target, &hwnd, &v); !ready) return cannot(what, ready.message());
  POINTL p = at.value_or(middleOf(v));
  std::string why;
  // A pass says only that the button was pressed and the pointer moved. Whether the program took
  // that as a drag shows at the next drag step, through beforeDrag().
  return posted(inputBeginDrag(hwnd, p.x, p.y, &why), what, why);
}

Outcome Robot::dragOver(const Target& target, std::optional<DropAnswer> answer) {
  std::string what = "carry the drag over " + target.describe();
  if (Outcome ready = beforeDrag(); !ready) return cannot(what, ready.message());
  std::string why;
  HWND hwnd = find(target, &why);
  if (!hwnd) return cannot(what, why);
  bool accepted = false;
  // The window's answer is asked for only when the script expects one. False means the drag
  // couldn't be carried there at all, which is different from a refusal.
  if (!inputDragOver(hwnd, answer ? &accepted : nullptr, &why)) return cannot(what, why);
  // Both sides are true for "accepted". With Refused expected and a refusal seen, false equals
  // false and the step passes.
  if (!answer || accepted == (*answer == DropAnswer::Accepted)) return Outcome::pass();
  // Reached only on a mismatch, so `accepted` alone is enough to choose the wording. The message
  // doesn't say "cannot", because the drag was carried over the window as asked.
  return Outcome::fail(
      "expected " + target.describe() +
      (accepted ? " to refuse the drag, but it accepted it" : " to accept the drag, but it refused it"));
}

Outcome Robot::dragDrop(const Target& target) {
  std::string what = "drop the drag on " + target.describe();
  if (Outcome ready = beforeDrag(); !ready) return cannot(what, ready.message());
  std::string why;
  HWND hwnd = find(target, &why);
  if (!hwnd) return cannot(what, why);
  return posted(inputDragDrop(hwnd, &why), what, why);
}

Outcome Robot::dragOutside(OtherProgram other) {
  std::string what = "drop the drag outside the program";
  if (Outcome ready = beforeDrag(); !ready) return cannot(what, ready.message());
  // The other program is the headless driver's stand-in.
  if (&displayDriver() == &headlessDriver())
    headlessDriver().setDragOutAccepted(other == OtherProgram::Takes);
  std::string why;
  return posted(inputDragOutside(&why), what, why);
}

Outcome Robot::dragCancel() {
  std::string what = "cancel the drag";
  if (Outcome ready = beforeDrag(); !ready) return cannot(what, ready.message());
  std::string why;
  return posted(inputDragCancel(&why), what, why);
}

}  // namespace pm::robot

namespace pm::robot {

// ------------------------------------------ files and program commands

Outcome Robot::removeFile(const std::string& name) {
  std::string what = "remove " + quote(name);
  if (Outcome ready = settle(); !ready) return cannot(what, ready.message());
  // A missing file is a failure, not a pass. unlink takes away only the name: a program that has
  // the file open can go on reading it.
  if (::unlink(fullPath(name).c_str()) != 0) return cannot(what, std::strerror(errno));
  return Outcome::pass();
}

namespace fs = std::filesystem;

Outcome Robot::syncFile(const std::string& target, const std::string& source) {
  std::string what = "sync " + quote(target) + " from " + quote(source);
  if (Outcome ready = settle(); !ready) return cannot(what, ready.message());
  // The source is read whole before anything is written, so an unreadable source leaves the
  // target's folder untouched.
  std::ifstream in(fullPath(source), std::ios::binary);
  if (!in) return cannot(what, "cannot read " + quote(source));
  // The extra parentheses around the first iterator are needed; without them the line would
  // declare a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::path to = fullPath(target);
  // The temporary file lies in the target's own folder because rename can't cross file systems.
  // For "notes/a.txt" it is "notes/.syncing.a.txt.tmp".
  fs::path temp = to.parent_path() / (".syncing." + to.filename().string() + ".tmp");
  {
    // The inner block closes the stream before the rename. The flush is checked because a full
    // disk may show only when the buffered bytes are written out.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << bytes) || !out.flush()) return cannot(what, "cannot write " + quote(temp.string()));
  }
  // The rename replaces an existing target in one step, so the program sees either the old file or
  // the whole new one. A handle opened earlier stays on the old contents.
  if (::rename(temp.c_str(), to.c_str()) != 0) return cannot(what, std::strerror(errno));
  return Outcome::pass();
}

Outcome Robot::runCopy(const std::string& script) {
  std::string what = "run another copy on " + quote(script);
  if (Outcome ready = settle(); !ready) return cannot(what, ready.message());
  // On Linux this link names the running executable, so the copy is the same program whatever name
  // or folder it was started from.
  std::string self = "/proc/self/exe";
  std::vector<std::string> words = {self, "--headless", "--script", script};
  std::vector<char*> argv;
  // argv holds pointers into `words`, which therefore must not change or go away before the spawn.
  // The null pointer added below marks the end of the list.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number itself and doesn't report through errno, hence
  // strerror(rc).
  if (int rc = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ); rc != 0)
    return cannot(what, std::strerror(rc));
  int status = 0;
  // A signal handled on this thread can interrupt the wait while the copy still runs, so EINTR
  // means wait again. Collecting the status also keeps the ended child from staying behind as a
  // zombie.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return cannot(what, std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Outcome::pass();
  // The exit status has a meaning only when the copy ended normally; otherwise the signal number
  // is read.
  std::string how = WIFEXITED(status)
                        ? "its run failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                        : "it ended by signal " + std::to_string(WTERMSIG(status));
  return Outcome::fail("the other copy's run on " + quote(script) + " did not pass: " + how);
}

Outcome Robot::runProgram(const std::vector<std::string>& words) {
  // `words` must hold at least the program's name, since front() of an empty list is undefined.
  std::string what = "run " + quote(words.front());
  if (Outcome ready = settle(); !ready) return cannot(what, ready.message());
  // The argument list needs writable strings and `words` is const, so the pointers lead into this
  // copy.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The other program reads end of file at once, so it neither waits for typing nor takes input
  // meant for this one.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // The PATH is searched only when the name contains no slash.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // Released before the result is looked at, so that both outcomes free it.
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return cannot(what, std::strerror(rc));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return cannot(what, std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Outcome::pass();
  std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  // Here the program did start, so the message gives how it ended; a program that couldn't be
  // started is reported above as "cannot run".
  return Outcome::fail(quote(words.front()) + " did not succeed: it ended with " + how);
}

Outcome Robot::command(const Target& target, USHORT id) {
  std::string what = "send command " + std::to_string(id) + " to " + target.describe();
  HWND hwnd = 0;
  if (Outcome ready = before(target, &hwnd, nullptr); !ready) return cannot(what, ready.message());
  // Posting only queues the message, so a pass doesn't mean the command was carried out; the next
  // step's wait for input covers that. FALSE says that the command didn't come from the pointer.
  // No menu is consulted, so a disabled menu item with this id doesn't stop it.
  if (!WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE)))
    return cannot(what, "it went away");
  return Outcome::pass();
}

}  // namespace pm::robot
