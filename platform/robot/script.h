// The script language of the scripted user: one step per line, read like
// what a person does ("click dialog 256 control 1003", "answer "Save
// File?" Yes"). README.md ("Scripted runs") describes it completely.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/robot/robot.h"

namespace pm::robot {

enum class StepKind {
  // Setup: made before the program starts; these lines come first.
  WriteFile,  // file NAME text|hex BYTES         texts: name; bytes
  Copy,       // copy SOURCE DEST                 texts: source, dest
  MakeDir,    // mkdir NAME                       texts: name
  Env,        // env NAME VALUE                   texts: name, value
  Args,       // args WORD...                     texts: the arguments
  Clock,      // clock YYYY-MM-DD HH:MM:SS        numbers: y m d h m s
  // Anywhere.
  ExpectFailure,  // expect failure TEXT (first line only)   texts: the text
  Timeout,        // timeout SECONDS                         numbers: seconds
  Mark,           // mark
  // Actions.
  Type,          // type [TARGET] TEXT               texts: the text
  Key,           // key [TARGET] NAME...             texts: canonical key names
  Click,         // click TARGET
  Check,         // check TARGET on|off|indeterminate numbers: state
  Select,        // select TARGET item N|TEXT        items: the item
  SelectText,    // select TARGET text A C           numbers: anchor, cursor
  DoubleClick,   // double-click TARGET item N|TEXT  items: the item
  Spin,          // spin TARGET to N                 numbers: value
  Focus,         // focus TARGET
  Menu,          // menu TARGET item N  (popup item N) menuItem
  DismissPopup,  // popup dismiss
  ContextMenu,   // context-menu TARGET [at X Y] [keyboard]  numbers: x, y; keyboard
  Answer,        // answer TITLE BUTTON              texts: title, button
  Close,         // close TARGET
  Minimize,      // minimize TARGET
  Maximize,      // maximize TARGET
  Restore,       // restore TARGET
  Move,          // move TARGET to X Y               numbers: x, y
  Size,          // size TARGET to CX CY             numbers: cx, cy
  DropFiles,     // drop TARGET files NAME...        texts: the names
  DropColor,     // drop TARGET color SLOT RGB       numbers: PP_* id, rgb
  DropFont,      // drop TARGET font NAME            texts: the font
  Point,         // point TARGET [at X Y]            numbers: x, y
  Shutdown,      // shutdown
  RemoveFile,    // remove NAME                      texts: name
  RunCopy,       // run copy SCRIPT                  texts: the script
  Command,       // command TARGET ID                numbers: the command id
  Show,          // show TARGET: prints what a person sees of the window
  DragStart,     // drag start TARGET [at X Y]      numbers: x, y
  DragOver,      // drag over TARGET [accepted|refused]  numbers: 1 or 0 when given
  DragDrop,      // drag drop TARGET
  DragOutside,   // drag outside [refused]          numbers: 1 taken, 0 refused
  DragCancel,    // drag cancel
  // Waits.
  Wait,      // wait TARGET
  WaitGone,  // wait gone TARGET
  WaitIdle,  // wait idle
  WaitExit,  // wait exit
  // Checks.
  ExpectTitle,         // expect title TARGET TEXT
  ExpectText,          // expect text TARGET TEXT
  ExpectEnabled,       // expect enabled|disabled TARGET    numbers: 1 or 0
  ExpectVisible,       // expect visible|hidden TARGET      numbers: 1 or 0
  ExpectCheckState,    // expect checked|unchecked|indeterminate TARGET  numbers: state
  ExpectMenuItem,      // expect checked|unchecked|enabled|disabled TARGET menu N
  ExpectItems,         // expect items TARGET TEXT...
  ExpectCount,         // expect count TARGET N
  ExpectSelected,      // expect selected TARGET none|N|TEXT...   items
  ExpectSelection,     // expect selection TARGET A C
  ExpectValue,         // expect value TARGET N
  ExpectFocus,         // expect focus TARGET
  ExpectColor,         // expect color TARGET SLOT RGB      numbers: PP_* id, rgb
  ExpectFont,          // expect font TARGET NAME
  ExpectMessageBox,    // expect messagebox TITLE TEXT      texts: title, text
  ExpectNoMessageBox,  // expect no messagebox
  ExpectBoxLog,        // expect messagebox log [contains|lacks] none|TITLE TEXT...
  ExpectBeeps,         // expect beeps [contains|lacks] none|HZ/MS...
  ExpectPrinter,       // expect printer [contains|lacks] [hex] BYTES
  ExpectFile,          // expect file NAME size N|text T|hex H|contains T|exists|missing
  ExpectWindowList,    // expect windowlist [contains|lacks] TITLE...
  ExpectPointer,       // expect pointer SHAPE
  ExpectDragOver,      // expect dragover accepted|refused  numbers: 1 or 0
  ExpectDragOut,       // expect dragout none|NAME...
  ExpectPalette,       // expect palette color|font|none    texts: the kind ("" none)
  ExpectExit,          // expect exit N
  ExpectPosition,      // expect position TARGET X Y CX CY
  ExpectProfile,       // expect profile FILE|user APP KEY size N|text T|missing
                       //   texts: file ("" for user), app, key, text
};

struct Step {
  int line = 0;
  std::string source;  // the line as written, without its comment
  StepKind kind = StepKind::Mark;
  std::optional<Target> target;
  USHORT menuItem = 0;
  MenuState menuState = MenuState::Checked;
  std::vector<std::string> texts;
  std::vector<LONG> numbers;
  std::vector<ItemRef> items;
  std::vector<Beep> beeps;
  std::vector<BoxSeen> boxes;
  std::string bytes;  // file contents, printer output
  Match match = Match::Exact;
  FileCheck fileCheck = FileCheck::Exists;
  bool keyboard = false;  // a context menu from the keyboard
};

// Values of $SOURCE and $RUN; copy sources that are not full paths are
// taken from `scriptDir`.
struct ScriptContext {
  std::string sourceDir;
  std::string runDir;
  std::string scriptDir;
  std::string fixturesDir;  // $FIXTURES: the QUILLET_FIXTURES environment variable
};

struct Script {
  std::vector<Step> steps;
  // Set by "expect failure TEXT": the run passes when it fails with a
  // message that contains the text.
  std::optional<std::string> expectedFailure;
};

// Reads a whole script. False when a line is wrong; every wrong line adds
// "line N: what is wrong" to *errors.
bool parseScript(const std::string& text, const ScriptContext& context, Script* script,
                 std::vector<std::string>* errors);

// The step in the canonical spelling of the language (parsing it again
// gives the same step).
std::string render(const Step& step);

// Setup steps run before the program; they come first in a script.
bool isSetup(StepKind kind);

}  // namespace pm::robot
