// The program's resources as C++ data: dialog templates, menus, pointers
// and help tables, registered with the layer before they are loaded.
// Dialog templates are in dialog units: x counts quarters of the system
// font's average character width, y eighths of its height; the origin is
// the bottom left of the dialog (of the parent for the dialog itself).
#pragma once

#include <string>
#include <vector>

#include "platform/pm_types.h"

namespace pm {

// A presentation parameter of a template: a font ("8.Helv") or a colour.
struct PresParamInit {
  ULONG id;
  std::string font;  // for PP_FONTNAMESIZE
  ULONG rgb = 0;     // for the colour parameters, 0x00RRGGBB

  static PresParamInit fontName(const char* name);
  static PresParamInit color(ULONG id, UCHAR r, UCHAR g, UCHAR b);
};

struct ControlTemplate {
  PCSZ className;  // WC_BUTTON, WC_STATIC, ... or a registered class
  PCSZ text;
  ULONG id;
  ULONG style;  // WS_*, and the class's own styles
  SHORT x;
  SHORT y;
  SHORT cx;
  SHORT cy;
  std::vector<PresParamInit> presParams = {};
};

struct DialogTemplate {
  ULONG id;
  PCSZ title;
  ULONG frameFlags;  // FCF_*
  ULONG style;       // WS_* and FS_*
  SHORT x;
  SHORT y;
  SHORT cx;
  SHORT cy;
  std::vector<ControlTemplate> controls;
  std::vector<PresParamInit> presParams = {};
};

struct MenuItemTemplate {
  USHORT id;
  PCSZ text;             // "~Open", or nullptr for a separator
  USHORT attribute = 0;  // MIA_CHECKED, MIA_DISABLED
  std::vector<MenuItemTemplate> submenu = {};
};

struct MenuTemplate {
  ULONG id;
  std::vector<MenuItemTemplate> items;
};

// A pointer resource: a name the display driver understands (a Qt cursor
// shape name such as "drag-copy", or a path to an image) and its size.
struct PointerTemplate {
  ULONG id;
  PCSZ shape;
};

// A help sub-table: the help panel shown for a window or control id.
struct HelpSubItem {
  USHORT id;
  USHORT panel;
};
// A window of a help table: the help key in it shows this panel unless
// the sub-table has one for the control that has the focus. `window` is a
// dialog's template id or a frame's window id.
struct HelpWindowItem {
  USHORT window;
  USHORT extendedPanel;
};
struct HelpTable {
  ULONG id;  // the help table
  ULONG subTableId;
  std::vector<HelpSubItem> items;
  std::vector<HelpWindowItem> windows;
};

// An accelerator table: each key (AF_* flags, a character or VK_*) and
// the command it stands for.
struct AccelTemplate {
  USHORT fs;
  USHORT key;
  USHORT cmd;
};
struct AccelTableTemplate {
  ULONG id;
  std::vector<AccelTemplate> keys;
};

// What a screen reader says of a dialog's controls, given to them when
// the dialog is loaded: a label (a static text) that names the control
// beside it, and names for controls whose own text does not say what they
// are (UTF-8).
struct LabelTemplate {
  ULONG label;
  ULONG control;
};
struct AccessibleNameTemplate {
  ULONG control;
  PCSZ name;
};
struct DialogAccessibility {
  ULONG dialog;
  std::vector<LabelTemplate> labels;
  std::vector<AccessibleNameTemplate> names;
};

// Registration replaces an earlier resource of the same kind and id.
void registerDialog(const DialogTemplate& dialog);
void registerMenu(const MenuTemplate& menu);
void registerPointer(const PointerTemplate& pointer);
void registerHelpTable(const HelpTable& table);
void registerAccelTable(const AccelTableTemplate& table);
void registerDialogAccessibility(const DialogAccessibility& dialog);

const DialogTemplate* findDialog(ULONG id);
// The ids of every dialog template registered so far, ascending.
std::vector<ULONG> registeredDialogIds();
const MenuTemplate* findMenu(ULONG id);
const PointerTemplate* findPointer(ULONG id);
const HelpTable* findHelpTable(ULONG id);
const AccelTableTemplate* findAccelTable(ULONG id);
const DialogAccessibility* findDialogAccessibility(ULONG dialog);

}  // namespace pm
