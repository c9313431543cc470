// How soon the program shows another program's change of its module,
// headless:
//
//   bench_watch_latency [--repeat R]
//
// starts Quillet in a temporary folder on one module and R times (20)
// changes that module behind its back, each way in turn: a sync tool's
// temporary file renamed over it, and a record added in place through the
// store, as qnb add does. Each time is from the change to the moment the
// main list holds the new record, looked at every millisecond. Prints the
// median and the slowest of each way, against the goal of one second.
//
// Not a test: nothing is asserted.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/view.h"
#include "platform/pm.h"
#include "platform/robot/robot.h"
#include "shell/quillet.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pm::robot::Robot;
using pm::robot::Target;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "bench_watch_latency: %s failed\n", what);
  std::fflush(nullptr);
  std::_Exit(2);
}

// Adds a record to the module at `path` as another program would: through
// a Module of its own.
void addRecord(const std::string& path, const std::string& name) {
  auto m = std::make_unique<Module>();
  check(readModuleIndex(path.c_str(), m.get()) == IndexRead::Loaded, "reading the module");
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 0, sizeof(DATA));
  copyString(rec->noteName, name);
  copyString(rec->noteText, "Added behind the program's back.");
  int n = countRecords(m->recIndex);
  check(appendRecord(*m, n, static_cast<int16_t>(n), *rec) == 1, "adding a record");
}

// A sync tool's way: the module with one more record written to a
// temporary file beside it, which is renamed over it.
void syncRecord(const std::string& path, const std::string& name) {
  std::string temp = path + ".syncing";
  fs::copy_file(path, temp, fs::copy_options::overwrite_existing);
  addRecord(temp, name);
  fs::rename(temp, path);
}

// Milliseconds until the main list holds `count` names.
double untilShown(Robot& robot, size_t count, Clock::time_point since) {
  HWND list = robot.find(Target::dialog(256).withControl(1000));
  for (;;) {
    pm::WindowView view;
    if (pm::queryWindowView(list, &view) && view.items.size() == count)
      return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    check(Clock::now() - since < std::chrono::seconds(30), "the list showing the change");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void print(const char* way, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s median %7.1f ms   slowest %7.1f ms   goal 1000 ms: %s\n", way, ms[ms.size() / 2],
              ms.back(), ms.back() < 1000 ? "met" : "missed");
}

void person(int repeat, const std::string& module, const fs::path& folder) {
  Robot robot;
  check(robot.waitFor(Target::dialog(256)).ok(), "the main window");
  check(robot.waitIdle().ok(), "the program at rest");
  std::vector<double> synced, added;
  size_t count = 1;
  for (int r = 0; r < repeat; ++r) {
    bool sync = r % 2 == 0;
    auto start = Clock::now();
    (sync ? syncRecord : addRecord)(module, "Record " + std::to_string(r));
    (sync ? synced : added).push_back(untilShown(robot, ++count, start));
    check(robot.waitIdle().ok(), "the program at rest again");
  }
  print("renamed over by a sync tool", synced);
  print("a record added in place", added);
  std::fflush(stdout);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 20;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(2, std::atoi(argv[++i]));
  fs::path folder = fs::temp_directory_path() / ("quillet-watch-bench-" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(folder / "config", ec);
  std::string module = (folder / "NOTES.QNB").string();
  check(!ec && createModule(module.c_str(), 1000) == 1, "making the module");
  addRecord(module, "First");
  DATAMOD list[MAXMODS] = {};
  copyString(list[0].noteText, module);
  check(writeQNBFile((folder / "QUILLET.DAT").string(), list) == 1, "writing the module list");
  check(chdir(folder.c_str()) == 0, "entering the folder");
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  pm::robot::programStarting();
  std::thread user(person, repeat, module, folder);
  user.detach();
  char name[] = "quillet";
  char* args[] = {name, nullptr};
  return quilletMain(1, args);
}
