#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/pm_dos.h"
#include "tests/platform/sys_test_support.h"

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::clearPrinterLog(); }
  void TearDown() override { pm::clearPrinterLog(); }

  // A script that saves its arguments and its input beside itself.
  std::string makeCommand(const std::string& name, int status = 0) {
    std::string path = dir / name;
    test::writeFile(
        path, "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s|' \"$@\" > \"$0.args\"\ncat > \"$0.job\"\nexit " +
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
  test::ScopedEnv printer("QUILLET_PRINTER", "|" + command + "  -o raw;touch  " + marker + " $(id)");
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
  pm::PrinterFailure why = pm::PrinterFailure::None;
  std::string problem = "stale";
  EXPECT_FALSE(pm::closePrinter(stream, &why, &problem));
  EXPECT_EQ(why, pm::PrinterFailure::Refused);
  EXPECT_EQ(problem,
            "No printer is set up. The print server (CUPS) does not answer: start it, or install "
            "it and add a printer in the system's printer settings, then print again. Nothing was "
            "printed.");
  EXPECT_FALSE(std::filesystem::exists(lp + ".job"));
  // An empty job asks nothing of the server.
  stream = pm::openPrinter();
  EXPECT_TRUE(pm::closePrinter(stream, &why, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(pm::printerLog(), "");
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
  struct stat full {};
  if (::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
    test::ScopedEnv printer("QUILLET_PRINTER", "/dev/full");
    EXPECT_FALSE(print("no room"));
  }
  EXPECT_EQ(pm::printerLog(), "");
  EXPECT_FALSE(pm::printerWrite(nullptr, "x", 1));
  EXPECT_FALSE(pm::closePrinter(nullptr));
}

// A FIFO nobody reads, a reader that stops or goes away, a command that
// never ends: each costs the job at the time limit or at once, never the
// thread for ever, and a command is ended with what it started.
TEST_F(PrinterTest, APrinterThatDoesNotTakeTheJobInTimeIsGivenUp) {
  test::ScopedEnv limit("QUILLET_PRINTER_TIMEOUT", "1");
  EXPECT_EQ(pm::printerTimeout(), 1u);
  std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big(256 * 1024, 'x');  // more than a pipe holds
  struct Case {
    const char* what;
    std::string printer;
    std::string job;
    std::function<void()> reader;  // runs beside the print
    pm::PrinterFailure why;
  };
  std::promise<void> printed;  // the print has given up
  std::string forever = dir / "forever";
  test::writeFile(forever, "#!/bin/sh\nPATH=/usr/bin:/bin\nsleep 1000 &\necho $! > \"$0.child\"\nwait\n");
  chmod(forever.c_str(), 0755);
  const Case cases[] = {
      {"a FIFO nobody reads", fifo, "job", nullptr, pm::PrinterFailure::TimedOut},
      {"a reader that stops reading", fifo, big,
       [&] {
         int fd = open(fifo.c_str(), O_RDONLY);
         printed.get_future().wait();
         close(fd);
       },
       pm::PrinterFailure::TimedOut},
      {"a reader that goes away", fifo, big,
       [&] {
         int fd = open(fifo.c_str(), O_RDONLY);
         char buffer[100];
         EXPECT_GT(read(fd, buffer, sizeof buffer), 0);
         close(fd);
       },
       pm::PrinterFailure::Refused},
      {"a command that never ends", "|" + forever, "job", nullptr, pm::PrinterFailure::TimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedEnv printer("QUILLET_PRINTER", c.printer);
    pm::PrinterStream* stream = pm::openPrinter();
    ASSERT_NE(stream, nullptr);
    std::thread reader;
    if (c.reader) reader = std::thread(c.reader);
    ASSERT_TRUE(pm::printerWrite(stream, c.job.data(), c.job.size()));
    pm::PrinterFailure why = pm::PrinterFailure::None;
    EXPECT_FALSE(pm::closePrinter(stream, &why));
    EXPECT_EQ(why, c.why);
    if (reader.joinable()) {
      if (c.why == pm::PrinterFailure::TimedOut) printed.set_value();
      reader.join();
    }
  }
  EXPECT_EQ(pm::printerLog(), "");
  // The command's own child went with it (the signal takes a moment).
  pid_t child = std::stoi(test::readFile(forever + ".child"));
  std::string state;
  auto gone = [&] {
    state.clear();
    std::ifstream(("/proc/" + std::to_string(child) + "/stat").c_str()) >> state >> state >> state;
    return state.empty() || state == "Z" || state == "X";
  };
  for (int i = 0; i < 500 && !gone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(gone()) << "state " << state;
}

// A reader that comes after the job was started gets the whole job.
TEST_F(PrinterTest, AFifoGetsTheJobOnceItsReaderComes) {
  std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  test::ScopedEnv printer("QUILLET_PRINTER", fifo);
  pm::PrinterStream* stream = pm::openPrinter();
  ASSERT_NE(stream, nullptr);
  const std::string job = std::string(100 * 1024, 'y') + "\f";
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    got = test::readFile(fifo);
  });
  ASSERT_TRUE(pm::printerWrite(stream, job.data(), job.size()));
  EXPECT_TRUE(pm::closePrinter(stream));
  reader.join();
  EXPECT_EQ(got, job);
  EXPECT_EQ(pm::printerLog(), job);
}

}  // namespace
