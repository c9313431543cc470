// The sample program under the Qt driver, for the Xvfb check: the sample's
// frame and dialogs as quillet-sample makes them, with two additions for
// the check. The item field is subclassed to refuse "#", and once the
// frame shows, the screen rectangles of the controls the check points at
// are written to layout.txt ("name left top width height", X screen
// pixels) in the current directory. A double click may take up to two
// seconds: on a loaded machine the two clicks of one double click can
// reach the program far apart.
#include <QGuiApplication>
#include <QMetaObject>
#include <QStyleHints>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/display/qt/qt_driver.h"
#include "sample/sample.h"

namespace {

PFNWP itemFieldProc = nullptr;

MRESULT refuseHash(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_CHAR) && SHORT1FROMMP(mp2) == '#') return MRFROMLONG(TRUE);
  return itemFieldProc(hwnd, msg, mp1, mp2);
}

void writeLayout(HWND dlg) {
  LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  std::ofstream out("layout.txt.tmp");
  for (auto [name, id] : {std::pair{"item", sample::IDC_ITEM},
                          {"list", sample::IDC_LIST},
                          {"add", sample::IDC_ADD},
                          {"notes", sample::IDC_NOTES}}) {
    HWND control = WinWindowFromID(dlg, id);
    SWP swp{};
    WinQueryWindowPos(control, &swp);
    POINTL origin{0, 0};
    WinMapWindowPoints(control, HWND_DESKTOP, &origin, 1);
    out << name << ' ' << origin.x << ' ' << screenHeight - (origin.y + swp.cy) << ' ' << swp.cx << ' '
        << swp.cy << '\n';
  }
  out.close();
  std::rename("layout.txt.tmp", "layout.txt");
}

int program(int, char**) {
  QMetaObject::invokeMethod(
      qApp, [] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(2000); },
      Qt::BlockingQueuedConnection);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  sample::registerResources();
  FRAMECDATA fcd{sizeof(FRAMECDATA),
                 FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_TASKLIST, 0,
                 static_cast<USHORT>(sample::ID_FRAME)};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Shopping List", 0, 0, 0, 0, 0, 0, HWND_TOP,
                               sample::ID_FRAME, &fcd, nullptr);
  HWND dlg = WinLoadDlg(frame, frame, sample::ListDlgProc, 0, sample::ID_LISTDLG, nullptr);
  if (!dlg) return 1;
  WinSetWindowUShort(dlg, QWS_ID, static_cast<USHORT>(FID_CLIENT));
  itemFieldProc = WinSubclassWindow(WinWindowFromID(dlg, sample::IDC_ITEM), refuseHash);
  SWP swp{};
  WinQueryWindowPos(dlg, &swp);
  RECTL rect{0, 0, swp.cx, swp.cy};
  WinCalcFrameRect(frame, &rect, FALSE);
  WinSetWindowPos(frame, HWND_TOP, 60, 300, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom,
                  SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, sample::IDC_ITEM));
  SWCNTRL entry{};
  entry.hwnd = frame;
  entry.uchVisibility = SWL_VISIBLE;
  std::strncpy(entry.szSwtitle, "Shopping List", sizeof entry.szSwtitle - 1);
  HSWITCH sw = WinAddSwitchEntry(&entry);
  writeLayout(dlg);
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  WinRemoveSwitchEntry(sw);
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return pm::qt::runWithDisplay(argc, argv, program); }
