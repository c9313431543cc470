// quillet: picks the display (the Qt driver when there is a display, the
// headless driver for scripted runs) and starts the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pm.h"
#include "platform/robot/runner.h"
#include "shell/quillet.h"
#include "store/demo.h"
#include "store/module_list.h"

#ifdef QUILLET_HAVE_QT
#include "platform/display/qt/qt_driver.h"
#endif

namespace {

void usage() {
  std::puts(
      "Usage: quillet [OPTION]... [MODULE]\n"
      "A note database: named plain-text records kept in module files.\n"
      "\n"
      "  MODULE               work on this module file (ending in the module\n"
      "                       extension, .QNB by default) for this run only\n"
      "  --headless           run without a display (with --script)\n"
      "  --script FILE        play FILE through the scripted user (see README)\n"
      "  --make-demo DIR      create DIR with two sample modules and their list\n"
      "  --help               show this help and exit\n"
      "  --version            show the version and exit\n"
      "\n"
      "The module list QUILLET.DAT and the settings QUILLET.INI are kept in the\n"
      "current directory; the user's extension setting in\n"
      "$XDG_CONFIG_HOME/quillet/user.ini.");
}

bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

int makeDemoFolder(const char* dir) {
  PrfQueryProfileString(HINI_USERPROFILE, "QLT21", "FILEEXT", ".QNB", EXTENTION, sizeof EXTENTION);
  if (!makeDemo(dir)) {
    std::fprintf(stderr, "quillet: could not create the demo folder %s\n", dir);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0) {
      usage();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("Quillet ver. 3.2");
      return 0;
    }
    if (std::strcmp(argv[i], "--make-demo") == 0) {
      if (i + 1 >= argc) {
        std::fputs("quillet: --make-demo needs a folder\n", stderr);
        return 2;
      }
      return makeDemoFolder(argv[i + 1]);
    }
  }
  pm::robot::CommandLine line = pm::robot::parseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "quillet: %s (try --help)\n", line.error.c_str());
    return 2;
  }
  if (line.script) return pm::robot::runScripted(*line.script, quilletMain, line.programArgs);
  if (!line.headless && hasDisplay()) {
#ifdef QUILLET_HAVE_QT
    std::vector<char*> args;
    for (std::string& a : line.programArgs) args.push_back(a.data());
    args.push_back(nullptr);
    return pm::qt::runWithDisplay(static_cast<int>(args.size() - 1), args.data(), quilletMain);
#else
    std::fputs("quillet: this build has no display driver; use --headless --script FILE\n", stderr);
    return 1;
#endif
  }
  if (!line.headless) {
    std::fputs("quillet: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
               "use --headless --script FILE\n",
               stderr);
    return 1;
  }
  // Headless without a script: nobody could ever answer the program.
  std::fputs("quillet: --headless needs --script FILE\n", stderr);
  return 2;
}
