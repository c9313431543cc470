// Files written whole replace only a regular file or take a free name:
// special files under the name, and links that lead to them, are refused
// and stay as they are, and nothing else in their folders changes.
#include "store/whole_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "module_builder.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().string());
  return names;
}

// The kind of what is at `path` itself (a link is not followed).
mode_t kindAt(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

bool makeSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return made;
}

TEST(WholeFile, OnlyARegularFileOrAFreeNameIsReplaced) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
  fs::create_directory(dir.file("folder"));
  ASSERT_TRUE(makeSocket(dir.file("sock")));
  fs::create_symlink("pipe", dir.file("to-pipe"));
  fs::create_symlink(dir.file("folder"), dir.file("to-folder"));
  fs::create_symlink("to-pipe", dir.file("to-link-to-pipe"));
  fs::create_symlink("sock", dir.file("to-sock"));
  struct {
    const char* name;
    mode_t kind;  // what stays at the name
  } refused[] = {
      {"pipe", S_IFIFO},    {"folder", S_IFDIR},    {"folder/", S_IFDIR},         {"sock", S_IFSOCK},
      {"to-pipe", S_IFLNK}, {"to-folder", S_IFLNK}, {"to-link-to-pipe", S_IFLNK}, {"to-sock", S_IFLNK},
  };
  std::set<std::string> before = namesIn(dir.path());
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file(c.name);
    EXPECT_EQ(replaceFile(path, "new", 3), 0);
    WholeFile out(path);
    EXPECT_TRUE(out.refused());
    EXPECT_FALSE(out.append("new"));
    EXPECT_EQ(out.commit(), 0);
    EXPECT_EQ(kindAt(path), c.kind);
  }
  EXPECT_EQ(kindAt(dir.file("pipe")), S_IFIFO);
  EXPECT_EQ(namesIn(dir.path()), before);

  // A regular file, through a link too, and a free name are written.
  writeFile(dir.file("plain"), {'o', 'l', 'd'});
  fs::create_symlink("plain", dir.file("to-plain"));
  for (const char* name : {"plain", "to-plain", "fresh"}) {
    SCOPED_TRACE(name);
    WholeFile out(dir.file(name));
    EXPECT_FALSE(out.refused());
    EXPECT_TRUE(out.append("new"));
    EXPECT_EQ(out.commit(), 1);
  }
  EXPECT_EQ(readFile(dir.file("plain")), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(kindAt(dir.file("to-plain")), S_IFLNK);
  EXPECT_EQ(readFile(dir.file("fresh")), (Bytes{'n', 'e', 'w'}));
}

// A FIFO put under the name while the file is written is not replaced
// when the file would take the name.
TEST(WholeFile, ASpecialFilePutThereMeanwhileIsNotReplaced) {
  TempDir dir;
  std::string path = dir.file("FOUND.DOC");
  WholeFile out(path);
  ASSERT_TRUE(out.append("blocks"));
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  EXPECT_EQ(out.commit(), 0);
  EXPECT_TRUE(out.refused());
  EXPECT_EQ(kindAt(path), S_IFIFO);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{path});
}

// A new file only: a name taken by anything, a link leading nowhere too,
// is refused, also when it is taken while the file is written.
TEST(WholeFile, ANewFileTakesOnlyAFreeName) {
  TempDir dir;
  writeFile(dir.file("taken"), {'o', 'l', 'd'});
  fs::create_symlink("nowhere", dir.file("dangling"));
  for (const char* name : {"taken", "dangling"}) {
    SCOPED_TRACE(name);
    WholeFile out(dir.file(name), Taken::Refuse);
    EXPECT_TRUE(out.refused());
    EXPECT_EQ(out.commit(), 0);
  }
  EXPECT_EQ(readFile(dir.file("taken")), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));

  WholeFile late(dir.file("late"), Taken::Refuse);
  ASSERT_TRUE(late.append("new"));
  writeFile(dir.file("late"), {'f', 'i', 'r', 's', 't'});
  EXPECT_EQ(late.commit(), 0);
  EXPECT_TRUE(late.refused());
  EXPECT_EQ(readFile(dir.file("late")), (Bytes{'f', 'i', 'r', 's', 't'}));

  WholeFile fresh(dir.file("fresh"), Taken::Refuse);
  ASSERT_TRUE(fresh.append("new"));
  EXPECT_EQ(fresh.commit(), 1);
  EXPECT_EQ(readFile(dir.file("fresh")), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"taken", "dangling", "late", "fresh"}));
}

}  // namespace
