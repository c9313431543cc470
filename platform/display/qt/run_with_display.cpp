// The entry point of programs under the Qt driver.
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/display/qt/qt_driver.h"
#include "platform/win/process_exit.h"

namespace pm::qt {

namespace {

int signalPipe[2] = {-1, -1};

void onScreenshotSignal(int) {
  char byte = 1;
  ssize_t ignored = write(signalPipe[1], &byte, 1);
  (void)ignored;
}

// SIGUSR1 writes the screenshots; the handler only wakes the Qt thread.
void screenshotsOnSignal(QtDriver* driver, const QString& dir) {
  if (pipe(signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [driver, dir] {
    char buffer[16];
    ssize_t ignored = read(signalPipe[0], buffer, sizeof buffer);
    (void)ignored;
    driver->writeScreenshots(dir);
  });
  struct sigaction action {};
  action.sa_handler = onScreenshotSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace

int runWithDisplay(int argc, char** argv, int (*programMain)(int, char**)) {
  static int qtArgc = argc;  // QApplication keeps a reference
  auto* app = new QApplication(qtArgc, argv);
  app->setQuitOnLastWindowClosed(false);
  // The desktop finds the program's entry (and so its icon) by this name.
  QGuiApplication::setDesktopFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  // Never destroyed: threads that outlive the event loop may still reach it.
  auto* driver = new QtDriver();
  setDisplayDriver(driver);
  QString dir = QString::fromLocal8Bit(qgetenv("QUILLET_SCREENSHOTS"));
  if (!dir.isEmpty()) {
    driver->setScreenshotDir(dir);
    screenshotsOnSignal(driver, dir);
  }
  detail::setProcessExitHook([driver](int status) { driver->requestExit(status); });
  std::thread program([driver, argc, argv, programMain] { driver->requestExit(programMain(argc, argv)); });
  program.detach();
  int status = QApplication::exec();
  driver->flush();
  if (!dir.isEmpty()) driver->writeScreenshots(dir);
  driver->stop();
  std::fflush(nullptr);
  std::_Exit(status & 0xFF);
}

}  // namespace pm::qt
