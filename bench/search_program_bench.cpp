// The whole accumulative text search in the program, headless, for
// bench/search_bench.sh:
//
//   bench_search_program LIST NEEDLE [--fold] [--repeat R] [--cold]
//
// starts Quillet headless in a temporary folder holding a copy of LIST (a
// module list of full paths, such as the search corpus's QUILLET.DAT),
// its settings and user profile there too, and R times (5) asks for an
// accumulative text search of NEEDLE (--fold: not case sensitive) as a
// person does: Search, the string, "Accumulative search", OK. Each time is
// from the click on OK to the moment the program waits for input again
// with the count in the results window's title (or "No matches found!"
// shown); the results window is closed with Quit before the next. Prints
// the best and the median time, the results counted and the peak memory
// growth of the process during a search (its high-water mark, reset before
// each OK, less its size then). With --cold the modules' own pages are
// dropped from the page cache before each OK (posix_fadvise DONTNEED, not
// timed), nothing else's. The first search is printed apart (first=): it
// finds the modules' encodings, which the program keeps from then on.
//
// Not a test: nothing is asserted.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/view.h"
#include "platform/pm.h"
#include "platform/robot/robot.h"
#include "shell/quillet.h"
#include "store/module_list.h"

namespace {

using Clock = std::chrono::steady_clock;
using pm::robot::Outcome;
using pm::robot::Robot;
using pm::robot::Target;

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0 && line[std::strlen(key)] == ':')
      return std::atol(line.c_str() + std::strlen(key) + 1);
  return -1;
}

// The high-water mark starts again at the present size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void check(const Outcome& o, const char* what) {
  if (o) return;
  std::fprintf(stderr, "bench_search_program: %s: %s\n", what, o.message().c_str());
  std::fflush(nullptr);
  std::_Exit(2);
}

struct Options {
  std::string needle;
  bool fold = false;
  int repeat = 5;
  bool cold = false;
  std::vector<std::string> modules;  // of the list
};

// Drops the files' own pages from the page cache.
void evict(const std::vector<std::string>& files) {
  for (const std::string& f : files) {
    int fd = open(f.c_str(), O_RDONLY);
    if (fd < 0) continue;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

struct Run {
  double seconds;
  std::string title;
  long growthKb;
};

Run searchOnce(Robot& robot, const Options& o) {
  Target main = Target::dialog(256), request = Target::dialog(4), results = Target::dialog(690);
  check(robot.click(main.withControl(1004)), "Search");
  check(robot.waitFor(request), "the search dialog");
  check(robot.key(request.withControl(701), {"Ctrl+A"}), "select the string");
  check(robot.type(request.withControl(701), o.needle), "type the string");
  check(robot.setCheck(request.withControl(607), 1), "Accumulative search");
  check(robot.setCheck(request.withControl(604), o.fold ? 0 : 1), "Case Sensitive");
  check(robot.setCheck(request.withControl(606), 0), "Current module only");
  check(robot.waitIdle(), "idle before OK");
  if (o.cold) evict(o.modules);
  long before = statusKb("VmRSS");
  resetPeak();
  auto start = Clock::now();
  check(robot.click(request.withControl(443)), "OK");
  check(robot.waitIdle(), "the search");
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  long growth = statusKb("VmHWM") - before;
  Run run{seconds, "", growth};
  HWND box = robot.find(Target::messageBox("Attention ..."));
  if (box) {
    run.title = "No matches found!";
    check(robot.answer("Attention ...", "OK"), "No matches found!");
  } else {
    pm::WindowView view;
    pm::queryWindowView(robot.find(results), &view);
    run.title = view.text;
    check(robot.click(results.withControl(696)), "Quit");
  }
  check(robot.waitGone(results), "the results window closing");
  return run;
}

// Plays the searches, prints the figures and ends the process (with the
// program's folder gone).
void person(const Options& o, const std::filesystem::path& folder) {
  Robot robot;
  check(robot.waitFor(Target::dialog(256)), "the main window");
  Run first = searchOnce(robot, o);  // the modules' encodings found and kept
  std::vector<Run> runs;
  for (int r = 0; r < o.repeat; ++r) runs.push_back(searchOnce(robot, o));
  std::vector<double> times;
  long growth = first.growthKb;
  for (const Run& r : runs) {
    times.push_back(r.seconds);
    growth = std::max(growth, r.growthKb);
  }
  std::sort(times.begin(), times.end());
  std::printf("best=%.4f median=%.4f first=%.4f result=\"%s\" peak_growth_mb=%.1f\n", times.front(),
              times[times.size() / 2], first.seconds, runs.back().title.c_str(), growth / 1024.0);
  std::fflush(stdout);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_search_program LIST NEEDLE [--fold] [--repeat R] [--cold]\n");
    return 2;
  }
  Options o;
  o.needle = argv[2];
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fold") == 0)
      o.fold = true;
    else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
      o.repeat = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--cold") == 0)
      o.cold = true;
  }
  DATAMOD list[MAXMODS];
  if (!readQNBFile(argv[1], list)) {
    std::fprintf(stderr, "bench_search_program: cannot read %s\n", argv[1]);
    return 2;
  }
  for (const DATAMOD& m : list)
    if (m.noteText[0]) o.modules.emplace_back(m.noteText);
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("quillet-bench-" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(folder / "config", ec);
  fs::copy_file(argv[1], folder / "QUILLET.DAT", ec);
  if (ec || chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "bench_search_program: cannot set up %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return 2;
  }
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  pm::robot::programStarting();
  std::thread user(person, o, folder);
  user.detach();
  char name[] = "quillet";
  char* args[] = {name, nullptr};
  return quilletMain(1, args);
}
