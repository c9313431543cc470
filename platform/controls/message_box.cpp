// Message boxes: a modal dialog made at run time with an icon, the text
// and the buttons of its style; every box is kept in the message box log.
#include <algorithm>
#include <string_view>

#include "platform/controls/control_procs.h"
#include "platform/pm_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

struct MessageBoxData : ControlData {
  ULONG style = 0;   // MB_* of the call
  std::string text;  // the message

  void fillView(WindowView& view) const override {
    view.messageBox = true;
    view.messageBoxStyle = style;
    view.messageBoxText = text;
  }
};

std::vector<MessageBoxRecord>& boxLog() {
  static std::vector<MessageBoxRecord> log;
  return log;
}

struct ButtonSpec {
  ULONG id;
  const char* text;
};

std::vector<ButtonSpec> buttonsFor(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL:
      return {{MBID_OK, "~OK"}, {MBID_CANCEL, "~Cancel"}};
    case MB_RETRYCANCEL:
      return {{MBID_RETRY, "~Retry"}, {MBID_CANCEL, "~Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{MBID_ABORT, "~Abort"}, {MBID_RETRY, "~Retry"}, {MBID_IGNORE, "~Ignore"}};
    case MB_YESNO:
      return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}};
    case MB_YESNOCANCEL:
      return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}, {MBID_CANCEL, "~Cancel"}};
    case MB_CANCEL:
      return {{MBID_CANCEL, "~Cancel"}};
    case MB_ENTER:
      return {{MBID_ENTER, "~Enter"}};
    case MB_ENTERCANCEL:
      return {{MBID_ENTER, "~Enter"}, {MBID_CANCEL, "~Cancel"}};
    default:
      return {{MBID_OK, "~OK"}};
  }
}

// What Escape and the frame's Close answer: Cancel where there is one,
// then No, then the only button.
ULONG escapeAnswer(const std::vector<ButtonSpec>& buttons) {
  for (ULONG id : {MBID_CANCEL, MBID_NO})
    for (const ButtonSpec& b : buttons)
      if (b.id == id) return id;
  return buttons.size() == 1 ? buttons.front().id : 0;
}

const char* iconText(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ICONQUESTION:
      return "?";
    case MB_ICONEXCLAMATION:
      return "!";
    case MB_INFORMATION:
      return "i";
    case MB_ERROR:
      return "X";
    default:
      return nullptr;
  }
}

// The characters of a UTF-8 text: every byte but those that continue one.
size_t charCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte at which the text's character `n` starts (its size when shorter).
size_t byteOfChar(std::string_view text, size_t n) {
  for (size_t at = 0; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && n-- == 0) return at;
  return text.size();
}

// Breaks the UTF-8 text into lines of at most `width` characters at spaces.
std::vector<std::string> wrapLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    while (charCount(para) > width) {
      size_t edge = byteOfChar(para, width);
      size_t cut = para.rfind(' ', edge);
      if (cut == std::string::npos || cut == 0) cut = edge;
      lines.push_back(para.substr(0, cut));
      para.erase(0, cut + (cut < para.size() && para[cut] == ' ' ? 1 : 0));
    }
    lines.push_back(para);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

MRESULT messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: {
      ULONG id = SHORT1FROMMP(mp1);
      if (id == DID_CANCEL && SHORT1FROMMP(mp2) == CMDSRC_OTHER) {
        // Escape or Close: answer as the box's style allows.
        auto data = controlData<MessageBoxData>(hwnd);
        ULONG answer = data ? escapeAnswer(buttonsFor(data->style)) : MBID_CANCEL;
        if (!answer) return nullptr;
        id = answer;
      }
      WinDismissDlg(hwnd, id);
      return nullptr;
    }
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

struct Layout {
  LONG cx, cy;
  LONG textX, textY, textCx, textCy;
  LONG buttonY, buttonCx, buttonCy, gap;
};

Layout layoutBox(const std::vector<std::string>& lines, size_t widest, size_t buttons, bool icon) {
  Metrics m = displayMetrics();
  Layout l{};
  LONG margin = m.charWidth * 2;
  l.buttonCx = m.charWidth * 10;
  l.buttonCy = m.charHeight + m.charHeight / 2 + 4;
  l.gap = m.charWidth * 2;
  LONG iconCx = icon ? m.charHeight * 2 + margin : 0;
  l.textCx = std::max<LONG>(static_cast<LONG>(widest) * m.charWidth, m.charWidth * 20);
  l.textCy = static_cast<LONG>(lines.size()) * m.charHeight;
  LONG buttonsCx = static_cast<LONG>(buttons) * l.buttonCx + static_cast<LONG>(buttons - 1) * l.gap;
  LONG inner = std::max(iconCx + l.textCx, buttonsCx);
  l.cx = inner + 2 * margin + 2 * m.dialogBorder;
  l.textX = m.dialogBorder + margin + iconCx;
  l.buttonY = m.dialogBorder + margin;
  l.textY = l.buttonY + l.buttonCy + margin;
  l.cy =
      l.textY + std::max(l.textCy, icon ? m.charHeight * 2 : 0) + margin + m.titleBarHeight + m.dialogBorder;
  return l;
}

HWND createBox(HWND owner, PCSZ text, PCSZ title, ULONG idWindow, ULONG style) {
  Metrics m = displayMetrics();
  std::string message = text ? text : "";
  size_t width = std::max<size_t>(30, static_cast<size_t>(m.screenWidth / 2 / m.charWidth));
  std::vector<std::string> lines = wrapLines(message, width);
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, charCount(line));
  std::vector<ButtonSpec> buttons = buttonsFor(style);
  const char* icon = iconText(style);
  Layout l = layoutBox(lines, widest, buttons.size(), icon != nullptr);

  // Centred on the owner's window; without an owner, on the window the user
  // works in; on the screen when that does not show.
  LONG ox = 0, oy = 0, ocx = m.screenWidth, ocy = m.screenHeight;
  HWND over;
  {
    TreeLock lock;
    over = (owner && owner != HWND_DESKTOP) ? topLevelOf(owner) : activeLocked();
    Window* w = findWindow(over);
    if (!w || over == HWND_DESKTOP || !(w->style & WS_VISIBLE) || w->minimized || w->cx <= 0 || w->cy <= 0)
      over = 0;
  }
  if (over) queryScreenRect(over, &ox, &oy, &ocx, &ocy);
  // Wholly on the screen; one larger than the screen keeps its title bar
  // (the top left corner) on it.
  LONG x = std::clamp<LONG>(ox + (ocx - l.cx) / 2, 0, std::max<LONG>(0, m.screenWidth - l.cx));
  LONG y = std::clamp<LONG>(oy + (ocy - l.cy) / 2, std::min<LONG>(0, m.screenHeight - l.cy),
                            m.screenHeight - l.cy);

  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0, 0};
  HWND box = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title ? title : "", 0, x, y, l.cx, l.cy,
                             owner == HWND_DESKTOP ? 0 : owner, HWND_TOP, idWindow, &fcd, nullptr);
  if (!box) return 0;
  auto data = std::make_shared<MessageBoxData>();
  data->style = style;
  data->text = message;
  {
    TreeLock lock;
    Window* w = findWindow(box);
    w->isDialog = true;
    w->proc = messageBoxProc;
    w->control = data;
  }
  registerRuntimeDialog(box);
  // The icon beside the first line of a text taller than itself.
  LONG iconCy = m.charHeight * 2;
  if (icon)
    WinCreateWindow(box, WC_STATIC, icon, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER,
                    l.textX - m.charHeight * 2 - m.charWidth * 2,
                    l.textY + std::max<LONG>(0, l.textCy - iconCy), m.charHeight * 2, iconCy, box,
                    HWND_BOTTOM, 0xFFF0, nullptr, nullptr);
  WinCreateWindow(box, WC_STATIC, message.c_str(), WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK,
                  l.textX, l.textY, l.textCx, l.textCy, box, HWND_BOTTOM, 0xFFF1, nullptr, nullptr);
  LONG total = static_cast<LONG>(buttons.size()) * l.buttonCx + static_cast<LONG>(buttons.size() - 1) * l.gap;
  LONG bx = (l.cx - total) / 2;
  size_t defaultIndex = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  HWND focus = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    ULONG bstyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0) |
                   (i == defaultIndex ? BS_DEFAULT : 0);
    HWND b = WinCreateWindow(box, WC_BUTTON, buttons[i].text, bstyle, bx, l.buttonY, l.buttonCx, l.buttonCy,
                             box, HWND_BOTTOM, buttons[i].id, nullptr, nullptr);
    if (i == defaultIndex) focus = b;
    bx += l.buttonCx + l.gap;
  }
  setDialogInitialFocus(box, focus);
  return box;
}

}  // namespace

}  // namespace pm::detail

using namespace pm::detail;

ULONG WinMessageBox(HWND /*parent*/, HWND owner, PCSZ text, PCSZ title, ULONG idWindow, ULONG style) {
  assertUnlocked("WinMessageBox");
  {
    TreeLock lock;
    if (!currentThread().queue) {
      debugLog("WinMessageBox: the thread has no message queue");
      return MBID_ERROR;
    }
  }
  HWND box = createBox(owner, text, title, idWindow, style);
  if (!box) return MBID_ERROR;
  size_t entry;
  {
    TreeLock lock;
    boxLog().push_back({box, title ? title : "", text ? text : "", style, 0});
    entry = boxLog().size() - 1;
  }
  notifyChanged(box, pm::kCreated | pm::kContent);
  ULONG answer = WinProcessDlg(box);
  {
    TreeLock lock;
    boxLog()[entry].answer = answer;
  }
  WinDestroyWindow(box);
  return answer;
}

namespace pm {

std::vector<MessageBoxRecord> messageBoxLog() {
  TreeLock lock;
  return boxLog();
}

}  // namespace pm
