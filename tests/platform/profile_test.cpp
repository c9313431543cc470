#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/pm_prf.h"
#include "platform/text/profile_format.h"
#include "tests/platform/sys_test_support.h"

namespace {

std::string allBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

std::string queryData(HINI hini, const char* app, const char* key) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, app, key, &size)) return "<missing>";
  std::string value(size, '?');
  EXPECT_TRUE(PrfQueryProfileData(hini, app, key, value.data(), &size));
  value.resize(size);
  return value;
}

std::string queryString(HINI hini, const char* app, const char* key, const char* fallback,
                        ULONG bufferSize = 256) {
  std::vector<char> buffer(bufferSize + 1, '#');
  ULONG n = PrfQueryProfileString(hini, app, key, fallback, buffer.data(), bufferSize);
  return std::string(buffer.data(), n);
}

class ProfileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir / "QUILLET.INI";
};

TEST_F(ProfileTest, BinaryAndStringValuesSurviveReopening) {
  const std::string winpos = allBytes(240);
  const std::string winpres = allBytes(2048);
  const char* awkward = " back\\slash\nnew line\ttab = [x] \xC3\xA9 ";

  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_TRUE(PrfWriteProfileData(hini, "QLT21", "WINPOS", winpos.data(), 240));
  EXPECT_TRUE(PrfWriteProfileData(hini, "QLT21", "WINPRES", winpres.data(), 2048));
  EXPECT_TRUE(PrfWriteProfileString(hini, "QLT21", "DEFLOADMOD", "/home/me/notes/A.QNB"));
  EXPECT_TRUE(PrfWriteProfileString(hini, "odd [app]", "key = with\\ signs ", awkward));
  EXPECT_TRUE(PrfWriteProfileString(hini, "QLT21", "EMPTY", ""));
  EXPECT_TRUE(PrfCloseProfile(hini));

  hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_EQ(queryData(hini, "QLT21", "WINPOS"), winpos);
  EXPECT_EQ(queryData(hini, "QLT21", "WINPRES"), winpres);
  EXPECT_EQ(queryData(hini, "QLT21", "DEFLOADMOD"), std::string("/home/me/notes/A.QNB") + '\0');
  EXPECT_EQ(queryString(hini, "odd [app]", "key = with\\ signs ", ""), std::string(awkward) + '\0');
  EXPECT_EQ(queryData(hini, "QLT21", "EMPTY"), std::string(1, '\0'));
  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_FALSE(PrfCloseProfile(hini));
}

// Several keys of one application in one write: all of them, or with a
// null key or value among them none.
TEST_F(ProfileTest, ManyStringsInOneWrite) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  ASSERT_TRUE(PrfWriteProfileString(hini, "ENCODING", "/m/A.QNB", "cp850"));
  PCSZ keys[] = {"/m/A.QNB", "/m/B.QNB", "/m/C.QNB"};
  PCSZ values[] = {"utf-8", "cp1252", ""};
  EXPECT_TRUE(PrfWriteProfileStrings(hini, "ENCODING", 3, keys, values));
  PCSZ badKeys[] = {"/m/D.QNB", nullptr};
  PCSZ badValues[] = {"utf-8", "utf-8"};
  EXPECT_FALSE(PrfWriteProfileStrings(hini, "ENCODING", 2, badKeys, badValues));
  EXPECT_TRUE(PrfCloseProfile(hini));

  hini = PrfOpenProfile(0, path.c_str());
  EXPECT_EQ(queryString(hini, "ENCODING", "/m/A.QNB", "-"), std::string("utf-8") + '\0');
  EXPECT_EQ(queryString(hini, "ENCODING", "/m/B.QNB", "-"), std::string("cp1252") + '\0');
  EXPECT_EQ(queryString(hini, "ENCODING", "/m/C.QNB", "-"), std::string(1, '\0'));
  EXPECT_EQ(queryString(hini, "ENCODING", "/m/D.QNB", "-"), std::string("-") + '\0');
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileTest, QueriesFollowTheProfileCalls) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  ASSERT_TRUE(PrfWriteProfileString(hini, "QLT21", "FILEEXT", ".QNB"));
  ASSERT_TRUE(PrfWriteProfileString(hini, "QLT21", "DATAFILE", "a"));
  ASSERT_TRUE(PrfWriteProfileString(hini, "OTHER", "K", "v"));

  ULONG size = 0;
  EXPECT_TRUE(PrfQueryProfileSize(hini, "QLT21", "FILEEXT", &size));
  EXPECT_EQ(size, 5u);  // the terminator counts
  EXPECT_FALSE(PrfQueryProfileSize(hini, "QLT21", "NONE", &size));
  EXPECT_FALSE(PrfQueryProfileSize(hini, "NONE", "FILEEXT", &size));

  // Strings are truncated and terminated; the default stands for a missing key.
  EXPECT_EQ(queryString(hini, "QLT21", "FILEEXT", ".XXX", 5), std::string(".QNB") + '\0');
  EXPECT_EQ(queryString(hini, "QLT21", "FILEEXT", ".XXX", 3), std::string(".Q") + '\0');
  EXPECT_EQ(queryString(hini, "QLT21", "NONE", "No default ..."), std::string("No default ...") + '\0');
  EXPECT_EQ(queryString(hini, "QLT21", "NONE", nullptr), "");

  // Data copies at most the buffer's size and says how much it copied.
  char small[3] = {};
  size = sizeof small;
  EXPECT_TRUE(PrfQueryProfileData(hini, "QLT21", "FILEEXT", small, &size));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::string(small, 3), ".QN");

  // A null key lists the keys, a null application the applications.
  EXPECT_EQ(queryString(hini, "QLT21", nullptr, ""), std::string("DATAFILE\0FILEEXT\0\0", 18));
  EXPECT_EQ(queryData(hini, nullptr, nullptr), std::string("OTHER\0QLT21\0\0", 13));

  // A null value deletes the key; a null key and value the application.
  EXPECT_TRUE(PrfWriteProfileString(hini, "QLT21", "DATAFILE", nullptr));
  EXPECT_EQ(queryData(hini, "QLT21", "DATAFILE"), "<missing>");
  EXPECT_TRUE(PrfWriteProfileData(hini, "QLT21", nullptr, nullptr, 0));
  EXPECT_EQ(queryData(hini, "QLT21", "FILEEXT"), "<missing>");
  EXPECT_EQ(queryData(hini, nullptr, nullptr), std::string("OTHER\0\0", 7));
  EXPECT_FALSE(PrfWriteProfileString(hini, "QLT21", nullptr, "value without a key"));
  EXPECT_FALSE(PrfWriteProfileString(hini, nullptr, "K", "v"));
  PrfCloseProfile(hini);
}

TEST_F(ProfileTest, HandlesOfOneFileShareTheirData) {
  std::string other = dir.path() + "/./QUILLET.INI";
  HINI first = PrfOpenProfile(0, path.c_str());
  HINI second = PrfOpenProfile(0, other.c_str());
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  ASSERT_TRUE(PrfWriteProfileString(first, "A", "K", "one"));
  EXPECT_EQ(queryString(second, "A", "K", ""), std::string("one") + '\0');
  EXPECT_TRUE(PrfCloseProfile(first));
  EXPECT_TRUE(PrfWriteProfileString(second, "A", "K", "two"));
  EXPECT_EQ(queryString(first, "A", "K", "stale"), std::string("stale") + '\0');
  EXPECT_FALSE(PrfWriteProfileString(first, "A", "K", "through a closed handle"));
  EXPECT_TRUE(PrfCloseProfile(second));
}

// Another program replaces the file while it is open here (another copy of
// Quillet writes its settings): what is read is the file as it now is, and
// a write here keeps the keys the other program wrote.
TEST_F(ProfileTest, AFileAnotherProgramReplacedIsReadAndWrittenAsItNowIs) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  ASSERT_TRUE(PrfWriteProfileString(hini, "A", "Mine", "here"));
  ASSERT_TRUE(PrfWriteProfileString(hini, "A", "Shared", "old"));
  pm::ProfileData theirs = pm::parseProfile(test::readFile(path));
  theirs["A"]["Shared"] = pm::ProfileValue{std::string("theirs") + '\0', true};
  theirs["B"]["Other"] = pm::ProfileValue{std::string("kept") + '\0', true};
  std::string replaced = path + ".other";
  test::writeFile(replaced, pm::formatProfile(theirs));
  ASSERT_EQ(rename(replaced.c_str(), path.c_str()), 0);

  EXPECT_EQ(queryString(hini, "A", "Shared", ""), std::string("theirs") + '\0');
  ASSERT_TRUE(PrfWriteProfileString(hini, "A", "Mine", "again"));
  pm::ProfileData file = pm::parseProfile(test::readFile(path));
  EXPECT_EQ(file["A"]["Mine"].bytes, std::string("again") + '\0');
  EXPECT_EQ(file["A"]["Shared"].bytes, std::string("theirs") + '\0');
  EXPECT_EQ(file["B"]["Other"].bytes, std::string("kept") + '\0');
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileTest, OpenCreatesTheFileAndFailsWhereItCannot) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  PrfCloseProfile(hini);
  EXPECT_EQ(PrfOpenProfile(0, dir.path().c_str()), 0u);  // a directory
  EXPECT_EQ(PrfOpenProfile(0, (dir / "missing/QUILLET.INI").c_str()), 0u);
  EXPECT_EQ(PrfOpenProfile(0, ""), 0u);
}

TEST_F(ProfileTest, DamagedFileIsReadAsFarAsItIsSound) {
  test::writeFile(path,
                  "orphan = s:before any application\n"
                  "[QLT21]\n"
                  "FILEEXT = s:.QNB\n"
                  "garbage without an equals sign\n"
                  "BADHEX = x:0g\n"
                  "ODDHEX = x:123\n"
                  "BADESCAPE = s:\\q\n"
                  "  SPACED\t=   s:kept\r\n"
                  "DUP = s:first\n"
                  "DUP = s:second\n"
                  "BIN = x:00FF10\n"
                  "[broken heading\n"
                  "LOST = s:under a broken heading\n"
                  "[Other]\n"
                  "WITH\x01"
                  "CONTROL = s:x\n"
                  "OK = s:yes\n"
                  "CUT = x:0102");  // no line end: cut off
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_EQ(queryData(hini, nullptr, nullptr), std::string("Other\0QLT21\0\0", 13));
  EXPECT_EQ(queryString(hini, "QLT21", nullptr, ""), std::string("BIN\0DUP\0FILEEXT\0SPACED\0\0", 24));
  EXPECT_EQ(queryString(hini, "QLT21", "SPACED", ""), std::string("kept") + '\0');
  EXPECT_EQ(queryString(hini, "QLT21", "DUP", ""), std::string("second") + '\0');
  EXPECT_EQ(queryData(hini, "QLT21", "BIN"), std::string("\x00\xFF\x10", 3));
  EXPECT_EQ(queryString(hini, "Other", nullptr, ""), std::string("OK\0\0", 4));

  // The next write leaves a clean file with what was sound.
  ASSERT_TRUE(PrfWriteProfileString(hini, "QLT21", "NEW", "n"));
  EXPECT_EQ(test::readFile(path),
            "[Other]\nOK = s:yes\n\n"
            "[QLT21]\nBIN = x:00ff10\nDUP = s:second\nFILEEXT = s:.QNB\nNEW = s:n\nSPACED = s:kept\n");
  PrfCloseProfile(hini);
}

TEST(ProfileFormatTest, ParseGivesBackWhatFormatWrote) {
  pm::ProfileData data;
  data["app"]["text"] = {std::string(" \\\n\x01\x7f=[] \xff ") + '\0', true};
  data["app"]["inner nul"] = {std::string("a\0b\0", 4), true};
  data["app"]["empty binary"] = {"", false};
  data["\x02 [=] "]["\n"] = {allBytes(300), false};
  EXPECT_EQ(pm::parseProfile(pm::formatProfile(data)), data);
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  ASSERT_TRUE(PrfWriteProfileString(hini, "QLT21", "FILEEXT", ".QNB"));
  const std::string before = test::readFile(path);
  EXPECT_EQ(test::countEntries(dir.path()), 1u);

  // Root ignores permissions but not the file-size limit: a 2048-byte value
  // cannot be written under a 1000-byte limit.
  const std::string big = allBytes(2048);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  BOOL written = PrfWriteProfileData(hini, "QLT21", "WINPRES", big.data(), 2048);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(test::readFile(path), before);
  EXPECT_EQ(test::countEntries(dir.path()), 1u);
  EXPECT_EQ(queryData(hini, "QLT21", "WINPRES"), "<missing>");
  EXPECT_EQ(queryString(hini, "QLT21", "FILEEXT", ""), std::string(".QNB") + '\0');
  PrfCloseProfile(hini);
}

TEST_F(ProfileTest, ReplacingKeepsThePermissionsAndALinkedFile) {
  std::string real = dir / "real.ini";
  test::writeFile(real, "");
  std::filesystem::permissions(real,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(real, path);
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  ASSERT_TRUE(PrfWriteProfileString(hini, "A", "K", "v"));
  PrfCloseProfile(hini);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(test::readFile(real), "[A]\nK = s:v\n");
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ProfileTest, UserProfileLivesInTheConfigDirectory) {
  {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", dir / "config");
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "QLT21", "FILEEXT", ".QNX"));
    EXPECT_EQ(test::readFile(dir / "config/quillet/user.ini"), "[QLT21]\nFILEEXT = s:.QNX\n");
    EXPECT_EQ(queryString(HINI_USERPROFILE, "QLT21", "FILEEXT", ".QNB", 5), std::string(".QNX") + '\0');
    EXPECT_FALSE(PrfCloseProfile(HINI_USERPROFILE));
  }
  test::ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
  test::ScopedEnv home("HOME", dir / "home");
  EXPECT_EQ(queryString(HINI_USERPROFILE, "QLT21", "FILEEXT", ".QNB", 5), std::string(".QNB") + '\0');
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "home/.config/quillet/user.ini"));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([hini, t] {
      for (int i = 0; i < 10; ++i) {
        std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
        EXPECT_TRUE(PrfWriteProfileString(hini, "T", key.c_str(), key.c_str()));
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  PrfCloseProfile(hini);
  hini = PrfOpenProfile(0, path.c_str());
  ULONG size = 0;
  ASSERT_TRUE(PrfQueryProfileSize(hini, "T", nullptr, &size));
  std::string keys = queryData(hini, "T", nullptr);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), '\0'), 41);
  PrfCloseProfile(hini);
}

}  // namespace

namespace {

// A FIFO or a device under a profile's name is refused at once, never
// waited on or read.
TEST_F(ProfileTest, SpecialFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  EXPECT_EQ(PrfOpenProfile(0, path.c_str()), 0u);
  std::string device = dir / "ZERO.INI";
  ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
  EXPECT_EQ(PrfOpenProfile(0, device.c_str()), 0u);
}

// A FIFO, or a link to one, put under an open profile's name is never
// replaced by a write: the write fails and the FIFO stays.
TEST_F(ProfileTest, AWriteNeverReplacesASpecialFile) {
  std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link to a FIFO" : "a FIFO");
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, 0u);
    ASSERT_EQ(unlink(path.c_str()), 0);
    if (linked)
      ASSERT_EQ(symlink(fifo.c_str(), path.c_str()), 0);
    else
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_FALSE(PrfWriteProfileString(hini, "QLT21", "DATAFILE", "/a/B.QNB"));
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, linked ? S_IFLNK : S_IFIFO);
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(PrfCloseProfile(hini));
    ASSERT_EQ(unlink(path.c_str()), 0);
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);  // the FIFO alone: no temporary file is left
}

// A profile far larger than any of ours is damaged: it opens as empty
// without being read into memory, and the next write replaces it.
TEST_F(ProfileTest, OversizedFileIsReadAsDamaged) {
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("[QLT21]\nDEFLOADMOD = s:/a/A.QNB\\x00\n", f);
    std::fclose(f);
  }
  ASSERT_EQ(truncate(path.c_str(), 3ll << 30), 0);  // 3 GB, sparse
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_NE(hini, 0u);
  EXPECT_EQ(queryString(hini, "QLT21", "DEFLOADMOD", "none"), std::string("none\0", 5));
  EXPECT_TRUE(PrfWriteProfileString(hini, "QLT21", "DATAFILE", "/a/B.QNB"));
  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_LT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
