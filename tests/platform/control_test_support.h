// Helpers of the built-in controls' tests: an owner window that records the
// notifications (WM_CONTROL) and the keys that travel up to it, keys posted
// as a person's would arrive, and pumping until the queue is empty.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layer_test_support.h"
#include "platform/display/headless/headless_driver.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/pm.h"

namespace testing_ctl {

// One WM_CONTROL the owner received.
struct Note {
  USHORT id;
  USHORT code;
  bool operator==(const Note& o) const { return id == o.id && code == o.code; }
};

inline std::ostream& operator<<(std::ostream& os, const Note& n) {
  return os << "{id " << n.id << ", code 0x" << std::hex << n.code << std::dec << "}";
}

// A key that reached the owner (passed up by the control).
struct PassedKey {
  USHORT fs;
  USHORT ch;
  USHORT vk;
};

class ControlHost {
 public:
  ControlHost() {
    current_ = this;
    WinRegisterClass(0, kClass, ownerProc, 0, 0);
    owner_ = WinCreateWindow(HWND_DESKTOP, kClass, "owner", WS_VISIBLE, 0, 0, 400, 300, 0, HWND_TOP, 1,
                             nullptr, nullptr);
  }
  ~ControlHost() {
    WinDestroyWindow(owner_);
    current_ = nullptr;
  }
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  HWND owner() const { return owner_; }

  // A control of the class as a child of the owner, which also owns it.
  HWND create(PCSZ cls, PCSZ text, ULONG style, USHORT id, LONG cx = 200, LONG cy = 82) {
    return WinCreateWindow(owner_, cls, text, style | WS_VISIBLE, 10, 10, cx, cy, owner_, HWND_TOP, id,
                           nullptr, nullptr);
  }

  std::vector<Note> notes;        // WM_CONTROL, in order
  std::vector<ULONG> noteValues;  // the mp2 of each, as a number
  std::vector<PassedKey> keys;    // WM_CHAR key downs that reached the owner
  // Runs inside the owner's WM_CONTROL, after the note is recorded.
  std::function<void(HWND control, USHORT code)> onNote;
  // The owner's answer to WM_CONTROL.
  bool answer = false;

  void clear() {
    notes.clear();
    noteValues.clear();
    keys.clear();
  }

 private:
  static constexpr PCSZ kClass = "ControlTestOwner";
  static inline ControlHost* current_ = nullptr;

  static MRESULT ownerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ControlHost* host = current_;
    if (host && msg == WM_CONTROL) {
      host->notes.push_back({SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
      host->noteValues.push_back(LONGFROMMP(mp2));
      if (host->onNote) host->onNote(HWNDFROMMP(mp2), SHORT2FROMMP(mp1));
      return MRFROMLONG(host->answer ? TRUE : FALSE);
    }
    if (host && msg == WM_CHAR) {
      USHORT fs = SHORT1FROMMP(mp1);
      if (!(fs & KC_KEYUP)) host->keys.push_back({fs, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)});
      return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }

  HWND owner_ = 0;
};

// A key down and up posted to the control, then pumped.
inline void key(HWND hwnd, USHORT ch, USHORT vk, USHORT fs = 0) {
  USHORT flags = fs | (ch ? KC_CHAR : 0) | (vk ? KC_VIRTUALKEY : 0);
  WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<SHORT>(flags), 1, 0), MPFROM2SHORT(ch, vk));
  WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<SHORT>(flags | KC_KEYUP | KC_PREVDOWN), 1, 0),
             MPFROM2SHORT(ch, vk));
  testing_pm::pump();
}

// Each byte typed as a character.
inline void type(HWND hwnd, const std::string& text) {
  for (unsigned char c : text) key(hwnd, c, c == ' ' ? VK_SPACE : 0);
}

// The clipboard's text, as another program puts it there, and as it is.
inline void setClipboard(const char* text) {
  WinOpenClipbrd(0);
  WinEmptyClipbrd(0);
  WinSetClipbrdData(0, reinterpret_cast<ULONGPTR>(text), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(0);
}
inline std::string clipboard() {
  std::string text;
  pm::headlessDriver().clipboardText(&text);
  return text;
}

inline void post(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  WinPostMsg(hwnd, msg, mp1, mp2);
  testing_pm::pump();
}

inline pm::WindowView view(HWND hwnd) {
  pm::WindowView v;
  EXPECT_TRUE(pm::queryWindowView(hwnd, &v));
  return v;
}

inline std::string windowText(HWND hwnd) {
  char buffer[512];
  WinQueryWindowText(hwnd, sizeof buffer, buffer);
  return buffer;
}

inline SHORT sendShort(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwnd, msg, mp1, mp2)));
}

inline ULONG sendLong(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  return LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2));
}

}  // namespace testing_ctl
