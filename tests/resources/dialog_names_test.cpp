// Every control of the program's dialogs that a person can reach with the
// keyboard has a name for the screen reader: its own text (a button's,
// with a letter or a digit in it), a name given by the dialog's
// accessibility resource, or a label linked to it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/pm.h"
#include "resources/resources.h"

namespace {

bool isClass(const pm::ControlTemplate& c, PCSZ cls) {
  return c.className && std::strcmp(c.className, cls) == 0;
}

// Fields, lists, editors and buttons: the controls the keyboard reaches.
bool reachable(const pm::ControlTemplate& c) {
  if (!(c.style & WS_VISIBLE) || c.cx <= 0 || c.cy <= 0) return false;
  for (PCSZ cls : {WC_BUTTON, WC_ENTRYFIELD, WC_MLE, WC_LISTBOX, WC_COMBOBOX, WC_SPINBUTTON})
    if (isClass(c, cls)) return true;
  return false;
}

bool hasWord(PCSZ text) {
  for (const char* p = text; p && *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) return true;
  return false;
}

bool named(const pm::DialogAccessibility* a, const pm::ControlTemplate& c) {
  if (isClass(c, WC_BUTTON) && hasWord(c.text)) return true;
  if (!a) return false;
  for (const pm::AccessibleNameTemplate& n : a->names)
    if (n.control == c.id && hasWord(n.name)) return true;
  for (const pm::LabelTemplate& l : a->labels)
    if (l.control == c.id) return true;
  return false;
}

TEST(DialogNames, EveryControlAPersonReachesIsNamed) {
  registerResources();
  int checked = 0;
  for (ULONG id : pm::registeredDialogIds()) {
    const pm::DialogTemplate* t = pm::findDialog(id);
    ASSERT_NE(t, nullptr);
    const pm::DialogAccessibility* a = pm::findDialogAccessibility(id);
    for (const pm::ControlTemplate& c : t->controls) {
      if (!reachable(c)) continue;
      ++checked;
      if (!named(a, c))
        ADD_FAILURE() << "dialog " << id << " \"" << (t->title ? t->title : "") << "\": control " << c.id
                      << " (" << c.className << " \"" << (c.text ? c.text : "") << "\") has no name";
    }
  }
  EXPECT_GT(checked, 0);
}

// A label names only a control of its own dialog.
TEST(DialogNames, LabelsAndNamesAreOfControlsTheDialogHas) {
  registerResources();
  for (ULONG id : pm::registeredDialogIds()) {
    const pm::DialogAccessibility* a = pm::findDialogAccessibility(id);
    if (!a) continue;
    const pm::DialogTemplate* t = pm::findDialog(id);
    auto has = [&](ULONG control) {
      for (const pm::ControlTemplate& c : t->controls)
        if (c.id == control) return true;
      return false;
    };
    for (const pm::LabelTemplate& l : a->labels)
      EXPECT_TRUE(has(l.label) && has(l.control))
          << "dialog " << id << ": label " << l.label << " of " << l.control;
    for (const pm::AccessibleNameTemplate& n : a->names)
      EXPECT_TRUE(has(n.control)) << "dialog " << id << ": name \"" << n.name << "\" of " << n.control;
  }
}

}  // namespace
