// The printer device "PRN": a job collected in memory and delivered on
// close to a file or to a print command, never through a shell, or else
// laid out in pages and handed to the print server as a PDF.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/pm_dos.h"
#include "platform/sys/print_on_server.h"

extern char** environ;

namespace pm {

struct PrinterStream {
  int fd = -1;                    // the file the job is appended to, or -1
  std::vector<std::string> argv;  // the command, argv[0] a full path
  bool server = false;            // the job goes to the print server as pages
  std::string destination;        // the server's destination; empty: the default
  std::string job;                // the bytes written so far
};

namespace {

constexpr size_t kPrinterLogLimit = 8u << 20;

struct PrinterLog {
  std::mutex mutex;
  std::deque<std::string> jobs;  // delivered jobs, oldest first
  size_t bytes = 0;              // their total size
};

PrinterLog& printerLogState() {
  static PrinterLog* const log = new PrinterLog();
  return *log;
}

void logJob(const std::string& job) {
  PrinterLog& log = printerLogState();
  std::lock_guard lock(log.mutex);
  log.jobs.push_back(job);
  log.bytes += job.size();
  while (log.bytes > kPrinterLogLimit && log.jobs.size() > 1) {
    log.bytes -= log.jobs.front().size();
    log.jobs.pop_front();
  }
}

std::vector<std::string> splitWords(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

bool isExecutableFile(const std::string& path) {
  struct stat info{};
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

PrinterStream* openCommand(std::vector<std::string> argv) {
  if (argv.empty()) return nullptr;
  std::string command = findCommand(argv[0]);
  if (command.empty()) return nullptr;
  auto* stream = new (std::nothrow) PrinterStream();
  if (stream == nullptr) return nullptr;
  argv[0] = command;
  stream->argv = std::move(argv);
  return stream;
}

PrinterStream* openFile(const char* path) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  auto* stream = new (std::nothrow) PrinterStream();
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  stream->fd = fd;
  return stream;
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

bool deliverToFile(PrinterStream& stream) {
  bool sent = writeAll(stream.fd, stream.job.data(), stream.job.size());
  if (close(stream.fd) != 0) sent = false;
  stream.fd = -1;
  return sent;
}

// Runs the command with the job as its standard input (an anonymous file,
// so a command that stops reading early cannot block or signal us) and its
// output discarded; true when it exits with status 0.
bool runCommand(const std::vector<std::string>& words, int input) {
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
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  int rc = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return false;

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool deliverToCommand(const PrinterStream& stream) {
  int input = memfd_create("quillet-print-job", MFD_CLOEXEC);
  if (input < 0) return false;
  bool sent = writeAll(input, stream.job.data(), stream.job.size()) &&
              lseek(input, 0, SEEK_SET) == 0 && runCommand(stream.argv, input);
  close(input);
  return sent;
}

PrinterStream* openServer() {
  auto* stream = new (std::nothrow) PrinterStream();
  if (stream == nullptr) return nullptr;
  stream->server = true;
  stream->destination = detail::chosenDestination();
  return stream;
}

}  // namespace

PrinterStream* openPrinter() {
  const char* target = std::getenv("QUILLET_PRINTER");
  if (target == nullptr || *target == '\0') return openServer();
  if (*target == '|') return openCommand(splitWords(target + 1));
  return openFile(target);
}

bool printerWrite(PrinterStream* stream, const void* data, size_t size) {
  if (stream == nullptr || (data == nullptr && size > 0)) return false;
  try {
    stream->job.append(static_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool closePrinter(PrinterStream* stream, std::string* problem) {
  if (problem != nullptr) problem->clear();
  if (stream == nullptr) return false;
  bool sent = true;
  if (stream->fd >= 0) {
    sent = deliverToFile(*stream);
  } else if (stream->job.empty()) {
    sent = true;
  } else if (stream->server) {
    sent = detail::printOnServer(stream->job, stream->destination, problem);
  } else {
    sent = deliverToCommand(*stream);
  }
  if (sent && !stream->job.empty()) logJob(stream->job);
  delete stream;
  return sent;
}

std::string printerLog() {
  PrinterLog& log = printerLogState();
  std::lock_guard lock(log.mutex);
  std::string bytes;
  bytes.reserve(log.bytes);
  for (const std::string& job : log.jobs) bytes += job;
  return bytes;
}

void clearPrinterLog() {
  PrinterLog& log = printerLogState();
  std::lock_guard lock(log.mutex);
  log.jobs.clear();
  log.bytes = 0;
}

}  // namespace pm
