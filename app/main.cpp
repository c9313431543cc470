// quillet: picks the display (the Qt driver when there is a display, the
// headless driver for scripted runs) and starts the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/demo.h"
#include "platform/pm.h"
#include "platform/robot/runner.h"
#include "services/shell_globals.h"
#include "shell/quillet.h"
#include "store/module_list.h"
#include "store/store_io.h"

#ifdef QUILLET_HAVE_QT
#include "platform/display/qt/qt_driver.h"
#endif

namespace {

constexpr const char* kUsageLine = "Usage: quillet [OPTION]... [MODULE]";

void usage() {
  std::printf("%s\n", kUsageLine);
  std::puts(
      "A note database: named plain-text records kept in module files.\n"
      "\n"
      "  MODULE               work on this module file (ending in the module\n"
      "                       extension, .QNB by default) for this run only\n"
      "  --desktop            keep the module list and settings in Quillet's own\n"
      "                       folder, $XDG_DATA_HOME/quillet (~/.local/share/quillet),\n"
      "                       instead of the current directory; the desktop menu\n"
      "                       and the file manager start Quillet so\n"
      "  --headless           run without a display (with --script)\n"
      "  --script FILE        play FILE through the scripted user (see README)\n"
      "  --make-demo DIR      create DIR with two sample modules and their list\n"
      "  -h, --help           show this help and exit\n"
      "  --version            show the version and exit\n"
      "  --                   what follows is not an option (a module named \"-x.QNB\")\n"
      "\n"
      "The module list QUILLET.DAT and the settings QUILLET.INI are kept in the\n"
      "current directory (with --desktop, in Quillet's own folder); the user's\n"
      "extension setting in $XDG_CONFIG_HOME/quillet/user.ini. See quillet(1).");
}

// A wrong command line: what is wrong, the usage line, status 2.
int refuseCommandLine(const std::string& what) {
  std::fprintf(stderr, "quillet: %s\n%s\nTry 'quillet --help' for more information.\n", what.c_str(),
               kUsageLine);
  return 2;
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

// --desktop: the run changes into Quillet's own folder; the files named
// on the command line (the module, a script) stay the same files.
bool enterDesktopFolder(int argc, char** argv, std::vector<std::string>* storage) {
  storage->reserve(static_cast<size_t>(argc));  // argv points into it
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.rfind("--script=", 0) == 0) {
      storage->push_back("--script=" + fullPath(arg.substr(9)));
      argv[i] = storage->back().data();
    } else if (!options || arg.empty() || arg[0] != '-') {
      storage->push_back(fullPath(arg));
      argv[i] = storage->back().data();
    }
  }
  std::string error;
  if (enterFolder(desktopDataFolder(), &error)) return true;
  std::fprintf(stderr, "quillet: cannot use Quillet's own folder: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  storeStartUp();
  // The options are read up to "--"; --desktop is taken out, the layer's
  // own (--headless, --script) are left for parseCommandLine.
  std::vector<char*> args(argv, argv + argc);
  std::vector<std::string> fullPaths;  // what args points to in place of argv
  bool desktop = false;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--") break;
    if (arg == "--desktop") {
      desktop = true;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i--));
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else if (arg == "--version") {
      std::puts(PROGRAM_TITLE);
      return 0;
    } else if (arg == "--make-demo") {
      if (i + 1 >= args.size()) return refuseCommandLine("--make-demo needs a folder");
      return makeDemoFolder(args[i + 1]);
    } else if (arg == "--script") {
      ++i;  // its file, whatever its name
    } else if (arg != "--headless" && arg.rfind("--script=", 0) != 0 && arg.size() > 1 && arg[0] == '-') {
      return refuseCommandLine("unknown option '" + arg + "'");
    }
  }
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  if (desktop && !enterDesktopFolder(argc, argv, &fullPaths)) return 1;
  pm::robot::CommandLine line = pm::robot::parseCommandLine(argc, argv);
  if (!line.error.empty()) return refuseCommandLine(line.error);
  if (line.script) return pm::robot::runScripted(*line.script, quilletMain, line.programArgs);
  if (!line.headless && hasDisplay()) {
#ifdef QUILLET_HAVE_QT
    std::vector<char*> qtArgs;
    for (std::string& a : line.programArgs) qtArgs.push_back(a.data());
    qtArgs.push_back(nullptr);
    return pm::qt::runWithDisplay(static_cast<int>(qtArgs.size() - 1), qtArgs.data(), quilletMain);
#else
    std::fputs("quillet: this build has no display driver; use --headless --script FILE\n", stderr);
    return 1;
#endif
  }
  if (!line.headless) {
    std::fputs(
        "quillet: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
        "use --headless --script FILE\n",
        stderr);
    return 1;
  }
  // Headless without a script: nobody could ever answer the program.
  return refuseCommandLine("--headless needs --script FILE");
}
