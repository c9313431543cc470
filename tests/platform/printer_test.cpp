#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "layer_test_support.h"
#include "platform/pm.h"
#include "tests/platform/sys_test_support.h"

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::clearPrinterLog(); }
  void TearDown() override { pm::clearPrinterLog(); }

  // A script that saves its arguments and its input beside itself.
  std::string makeCommand(const std::string& name, int status = 0) {
    std::string path = dir / name;
    test::writeFile(path, "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s|' \"$@\" > \"$0.args\"\ncat > \"$0.job\"\nexit " +
                              std::to_string(status) + "\n");
    chmod(path.c_str(), 0755);
    return path;
  }

  static bool print(const std::string& job) {
    pm::PrinterStream* stream = pm::openPrinter();
    if (stream == nullptr) return false;
    bool written = pm::printerWrite(stream, job.data(), job.size());
    return pm::closePrinter(stream) && written;
  }

  test::TempDir dir;
};

TEST_F(PrinterTest, JobsAreAppendedToTheNamedFile) {
  std::string out = dir / "prn.out";
  test::ScopedEnv printer("QUILLET_PRINTER", out);
  const std::string first = "\rRecord Name : A\r\n\n\rtext\n\f";
  const std::string second("\0\xff binary", 9);
  ASSERT_TRUE(print(first));
  ASSERT_TRUE(print(second));
  EXPECT_EQ(test::readFile(out), first + second);
  EXPECT_EQ(pm::printerLog(), first + second);

  // An empty job opens and closes the device and sends nothing.
  ASSERT_TRUE(print(""));
  EXPECT_EQ(pm::printerLog(), first + second);
}

TEST_F(PrinterTest, CommandGetsTheJobOnItsInputWithoutAShell) {
  std::string command = makeCommand("capture");
  std::string marker = dir / "injected";
  test::ScopedEnv printer("QUILLET_PRINTER",
                          "|" + command + "  -o raw;touch  " + marker + " $(id)");
  const std::string job = "line 1\r\nline 2\f";
  ASSERT_TRUE(print(job));
  EXPECT_EQ(test::readFile(command + ".job"), job);
  EXPECT_EQ(test::readFile(command + ".args"), "-o|raw;touch|" + marker + "|$(id)|");
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(pm::printerLog(), job);
}

// Without QUILLET_PRINTER the job goes to the print server as pages, never
// raw to lp; with no server there the user is told so, plainly.
TEST_F(PrinterTest, WithoutAPrinterVariableTheJobGoesToThePrintServer) {
  std::string bin = dir / "bin";
  std::filesystem::create_directory(bin);
  std::string lp = makeCommand("bin/lp");
  test::ScopedEnv noPrinter("QUILLET_PRINTER", std::nullopt);
  test::ScopedEnv path("PATH", bin);
  test::ScopedEnv server("CUPS_SERVER", dir / "no-server.sock");
  pm::PrinterStream* stream = pm::openPrinter();
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(pm::printerWrite(stream, "job\f", 4));
  std::string problem = "stale";
  EXPECT_FALSE(pm::closePrinter(stream, &problem));
  EXPECT_EQ(problem,
            "No printer is set up. The print server (CUPS) does not answer: start it, or install "
            "it and add a printer in the system's printer settings, then print again. Nothing was "
            "printed.");
  EXPECT_FALSE(std::filesystem::exists(lp + ".job"));
  // An empty job asks nothing of the server.
  stream = pm::openPrinter();
  EXPECT_TRUE(pm::closePrinter(stream, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(pm::printerLog(), "");
}

// A print server that takes one connection and says nothing until it is
// let go; then it is gone.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bool listening = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(listener_, 4) == 0;
    EXPECT_TRUE(listening) << path;
    thread_ = std::thread([this] {
      int connection = accept(listener_, nullptr, nullptr);
      std::unique_lock lock(mutex_);
      connected_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      if (connection >= 0) close(connection);
    });
  }
  ~SilentServer() {
    release();
    thread_.join();
    close(listener_);
  }
  // False when nobody connected in a long while.
  bool waitConnected() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return connected_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    if (released_) return;
    released_ = true;
    shutdown(listener_, SHUT_RDWR);
    changed_.notify_all();
  }
  bool released() {
    std::lock_guard lock(mutex_);
    return released_;
  }

 private:
  int listener_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool connected_ = false;
  bool released_ = false;
};

bool answered = false;
MRESULT answeringProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_USER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  answered = true;
  return MRFROMLONG(1);
}

// While the print server takes its time, the thread that prints still
// answers what another thread sends its windows.
TEST_F(PrinterTest, AWindowThreadThatPrintsAnswersWhileTheServerTakesItsTime) {
  testing_pm::QueueScope queue;
  WinRegisterClass(queue.hab(), "PrinterTestWindow", answeringProc, 0, 0);
  HWND window = WinCreateWindow(HWND_OBJECT, "PrinterTestWindow", "", 0, 0, 0, 10, 10, 0,
                                HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(window, 0u);
  test::ScopedEnv noPrinter("QUILLET_PRINTER", std::nullopt);
  test::ScopedEnv server("CUPS_SERVER", dir / "slow.sock");
  SilentServer slow(dir / "slow.sock");
  answered = false;
  bool answeredInTime = false;
  std::thread other([&] {
    testing_pm::QueueScope otherQueue;
    if (slow.waitConnected()) {
      answeredInTime = WinSendMsg(window, WM_USER, nullptr, nullptr) == MRFROMLONG(1) &&
                       !slow.released();
    }
    slow.release();
  });
  pm::PrinterStream* stream = pm::openPrinter();
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(pm::printerWrite(stream, "job\f", 4));
  std::string problem;
  EXPECT_FALSE(pm::closePrinter(stream, &problem));
  // Were the other thread still waiting for its answer, it gets it now.
  slow.release();
  testing_pm::pump();
  other.join();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(answeredInTime);
  EXPECT_EQ(problem.rfind("No printer is set up.", 0), 0u) << problem;
  WinDestroyWindow(window);
}

TEST_F(PrinterTest, UnreachablePrintersAndFailedJobsAreReported) {
  {
    test::ScopedEnv printer("QUILLET_PRINTER", "|no-such-print-command-here");
    EXPECT_EQ(pm::openPrinter(), nullptr);
  }
  {
    test::ScopedEnv printer("QUILLET_PRINTER", dir / "missing/dir/prn");
    EXPECT_EQ(pm::openPrinter(), nullptr);
  }
  {
    test::ScopedEnv printer("QUILLET_PRINTER", "|" + makeCommand("refuses", 3));
    EXPECT_FALSE(print("not printed"));
  }
  // The kernel's full device, only where it is one: a printer file is
  // created when missing, and nothing is ever made under /dev.
  struct stat full{};
  if (::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
    test::ScopedEnv printer("QUILLET_PRINTER", "/dev/full");
    EXPECT_FALSE(print("no room"));
  }
  EXPECT_EQ(pm::printerLog(), "");
  EXPECT_FALSE(pm::printerWrite(nullptr, "x", 1));
  EXPECT_FALSE(pm::closePrinter(nullptr));
}

}  // namespace
