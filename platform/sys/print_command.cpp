// The printer as a command (lp by default): run without a shell, in a
// process group of its own, with the job on its standard input. A command
// that has not ended by the deadline is ended, so no print waits for ever.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/sys/print_destination.h"

extern char** environ;

namespace pm::detail {

namespace {

// How long an ended command has after SIGTERM before SIGKILL.
constexpr auto kTermGrace = std::chrono::seconds(2);
constexpr auto kExitPoll = std::chrono::milliseconds(20);

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The full path of a command: as given when it holds a "/", else the first
// match along PATH. Empty PATH entries (the current directory) are not
// searched. Empty when there is none.
std::string findCommand(const std::string& name) {
  if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      if (isExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Starts the command with `input` as its standard input and its output
// discarded, leader of a new process group; -1 when it cannot start.
pid_t spawnCommand(const std::vector<std::string>& words, int input) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t child = -1;
  int rc = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return rc == 0 ? child : -1;
}

// Reaps the child if it has ended by the deadline: its wait status, or -1
// when it still runs then.
int waitUntil(pid_t child, PrintClock::time_point deadline) {
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (pidfd >= 0) close(pidfd);
      return status;
    }
    if (done < 0 && errno != EINTR) {
      if (pidfd >= 0) close(pidfd);
      return 0x7F00;  // not ours to wait for: taken as failed
    }
    auto now = PrintClock::now();
    if (now >= deadline) break;
    if (pidfd >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      pollfd p{pidfd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(std::min<long long>(left + 1, 60 * 60 * 1000)));
    } else {
      std::this_thread::sleep_for(std::min<PrintClock::duration>(kExitPoll, deadline - now));
    }
  }
  if (pidfd >= 0) close(pidfd);
  return -1;
}

// Ends the command's process group: SIGTERM, a grace for the command to
// end, then SIGKILL for whatever of the group is left.
void endCommand(pid_t child) {
  kill(-child, SIGTERM);
  bool ended = waitUntil(child, PrintClock::now() + kTermGrace) != -1;
  kill(-child, SIGKILL);
  if (ended) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

class PrintCommand : public PrintDestination {
 public:
  explicit PrintCommand(std::vector<std::string> argv) : argv_(std::move(argv)) {}

  // The job goes in an anonymous file, so a command that stops reading
  // early can neither block us nor signal us.
  Delivery deliver(const std::string& job, PrintClock::time_point deadline) override {
    int input = memfd_create("quillet-print-job", MFD_CLOEXEC);
    if (input < 0) return Delivery::Refused;
    if (!writeAll(input, job.data(), job.size()) || lseek(input, 0, SEEK_SET) != 0) {
      close(input);
      return Delivery::Refused;
    }
    pid_t child = spawnCommand(argv_, input);
    close(input);
    if (child < 0) return Delivery::Refused;
    int status = waitUntil(child, deadline);
    if (status == -1) {
      endCommand(child);
      return Delivery::TimedOut;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Delivery::Taken : Delivery::Refused;
  }

 private:
  std::vector<std::string> argv_;  // argv[0] a full path
};

}  // namespace

std::unique_ptr<PrintDestination> openPrintCommand(std::vector<std::string> argv) {
  if (argv.empty()) return nullptr;
  std::string command = findCommand(argv[0]);
  if (command.empty()) return nullptr;
  argv[0] = command;
  return std::make_unique<PrintCommand>(std::move(argv));
}

}  // namespace pm::detail
