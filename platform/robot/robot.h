// The scripted user: finds the program's windows as a person sees them,
// acts on them through the layer's input calls, waits for the program and
// checks what it shows, prints, beeps and writes.
//
// Every action first waits until the program waits for input, then checks
// that a person could do it now, then acts. A wait that the program can
// no longer satisfy (it waits for input and the thing is not there) fails
// at once; every wait has a limit. Failures name what was expected and
// what was found. Callable from any thread that is not the program's own.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/display/view.h"
#include "platform/pm_dos.h"

namespace pm::robot {

// The result of an action, a wait or a check.
class Outcome {
 public:
  static Outcome pass() { return Outcome(true, {}); }
  static Outcome fail(std::string message) { return Outcome(false, std::move(message)); }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty when the outcome passed.
  const std::string& message() const { return message_; }

 private:
  Outcome(bool ok, std::string message) : ok_(ok), message_(std::move(message)) {}
  bool ok_;
  std::string message_;
};

// Which window a step means. It is looked up anew every time it is used,
// so a target names "dialog 2" rather than one window handle.
struct Target {
  enum class Kind {
    Dialog,      // the newest window loaded from dialog template `id`
    Frame,       // the top-level frame that holds dialog `id`, or a frame of that id
    MessageBox,  // the newest open message box titled `title`
    Popup,       // the popup menu that shows
    Focus,       // the window that has the focus
    Window,      // one window handle (for tests)
  };
  Kind kind = Kind::Dialog;
  ULONG id = 0;
  std::string title;
  HWND hwnd = 0;
  std::optional<ULONG> control;  // a control of that window, by id

  static Target dialog(ULONG id) { return {Kind::Dialog, id, {}, 0, {}}; }
  static Target frame(ULONG id) { return {Kind::Frame, id, {}, 0, {}}; }
  static Target messageBox(std::string title) { return {Kind::MessageBox, 0, std::move(title), 0, {}}; }
  static Target popup() { return {Kind::Popup, 0, {}, 0, {}}; }
  static Target focus() { return {Kind::Focus, 0, {}, 0, {}}; }
  static Target window(HWND hwnd) { return {Kind::Window, 0, {}, hwnd, {}}; }
  Target withControl(ULONG controlId) const {
    Target t = *this;
    t.control = controlId;
    return t;
  }
  // "control 1009 in dialog 256", "frame 256", "message box "Error ..."".
  std::string describe() const;
  bool operator==(const Target&) const = default;
};

// A list item by position or by its exact text.
struct ItemRef {
  int index = -1;
  std::string text;
  bool byText = false;

  static ItemRef at(int index) { return {index, {}, false}; }
  static ItemRef named(std::string text) { return {-1, std::move(text), true}; }
  std::string describe() const;  // "item 3", "item "Shopping""
  bool operator==(const ItemRef&) const = default;
};

// How a list of expected things is compared with what was found.
enum class Match {
  Exact,     // exactly these, in this order
  Contains,  // these among others (beeps, boxes: in this order)
  Lacks,     // none of these
};

// A menu item's state as a check sees it.
enum class MenuState { Checked, Unchecked, Enabled, Disabled };

enum class Enablement { Enabled, Disabled };
enum class Visibility { Showing, Hidden };
// How a person asks for a context menu.
enum class Invoked { ByPointer, ByKeyboard };
// A window's answer to a drag over it.
enum class DropAnswer { Accepted, Refused };
// What the other program does with a drag dropped outside the program.
enum class OtherProgram { Takes, Refuses };

// A message box as the log of boxes records it.
struct BoxSeen {
  std::string title;
  std::string text;
  bool operator==(const BoxSeen&) const = default;
};

// What a file check compares.
enum class FileCheck { Size, Bytes, Contains, Exists, Missing, BytesAt };

// Quotes a text with the escapes of the script language: \" \\ \n \t \r
// and \xHH for other control characters.
std::string quote(const std::string& text);

// A program about to start on another thread counts as running from now
// until its first WinInitialize, so that a wait does not take it for a
// program that waits for input before it has begun.
void programStarting();

struct Limits {
  std::chrono::milliseconds idle{30000};  // until the program waits for input
  std::chrono::milliseconds wait{30000};  // until a waited-for thing is there
};

class Robot {
 public:
  // `runDir` is where relative file names point; the current directory
  // when empty.
  explicit Robot(Limits limits = {}, std::string runDir = {});

  void setLimits(Limits limits) { limits_ = limits; }
  Limits limits() const { return limits_; }
  const std::string& runDir() const { return runDir_; }

  // The program ended with `status` (its main returned, or DosExit). Call
  // before the program's last thread stops counting as running.
  void noteProgramEnded(int status);
  // True once the program has ended; its status goes to *status.
  bool programEnded(int* status = nullptr) const;

  // ------------------------------------------------------------ finding
  // The window the target names now; 0 and the reason in *why when there
  // is none.
  HWND find(const Target& target, std::string* why = nullptr) const;
  // The menu of the target: the popup menu itself, or the menu bar of the
  // frame that holds the window.
  HWND findMenu(const Target& target, std::string* why = nullptr) const;
  // The top-level windows that show, with dialog ids and titles, and the
  // open message boxes with title, text and buttons: one per line.
  std::string openWindows() const;

  // -------------------------------------------------------------- waits
  Outcome waitIdle();
  // Until the target exists and shows.
  Outcome waitFor(const Target& target);
  // Until the target no longer shows (or the program has ended).
  Outcome waitGone(const Target& target);
  // Until the program has ended.
  Outcome waitExit();

  // ------------------------------------------------------------ actions
  // Types the text into the target (focusing it first), or into the
  // window that has the focus.
  Outcome type(const std::optional<Target>& target, const std::string& text);
  // Presses keys by name ("Enter", "Alt+S", "Shift+Tab", "F2"...), into
  // the target (focusing it first) or into the focus window.
  Outcome key(const std::optional<Target>& target, const std::vector<std::string>& names);
  Outcome click(const Target& target);
  // Clicks a check box until it shows `state` (0, 1, or 2 for a
  // three-state box).
  Outcome setCheck(const Target& target, ULONG state);
  // Selects an item of a list box or a combination box.
  Outcome select(const Target& target, const ItemRef& item);
  Outcome doubleClick(const Target& target, const ItemRef& item);
  Outcome spin(const Target& target, LONG value);
  // Selects text in an entry field or an MLE with the pointer.
  Outcome selectText(const Target& target, LONG anchor, LONG cursor);
  Outcome focus(const Target& target);
  // Chooses item `id` of the target's menu (see findMenu).
  Outcome chooseMenuItem(const Target& target, USHORT id);
  Outcome dismissPopup();
  // The context menu of the target: with the pointer at (x, y) of the
  // window (its middle when not given), or from the keyboard.
  Outcome contextMenu(const Target& target, std::optional<POINTL> at, Invoked how);
  // Presses the button `button` ("Yes", "OK"...) of the newest open
  // message box titled `title`.
  Outcome answer(const std::string& title, const std::string& button);
  // SC_CLOSE (through the system menu), SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE.
  Outcome sysCommand(const Target& target, USHORT command);
  Outcome moveTo(const Target& target, LONG x, LONG y);
  Outcome sizeTo(const Target& target, LONG cx, LONG cy);
  // Files from another program dropped on the target; relative names are
  // taken from the run directory.
  Outcome dropFiles(const Target& target, const std::vector<std::string>& paths);
  // A colour (PP_* id, 0xRRGGBB) or a font ("8.Helv") from a palette.
  Outcome dropColor(const Target& target, ULONG presParam, ULONG rgb);
  Outcome dropFont(const Target& target, const std::string& font);
  // The pointer moves over the target, at (x, y) or its middle.
  Outcome pointAt(const Target& target, std::optional<POINTL> at);
  Outcome shutdown();

  // Drags. The drag button pressed and moved on the target (at (x, y) or
  // its middle): the program may start a drag. While a drag runs it is
  // carried over a window (when `answer` is given, the window's answer is
  // checked), dropped on one, dropped outside the program, or cancelled.
  Outcome dragStart(const Target& target, std::optional<POINTL> at);
  Outcome dragOver(const Target& target, std::optional<DropAnswer> answer);
  Outcome dragDrop(const Target& target);
  Outcome dragOutside(OtherProgram other);
  Outcome dragCancel();

  // ------------------------------------------------------------- checks
  Outcome expectTitle(const Target& target, const std::string& title);
  // The field's text for entry fields, MLEs, combination boxes and spin
  // buttons (MLE line breaks as "\n"), the window text otherwise.
  Outcome expectText(const Target& target, const std::string& text);
  Outcome expectEnablement(const Target& target, Enablement state);
  // Showing: the window and all that holds it show; Hidden: it exists
  // and does not show.
  Outcome expectVisibility(const Target& target, Visibility state);
  Outcome expectCheckState(const Target& target, ULONG state);
  Outcome expectMenuItem(const Target& target, USHORT id, MenuState state);
  Outcome expectItems(const Target& target, const std::vector<std::string>& items);
  Outcome expectItemCount(const Target& target, size_t count);
  // The selected items, ascending, by position or text; none when empty.
  Outcome expectSelected(const Target& target, const std::vector<ItemRef>& items);
  Outcome expectSelection(const Target& target, LONG anchor, LONG cursor);
  Outcome expectValue(const Target& target, LONG value);
  Outcome expectFocus(const Target& target);
  Outcome expectColor(const Target& target, ULONG presParam, ULONG rgb);
  Outcome expectFont(const Target& target, const std::string& font);
  // The newest open message box has this title and text.
  Outcome expectMessageBox(const std::string& title, const std::string& text);
  Outcome expectNoMessageBox();
  // The boxes shown since the mark.
  Outcome expectMessageBoxLog(const std::vector<BoxSeen>& boxes, Match match);
  // The beeps since the mark.
  Outcome expectBeeps(const std::vector<Beep>& beeps, Match match);
  // The bytes printed since the mark (Exact or Contains).
  Outcome expectPrinter(const std::string& bytes, Match match);
  // A file relative to the run directory: its size (`size`), bytes or a
  // part of them (`bytes`), or that it exists or is missing.
  Outcome expectFile(const std::string& name, FileCheck check, const std::string& bytes, uint64_t size);
  // Bytes of the file from `offset` on (FileCheck::BytesAt).
  Outcome expectFileAt(const std::string& name, uint64_t offset, const std::string& bytes);
  // A value of a profile (file relative to the run directory, or the user
  // profile when `file` is empty): its size in bytes, its text, or that it
  // is missing (FileCheck::Size, Bytes, Missing).
  Outcome expectProfile(const std::string& file, const std::string& app, const std::string& key,
                        FileCheck check, const std::string& text, uint64_t size);
  // The position and size of a window (a frame's in screen pixels).
  Outcome expectPosition(const Target& target, LONG x, LONG y, LONG cx, LONG cy);
  // Prints what a person sees of the window and its controls (title,
  // texts, list items with the selection, check marks, the status of each).
  Outcome show(const Target& target);
  // A file removed behind the program's back (as in a file manager).
  Outcome removeFile(const std::string& name);
  // A file put in place behind the program's back as a sync tool does it:
  // the bytes of `source` written to a temporary file in the folder of
  // `target`, which is then renamed over `target`.
  Outcome syncFile(const std::string& target, const std::string& source);
  // Another copy of this program, started in the current directory, plays
  // `script` (--headless --script) to its end while this one waits for
  // input; passes when that run passed.
  Outcome runCopy(const std::string& script);
  // Another program (`words`: its path, or a name found on the PATH, then
  // its arguments), started in the current directory with nothing on its
  // standard input, runs to its end while this one waits for input; passes
  // when it ends with status 0.
  Outcome runProgram(const std::vector<std::string>& words);
  // WM_COMMAND `id` posted to the window, as another window of the program
  // sends it.
  Outcome command(const Target& target, USHORT id);
  // The titles of the visible Window List entries.
  Outcome expectWindowList(const std::vector<std::string>& titles, Match match);
  Outcome expectPointer(const std::string& shape);
  // The last answer a window gave to DM_DRAGOVER.
  Outcome expectDragOver(DropAnswer answer);
  // The names (without folders) of the files last offered to other
  // programs since the mark; none offered when `names` is empty.
  Outcome expectDragOut(const std::vector<std::string>& names);
  // The palette last asked for since the mark; none asked for without a kind.
  Outcome expectPalette(std::optional<PaletteKind> kind);
  // Waits for the end and compares the exit status (-1 is 255).
  Outcome expectExit(int status);

  // The beep log, the message box log, the printer log, the files offered
  // to other programs and the palettes asked for start afresh for the
  // checks that follow.
  Outcome mark();

  // A path relative to the run directory made full.
  std::string fullPath(const std::string& name) const;

 private:
  // A thing a wait looks for: true when it is there; *seen tells what
  // there is instead.
  using Probe = bool (*)(const Robot&, const Target&, std::string* seen);
  enum class AtEnd { Fails, Passes };
  Outcome await(const Target& target, Probe probe, const std::string& what, AtEnd atEnd);
  // Waits for input, then finds the target and reads its view.
  Outcome before(const Target& target, HWND* hwnd, WindowView* view);
  // Waits for input, then finds the target's menu and item `id` in it.
  Outcome beforeMenu(const Target& target, USHORT id, HWND* menu, MenuItemView* item, bool* disabled);
  // Waits for input unless the program has ended.
  Outcome settle();
  // The program waits for input (or has ended); false after the timeout.
  bool waitQuiet(std::chrono::milliseconds timeout) const;
  bool quiet() const;
  Outcome endedFailure() const;
  // Waits for input, then checks that a drag runs.
  Outcome beforeDrag();
  // The position of an item of a list box or combination box.
  Outcome itemIndex(const Target& target, const WindowView& view, const ItemRef& item, int* index);

  Limits limits_;
  std::string runDir_;
  std::atomic<bool> ended_{false};
  std::atomic<int> exitStatus_{0};
  size_t beepMark_ = 0;
  size_t boxMark_ = 0;
  size_t printerMark_ = 0;
  size_t dragOutMark_ = 0;
  size_t paletteMark_ = 0;
};

}  // namespace pm::robot
