// quillet-sample: the layer's own sample program. With --script it is
// played by the scripted user; with a display and the Qt driver it runs
// as a desktop program; otherwise it plays its demo script headless.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/robot/runner.h"
#include "sample/sample.h"

#ifdef QUILLET_HAVE_QT
#include "platform/display/qt/qt_driver.h"
#endif

namespace sample {

namespace {

// A short session: typing, a spin, a check box, a selection, a message
// box answered, and the end.
constexpr const char* kDemoScript = R"(# The sample's demo, played headless.
wait dialog 101
type dialog 101 control 202 "Milk"
spin dialog 101 control 208 to 2
click dialog 101 control 203
type dialog 101 control 202 "Bread"
check dialog 101 control 206 on
key Enter
expect items dialog 101 control 204 "2 x Milk" "1 x Bread !"
expect text dialog 101 control 214 "2 items"
select dialog 101 control 204 item "2 x Milk"
click dialog 101 control 205
answer "Remove Item?" Yes
expect items dialog 101 control 204 "1 x Bread !"
close frame 100
answer "Quit" No
expect exit 0
)";

// The frame sized around its client dialog, shown and in the Window List.
HSWITCH showFrame(HWND frame, HWND dlg) {
  WinSetWindowUShort(dlg, QWS_ID, static_cast<USHORT>(FID_CLIENT));
  SWP swp{};
  WinQueryWindowPos(dlg, &swp);
  RECTL rect{0, 0, swp.cx, swp.cy};
  WinCalcFrameRect(frame, &rect, FALSE);
  WinSetWindowPos(frame, HWND_TOP, 60, 80, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom,
                  SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, IDC_ITEM));
  SWCNTRL entry{};
  entry.hwnd = frame;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  std::strncpy(entry.szSwtitle, "Shopping List", sizeof entry.szSwtitle - 1);
  return WinAddSwitchEntry(&entry);
}

}  // namespace

int sampleMain(int argc, char** argv) {
  HAB hab = WinInitialize(0);
  if (!hab) return 1;
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return 1;
  }
  registerResources();
  FRAMECDATA fcd{sizeof(FRAMECDATA),
                 FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_TASKLIST, 0,
                 static_cast<USHORT>(ID_FRAME)};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Shopping List", 0, 0, 0, 0, 0, 0, HWND_TOP, ID_FRAME,
                               &fcd, nullptr);
  HWND dlg = frame ? WinLoadDlg(frame, frame, ListDlgProc, 0, ID_LISTDLG, nullptr) : 0;
  if (!dlg) {
    if (frame) WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 1;
  }
  HSWITCH entry = showFrame(frame, dlg);
  if (argc > 1) loadStartFile(dlg, argv[1]);
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  WinRemoveSwitchEntry(entry);
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

}  // namespace sample

namespace {

constexpr const char* kUsageLine = "Usage: quillet-sample [--headless] [--script FILE] [LIST]";

void usage() {
  std::printf("%s\n", kUsageLine);
  std::puts(
      "The platform layer's sample program: a shopping list.\n"
      "\n"
      "  LIST                 load the shopping list from this file\n"
      "  --headless           run without a display; without --script the demo\n"
      "                       script is played\n"
      "  --script FILE        play FILE through the scripted user (see README)\n"
      "  -h, --help           show this help and exit\n"
      "  --                   what follows is not an option\n"
      "\n"
      "Without a display the demo script is played headless.");
}

int refuseCommandLine(const std::string& what) {
  std::fprintf(stderr, "quillet-sample: %s\n%s\nTry 'quillet-sample --help' for more information.\n",
               what.c_str(), kUsageLine);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    }
    if (arg == "--script")
      ++i;  // its file, whatever its name
    else if (arg != "--headless" && arg.rfind("--script=", 0) != 0 && arg.size() > 1 && arg[0] == '-')
      return refuseCommandLine("unknown option '" + arg + "'");
  }
  pm::robot::CommandLine line = pm::robot::parseCommandLine(argc, argv);
  if (!line.error.empty()) return refuseCommandLine(line.error);
  if (line.script) return pm::robot::runScripted(*line.script, sample::sampleMain, line.programArgs);

  if (!line.headless) {
#ifdef QUILLET_HAVE_QT
    // The Qt driver shows the program when there is a display.
    if (pm::qt::displayAvailable()) {
      std::vector<char*> args;
      for (std::string& a : line.programArgs) args.push_back(a.data());
      args.push_back(nullptr);
      return pm::qt::runWithDisplay(static_cast<int>(args.size() - 1), args.data(), sample::sampleMain);
    }
    std::puts("quillet-sample: no display; playing the demo script headless");
#else
    std::puts("quillet-sample: no display driver in this build; playing the demo script headless");
#endif
  } else {
    std::puts("quillet-sample: headless without a script; playing the demo script");
  }
  return pm::robot::runScriptText("demo", sample::kDemoScript, sample::sampleMain, line.programArgs);
}
