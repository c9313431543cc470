// The printer as a file the jobs are appended to. Every open and write is
// non-blocking, so a FIFO nobody reads, or a reader that stops, costs the
// job at the deadline and never a thread for ever.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/sys/print_destination.h"

namespace pm::detail {

namespace {

constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// How often a FIFO is tried again for a reader.
constexpr auto kReaderRetry = std::chrono::milliseconds(50);

int millisecondsLeft(PrintClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrintClock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 60 * 60 * 1000));
}

// SIGPIPE held back on this thread while it writes: a reader that went away
// is a refused job, not the end of the program.
class QuietPipe {
 public:
  QuietPipe() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old_);
  }
  ~QuietPipe() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    timespec none{0, 0};
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  QuietPipe(const QuietPipe&) = delete;
  QuietPipe& operator=(const QuietPipe&) = delete;

 private:
  sigset_t old_;
};

class PrintFile : public PrintDestination {
 public:
  PrintFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~PrintFile() override {
    if (fd_ >= 0) close(fd_);
  }

  Delivery deliver(const std::string& job, PrintClock::time_point deadline) override {
    if (fd_ < 0 && !waitForReader(deadline)) return Delivery::TimedOut;
    if (fd_ < 0) return Delivery::Refused;
    QuietPipe quiet;
    const char* data = job.data();
    size_t size = job.size();
    while (size > 0) {
      ssize_t written = write(fd_, data, size);
      if (written > 0) {
        data += written;
        size -= static_cast<size_t>(written);
        continue;
      }
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno != EAGAIN) return Delivery::Refused;
      pollfd p{fd_, POLLOUT, 0};
      int ready = poll(&p, 1, millisecondsLeft(deadline));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return Delivery::TimedOut;
      if (ready < 0 || (p.revents & (POLLERR | POLLNVAL))) return Delivery::Refused;
    }
    int rc = close(fd_);
    fd_ = -1;
    return rc == 0 ? Delivery::Taken : Delivery::Refused;
  }

 private:
  // A FIFO opened for writing only once a reader is there; false when none
  // came by the deadline. An error other than "no reader" leaves fd_ -1.
  bool waitForReader(PrintClock::time_point deadline) {
    for (;;) {
      fd_ = open(path_.c_str(), kOpenFlags, 0666);
      if (fd_ >= 0 || errno != ENXIO) return true;
      if (PrintClock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::min<PrintClock::duration>(kReaderRetry, deadline - PrintClock::now()));
    }
  }

  std::string path_;
  int fd_;  // open, or -1 while a FIFO has no reader
};

}  // namespace

std::unique_ptr<PrintDestination> openPrintFile(const std::string& path) {
  int fd = open(path.c_str(), kOpenFlags, 0666);
  if (fd < 0 && errno != ENXIO) return nullptr;
  return std::make_unique<PrintFile>(path, fd);
}

}  // namespace pm::detail
