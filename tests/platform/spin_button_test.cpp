// Spin buttons: limits, the value and its queries, wrapping spins, arrays,
// the arrows' notifications, typing and the read-only style.
#include <gtest/gtest.h>

#include "control_test_support.h"

using namespace testing_ctl;

namespace {

constexpr USHORT kId = 383;
const Note kUp{kId, SPBN_UPARROW};
const Note kDown{kId, SPBN_DOWNARROW};
const Note kChange{kId, SPBN_CHANGE};
const Note kEnd{kId, SPBN_ENDSPIN};

class SpinButtons : public ::testing::Test {
 protected:
  HWND spin(ULONG style = SPBS_MASTER | SPBS_NUMERICONLY) {
    return host_.create(WC_SPINBUTTON, "", style | WS_TABSTOP, kId, 80, 20);
  }
  static BOOL setLimits(HWND h, LONG lower, LONG upper) {
    return sendLong(h, SPBM_SETLIMITS, MPFROMLONG(static_cast<ULONG>(upper)),
                    MPFROMLONG(static_cast<ULONG>(lower)));
  }
  static LONG value(HWND h, USHORT flags = SPBQ_ALWAYSUPDATE, BOOL* valid = nullptr) {
    LONG v = -999;
    BOOL ok = sendLong(h, SPBM_QUERYVALUE, &v, MPFROM2SHORT(0, flags));
    if (valid) *valid = ok;
    return v;
  }

  testing_pm::QueueScope queue_;
  ControlHost host_;
};

TEST_F(SpinButtons, LimitsMoveAnOutsideValueToTheNearestLimit) {
  HWND h = spin();
  EXPECT_EQ(value(h), 0);
  EXPECT_TRUE(setLimits(h, 1, 30));  // 0 lay below: it starts at 1
  EXPECT_EQ(value(h), 1);
  EXPECT_EQ(windowText(h), "1");
  WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(25), nullptr);
  EXPECT_TRUE(setLimits(h, 5, 20));  // 25 lay above: 20
  EXPECT_EQ(value(h), 20);
  EXPECT_TRUE(setLimits(h, 10, 40));  // inside: kept
  EXPECT_EQ(value(h), 20);
  EXPECT_FALSE(setLimits(h, 9, 3));  // upper below lower: refused
  LONG upper = 0, lower = 0;
  EXPECT_EQ(sendLong(h, SPBM_QUERYLIMITS, &upper, &lower), TRUE);
  EXPECT_EQ(lower, 10);
  EXPECT_EQ(upper, 40);

  EXPECT_EQ(sendLong(h, SPBM_SETCURRENTVALUE, MPFROMLONG(41)), FALSE);
  EXPECT_EQ(sendLong(h, SPBM_SETCURRENTVALUE, MPFROMLONG(static_cast<ULONG>(-1))), FALSE);
  EXPECT_EQ(sendLong(h, SPBM_SETCURRENTVALUE, MPFROMLONG(40)), TRUE);
  pm::WindowView v = view(h);
  EXPECT_EQ(v.value, 40);
  EXPECT_EQ(v.lower, 10);
  EXPECT_EQ(v.upper, 40);
  EXPECT_EQ(v.text, "40");
  EXPECT_EQ(v.kind, pm::WindowKind::SpinButton);
  EXPECT_EQ(v.style & SPBS_MASTER, SPBS_MASTER);

  // Each change of the shown value told the owner.
  EXPECT_EQ(host_.notes, std::vector<Note>(4, kChange));
}

TEST_F(SpinButtons, SpinsWrapAtTheLimits) {
  HWND h = spin();
  setLimits(h, 1, 30);
  struct Step {
    ULONG msg;
    ULONG count;
    LONG value;
  };
  const Step steps[] = {
      {SPBM_SPINDOWN, 1, 30}, {SPBM_SPINUP, 1, 1},  {SPBM_SPINUP, 5, 6}, {SPBM_SPINDOWN, 10, 26},
      {SPBM_SPINUP, 35, 1},   {SPBM_SPINUP, 60, 1}, {SPBM_SPINUP, 0, 1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(sendLong(h, s.msg, MPFROMLONG(s.count)), TRUE);
    EXPECT_EQ(value(h), s.value) << s.msg << " by " << s.count;
  }
}

TEST_F(SpinButtons, ArrowKeysNotifyArrowChangeAndEndOfTheSpin) {
  HWND h = spin(SPBS_MASTER | SPBS_READONLY | SPBS_FASTSPIN | SPBS_JUSTLEFT);
  setLimits(h, 1, 3);
  host_.clear();
  key(h, 0, VK_UP);
  key(h, 0, VK_DOWN);
  key(h, 0, VK_DOWN);  // from 1 down to 3
  EXPECT_EQ(value(h), 3);
  EXPECT_EQ(host_.notes, (std::vector<Note>{kUp, kChange, kEnd, kDown, kChange, kEnd, kDown, kChange, kEnd}));
  // A read-only spin button takes no typing; the keys go nowhere else.
  host_.clear();
  type(h, "2");
  key(h, 8, VK_BACKSPACE);
  EXPECT_EQ(windowText(h), "3");
  EXPECT_TRUE(host_.notes.empty());
  // Keys it does not use go up; so does every key release.
  key(h, 13, VK_NEWLINE);
  ASSERT_EQ(host_.keys.size(), 1u);
  EXPECT_EQ(host_.keys[0].vk, VK_NEWLINE);
}

TEST_F(SpinButtons, PointerSpinsArrowByArrowAndRefusesValuesOutsideTheLimits) {
  HWND h = spin(SPBS_MASTER | SPBS_READONLY);
  setLimits(h, 1, 30);
  host_.clear();
  ASSERT_TRUE(pm::inputSpinTo(h, 4));
  testing_pm::pump();
  EXPECT_EQ(value(h), 4);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), h);
  EXPECT_EQ(host_.notes,
            (std::vector<Note>{{kId, SPBN_SETFOCUS}, kUp, kChange, kUp, kChange, kUp, kChange, kEnd}));
  host_.clear();
  ASSERT_TRUE(pm::inputSpinTo(h, 2));
  testing_pm::pump();
  EXPECT_EQ(host_.notes, (std::vector<Note>{kDown, kChange, kDown, kChange, kEnd}));
  host_.clear();
  for (LONG outside : {0, 31, -5}) {
    ASSERT_TRUE(pm::inputSpinTo(h, outside));
    testing_pm::pump();
  }
  ASSERT_TRUE(pm::inputSpinTo(h, 2));  // already there
  testing_pm::pump();
  EXPECT_EQ(value(h), 2);
  EXPECT_TRUE(host_.notes.empty());
}

TEST_F(SpinButtons, TypedTextIsTakenByTheQueryAsItsFlagsSay) {
  HWND h = spin();
  setLimits(h, 1, 30);
  struct Case {
    const char* typed;
    USHORT flags;
    BOOL valid;
    LONG value;        // the value the query gives
    const char* text;  // the field afterwards
  };
  const Case cases[] = {
      {"12", SPBQ_ALWAYSUPDATE, TRUE, 12, "12"},
      {"012", SPBQ_UPDATEIFVALID, TRUE, 12, "12"},
      {"17", SPBQ_DONOTUPDATE, TRUE, 17, "17"},
      {"45", SPBQ_ALWAYSUPDATE, FALSE, 30, "30"},  // out of range: the nearest limit
      {"45", SPBQ_UPDATEIFVALID, FALSE, 1, "45"},
      {"-", SPBQ_ALWAYSUPDATE, FALSE, 1, "1"},  // not a number: back to the last value
      {"", SPBQ_DONOTUPDATE, FALSE, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " flags " + std::to_string(c.flags));
    WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
    key(h, 0, VK_END);
    key(h, 0, VK_HOME, KC_SHIFT);
    key(h, 8, VK_BACKSPACE);
    type(h, c.typed);
    BOOL valid = FALSE;
    EXPECT_EQ(value(h, c.flags, &valid), c.value);
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(windowText(h), c.text);
  }
  // A numeric-only spin button refuses letters with a beep.
  pm::clearBeepLog();
  type(h, "x");
  EXPECT_EQ(pm::beepLog().size(), 1u);

  // The window text is the field; setting it is typing by the program.
  WinSetWindowText(h, "7");
  EXPECT_EQ(value(h), 7);
  char buffer[8];
  EXPECT_EQ(sendLong(h, SPBM_QUERYVALUE, buffer, MPFROM2SHORT(sizeof buffer, SPBQ_DONOTUPDATE)), TRUE);
  EXPECT_STREQ(buffer, "7");
}

TEST_F(SpinButtons, ArrayValues) {
  HWND h = spin(SPBS_MASTER);
  const char* days[] = {"Monday", "Tuesday", "Wednesday"};
  EXPECT_EQ(sendLong(h, SPBM_SETARRAY, days, MPFROMLONG(3)), TRUE);
  EXPECT_EQ(windowText(h), "Monday");
  WinSendMsg(h, SPBM_SPINDOWN, MPFROMLONG(1), nullptr);
  EXPECT_EQ(windowText(h), "Wednesday");
  EXPECT_EQ(value(h), 2);
  WinSetWindowText(h, "tuesday");  // any case finds the item
  EXPECT_EQ(value(h), 1);
  EXPECT_EQ(windowText(h), "Tuesday");
  pm::WindowView v = view(h);
  EXPECT_EQ(v.items, (std::vector<std::string>{"Monday", "Tuesday", "Wednesday"}));
  EXPECT_EQ(v.upper, 2);

  EXPECT_EQ(sendLong(h, SPBM_SETARRAY, nullptr, MPFROMLONG(0)), TRUE);
  EXPECT_EQ(sendLong(h, SPBM_SPINUP, MPFROMLONG(1)), FALSE);  // nothing to spin
  setLimits(h, 0, 9);                                         // back to numbers
  EXPECT_EQ(sendLong(h, SPBM_SPINUP, MPFROMLONG(1)), TRUE);
  EXPECT_EQ(value(h), 1);
}

}  // namespace
