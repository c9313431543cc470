// Every dialog template the program and the layer's sample register, as a
// person sees it: no two controls overlap, nothing lies outside the
// dialog, and the push buttons of a row are of one size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/pm.h"
#include "resources/resources.h"
#include "sample/sample.h"

namespace {

struct Box {
  LONG left, bottom, right, top;  // pixels, origin bottom left of the client

  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  bool contains(const Box& o) const {
    return left <= o.left && o.right <= right && bottom <= o.bottom && o.top <= top;
  }
};

bool isClass(const pm::ControlTemplate& c, PCSZ cls) {
  return c.className && std::strcmp(c.className, cls) == 0;
}

// A group box or a static frame: it may hold other controls.
bool isFrame(const pm::ControlTemplate& c) {
  if (!isClass(c, WC_STATIC)) return false;
  ULONG kind = c.style & 0x7F;
  return kind == SS_GROUPBOX || kind == SS_FGNDFRAME || kind == SS_HALFTONEFRAME || kind == SS_BKGNDFRAME;
}

bool isPushButton(const pm::ControlTemplate& c) {
  return isClass(c, WC_BUTTON) && (c.style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}

// Where the control shows, in pixels as the layer places it. A drop-down
// combination box shows its field only; its list drops over what lies
// below while it is open.
Box boxOf(const pm::ControlTemplate& c) {
  const pm::Metrics& m = pm::displayMetrics();
  Box b{c.x * m.charWidth / 4, c.y * m.charHeight / 8, (c.x + c.cx) * m.charWidth / 4,
        (c.y + c.cy) * m.charHeight / 8};
  if (isClass(c, WC_COMBOBOX) && (c.style & (CBS_DROPDOWN | CBS_DROPDOWNLIST)))
    b.bottom = std::max(b.bottom, b.top - (m.charHeight + 6 + 2 * m.thinBorder));
  return b;
}

std::string nameOf(const pm::ControlTemplate& c) {
  std::ostringstream s;
  s << "control " << c.id << " \"" << (c.text ? c.text : "") << "\"";
  return s.str();
}

// What is wrong with the template's layout, one line each.
std::vector<std::string> layoutFaults(const pm::DialogTemplate& t) {
  std::vector<std::string> faults;
  const pm::Metrics& m = pm::displayMetrics();
  Box client{0, 0, t.cx * m.charWidth / 4, t.cy * m.charHeight / 8};
  std::vector<const pm::ControlTemplate*> shown;
  for (const pm::ControlTemplate& c : t.controls) {
    // Controls of no size never show.
    if (c.cx <= 0 || c.cy <= 0) continue;
    shown.push_back(&c);
    if (!client.contains(boxOf(c))) faults.push_back(nameOf(c) + " lies outside the dialog");
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const pm::ControlTemplate& a = *shown[i];
      const pm::ControlTemplate& b = *shown[j];
      Box ba = boxOf(a), bb = boxOf(b);
      if (!ba.overlaps(bb)) continue;
      if ((isFrame(a) && ba.contains(bb)) || (isFrame(b) && bb.contains(ba))) continue;
      faults.push_back(nameOf(a) + " overlaps " + nameOf(b));
    }
  }
  std::map<SHORT, std::vector<const pm::ControlTemplate*>> rows;
  for (const pm::ControlTemplate* c : shown)
    if (isPushButton(*c)) rows[c->y].push_back(c);
  for (const auto& [y, buttons] : rows)
    for (const pm::ControlTemplate* b : buttons)
      if (b->cx != buttons.front()->cx || b->cy != buttons.front()->cy)
        faults.push_back(nameOf(*b) + " is not of the size of " + nameOf(*buttons.front()) + " in its row");
  return faults;
}

void expectGoodLayouts() {
  int checked = 0;
  for (ULONG id : pm::registeredDialogIds()) {
    const pm::DialogTemplate* t = pm::findDialog(id);
    ASSERT_NE(t, nullptr);
    for (const std::string& fault : layoutFaults(*t))
      ADD_FAILURE() << "dialog " << id << " \"" << (t->title ? t->title : "") << "\": " << fault;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(DialogLayout, TheProgramsDialogsShowEveryControlWhole) {
  registerResources();
  expectGoodLayouts();
}

TEST(DialogLayout, TheSamplesDialogsShowEveryControlWhole) {
  sample::registerResources();
  expectGoodLayouts();
}

// The check itself: what it takes for a fault, and what it leaves alone.
TEST(DialogLayout, OverlapsOutsidersAndUnevenButtonsAreFound) {
  constexpr ULONG kPush = WS_VISIBLE | BS_PUSHBUTTON;
  pm::DialogTemplate t{};
  t.cx = 100;
  t.cy = 60;
  t.controls = {
      {WC_STATIC, "", 1, WS_VISIBLE | SS_GROUPBOX, 2, 20, 96, 38},
      {WC_ENTRYFIELD, "", 2, WS_VISIBLE, 6, 24, 40, 10},   // in the box
      {WC_ENTRYFIELD, "", 3, WS_VISIBLE, 40, 30, 40, 10},  // in the box, over 2
      // Its list drops over the buttons: only its field counts.
      {WC_COMBOBOX, "", 4, WS_VISIBLE | CBS_DROPDOWNLIST, 50, 4, 40, 50},
      {WC_BUTTON, "A", 5, kPush, 2, 2, 20, 14},
      {WC_BUTTON, "B", 6, kPush, 24, 2, 24, 14},                // wider than A
      {WC_STATIC, "", 7, WS_VISIBLE | SS_TEXT, 90, 50, 20, 8},  // outside, and over the box
      {WC_BUTTON, "", 8, BS_AUTOCHECKBOX, 0, 0, 0, 0},          // no size: never shows
  };
  std::vector<std::string> faults = layoutFaults(t);
  const std::vector<std::string> expected = {
      "control 7 \"\" lies outside the dialog",
      "control 1 \"\" overlaps control 7 \"\"",
      "control 2 \"\" overlaps control 3 \"\"",
      "control 6 \"B\" is not of the size of control 5 \"A\" in its row",
  };
  EXPECT_EQ(faults, expected);
}

}  // namespace
