#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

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

TEST_F(PrinterTest, LpOnThePathIsTheDefault) {
  std::string bin = dir / "bin";
  std::filesystem::create_directory(bin);
  std::string lp = makeCommand("bin/lp");
  test::ScopedEnv noPrinter("QUILLET_PRINTER", std::nullopt);
  {
    test::ScopedEnv path("PATH", bin);
    ASSERT_TRUE(print("job"));
    EXPECT_EQ(test::readFile(lp + ".args"), "-o|raw|");
    EXPECT_EQ(test::readFile(lp + ".job"), "job");
  }
  test::ScopedEnv path("PATH", dir / "empty");
  EXPECT_EQ(pm::openPrinter(), nullptr);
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
