// The user's input, as a display driver or the scripted user reports it.
//
// Every call posts into the queue of the thread that owns the target and
// returns at once; the control then acts on its own thread as if a person
// had used it. A call answers false, with the reason in *why when given,
// when a person could not do this now: the window is gone, hidden,
// disabled, or behind a modal window.
#pragma once

#include <string>
#include <vector>

#include "platform/pm_types.h"

namespace pm {

// The parts of a key as WM_CHAR carries them, each of its own type so that
// no two can change places: the character (a Unicode code point), the
// virtual key (VK_*) and the flags (KC_*), each None when there is none.
enum class KeyChar : char32_t { None = 0 };
enum class VirtualKey : USHORT { None = 0 };
enum class KeyFlags : USHORT { None = 0 };
constexpr KeyChar keyChar(char32_t ch) { return static_cast<KeyChar>(ch); }
constexpr VirtualKey virtualKey(USHORT vk) { return static_cast<VirtualKey>(vk); }
constexpr KeyFlags keyFlags(USHORT fs) { return static_cast<KeyFlags>(fs); }

// A key, down and then up, to the target (0: the focus window), with
// extra KC_SHIFT/KC_CTRL/KC_ALT flags in `fs`.
bool inputKey(HWND target, KeyChar ch, VirtualKey vk = VirtualKey::None, KeyFlags fs = KeyFlags::None,
              std::string* why = nullptr);
// A key down only, or up only, with the flags exactly as given.
bool inputRawChar(HWND target, KeyChar ch, VirtualKey vk, KeyFlags fs, UCHAR scan,
                  std::string* why = nullptr);
// Each character of a UTF-8 text as a typed key (LF as the Enter key, a
// tab as Tab), as a keyboard, compose or an input method types them.
// Refused when the text is not valid UTF-8.
bool inputText(HWND target, const std::string& text, std::string* why = nullptr);
// A text dropped on an entry field or editor from another program (UTF-8,
// line ends as they come): it is pasted where it was dropped, through
// EM_PASTE or MLM_PASTE with the text (so a subclass can weigh it).
bool inputDropText(HWND target, const std::string& text, std::string* why = nullptr);

// A click with the pointer on a button (push, check, radio).
bool inputClick(HWND control, std::string* why = nullptr);
// The pointer moves the focus to the control.
bool inputFocus(HWND control, std::string* why = nullptr);
// A click on list item `index` (selects it), and a double click.
bool inputSelectItem(HWND list, int index, std::string* why = nullptr);
bool inputEnterItem(HWND list, int index, std::string* why = nullptr);
// A combination box's list item chosen.
bool inputComboSelect(HWND combo, int index, std::string* why = nullptr);
// A spin button's arrows until the value is reached.
bool inputSpinTo(HWND spin, LONG value, std::string* why = nullptr);
// A selection made with the pointer in an entry field or MLE.
bool inputEditSelection(HWND edit, LONG anchor, LONG cursor, std::string* why = nullptr);

// A menu item chosen from a menu bar or a showing popup menu.
bool inputMenuItem(HWND menu, USHORT id, std::string* why = nullptr);
// A popup menu dismissed without a choice.
bool inputDismissMenu(HWND menu, std::string* why = nullptr);
// The frame's system commands: SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE.
bool inputSysCommand(HWND frame, USHORT command, std::string* why = nullptr);
// The user moved or sized a frame (desktop coordinates), through the window
// manager: taken also while the frame is disabled or a modal window holds it.
bool inputMoveSize(HWND frame, LONG x, LONG y, LONG cx, LONG cy, std::string* why = nullptr);

// Where a context menu was asked for.
enum class MenuFrom { Pointer, Keyboard };

// The pointer over a window (window coordinates); right button or menu key.
bool inputMouseMove(HWND hwnd, LONG x, LONG y, std::string* why = nullptr);
bool inputContextMenu(HWND hwnd, LONG x, LONG y, MenuFrom from, std::string* why = nullptr);
// The drag button pressed and moved on a window: WM_BEGINDRAG.
bool inputBeginDrag(HWND hwnd, LONG x, LONG y, std::string* why = nullptr);

// A colour or font dropped on a window from a palette.
bool inputPresParam(HWND hwnd, ULONG id, const std::vector<BYTE>& value, std::string* why = nullptr);

// Files dragged from another program and dropped on a window: the window
// sees DM_DRAGOVER and, when it accepts, DM_DROP with one DRM_OS2FILE item
// per file.
bool inputDropFiles(HWND target, const std::vector<std::string>& paths, std::string* why = nullptr);

// While a drag runs (DrgDrag on some thread): the pointer carries it over
// a window of the program (DM_DRAGOVER; `accepted`, when given, waits for
// the answer, so a display driver passes none), drops it there (DM_DROP if the last DM_DRAGOVER accepted it),
// drops it outside the program (the driver hands its files to the other
// program), or the drag is cancelled (Escape). False when no drag runs.
bool dragInProgress();
bool inputDragOver(HWND target, bool* accepted = nullptr, std::string* why = nullptr);
bool inputDragDrop(HWND target, std::string* why = nullptr);
bool inputDragOutside(std::string* why = nullptr);
bool inputDragCancel(std::string* why = nullptr);

// The desktop session ends: WM_QUIT to every queue not excluded.
void inputShutdown();

}  // namespace pm
