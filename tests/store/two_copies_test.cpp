// Two processes change one module, each against the index it loaded, as two
// copies of the program do. A change made against an index the other one
// has changed meanwhile is refused, so that no change is lost and no
// record ends up with another one's text.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "module_builder.h"
#include "store/fixed_string.h"
#include "store/record_changes.h"
#include "store/record_store.h"

using namespace fixture;

namespace {

constexpr unsigned L = 1000;

void load(const std::string& path) {
  unsigned len = 0;
  ASSERT_EQ(readModuleIndex(path.c_str(), recIndex, &len), IndexRead::Loaded);
  FIXEDLEN = len;
}

// Runs `body` in a child process; its exit status (0 when it went well).
template <typename Body>
int inChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every record's slot holds its own name and the text "text of NAME".
void expectEveryRecordWhole(const std::string& path, std::set<std::string> names) {
  Bytes b = readFile(path);
  int n = 0;
  while (n < MAXRECS && entryAt(b, n).recName[0]) ++n;
  ASSERT_EQ(b.size(), static_cast<std::size_t>(slotOffset(L, n)));
  std::set<std::string> found;
  for (int k = 0; k < n; ++k) {
    std::string name = entryAt(b, k).recName;
    EXPECT_EQ(std::string(headerAt(b, L, k).noteName), name) << "slot " << k;
    EXPECT_EQ(textAt(b, L, k), "text of " + name) << "slot " << k;
    found.insert(name);
  }
  EXPECT_EQ(found, names);
}

void setRecord(const std::string& name) {
  std::memset(&dataRecs, 0, sizeof dataRecs);
  copyString(dataRecs.noteName, name);
  copyString(dataRecs.noteText, "text of " + name);
}

TEST(TwoCopies, StaleDeleteIsRefusedAndWorksAfterReload) {
  TempDir dir;
  std::string path = dir.file("shared.QNB");
  std::vector<Rec> recs;
  for (const char* name : {"Shopping", "Meeting", "Garden", "Book"}) recs.push_back({name, std::string("text of ") + name});
  writeFile(path, buildModule(L, recs));
  load(path);

  // The other copy removes "Shopping": "Book" moves into slot 0.
  ASSERT_EQ(inChild([&] {
              unsigned len = 0;
              if (readModuleIndex(path.c_str(), recIndex, &len) != IndexRead::Loaded) return 2;
              return removeRecord(path.c_str(), L, 4, 0) == 1 ? 0 : 1;
            }),
            0);
  Bytes afterOther = readFile(path);

  // This copy's index still has "Book" last: removing it would leave
  // "Shopping" in the index with Book's text in its slot.
  EXPECT_EQ(removeRecord(path.c_str(), L, 4, 3), 0);
  EXPECT_EQ(lastChangeRefusal(), ChangeRefusal::IndexChanged);
  EXPECT_EQ(readFile(path), afterOther);
  EXPECT_STREQ(recIndex[0].recName, "Shopping");  // as it was loaded

  load(path);
  ASSERT_STREQ(recIndex[0].recName, "Book");
  ASSERT_EQ(removeRecord(path.c_str(), L, 3, 0), 1);
  EXPECT_EQ(lastChangeRefusal(), ChangeRefusal::None);
  expectEveryRecordWhole(path, {"Meeting", "Garden"});
}

// Both copies add records at once; whichever is refused loads the index
// again and tries again. Every record of both arrives whole.
TEST(TwoCopies, RecordsAddedAtOnceAreAllKept) {
  TempDir dir;
  std::string path = dir.file("shared.QNB");
  writeFile(path, buildModule(L, {}));
  constexpr int kEach = 15;

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  auto writer = [&](char who) {
    return [&, who] {
      char go;
      if (read(ready[0], &go, 1) != 1) return 3;
      for (int i = 0; i < kEach; ++i) {
        std::string name = std::string(1, who) + " " + std::to_string(i);
        for (int attempt = 0;; ++attempt) {
          unsigned len = 0;
          if (readModuleIndex(path.c_str(), recIndex, &len) != IndexRead::Loaded) return 2;
          setRecord(name);
          if (appendRecord(path.c_str(), L, countRecords(recIndex), 0) == 1) break;
          if (lastChangeRefusal() != ChangeRefusal::IndexChanged || attempt > 1000) return 1;
        }
      }
      return 0;
    };
  };
  pid_t first = fork();
  if (first == 0) _exit(writer('P')());
  pid_t second = fork();
  if (second == 0) _exit(writer('Q')());
  ASSERT_EQ(write(ready[1], "gg", 2), 2);  // both start together
  for (pid_t pid : {first, second}) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  close(ready[0]);
  close(ready[1]);

  std::set<std::string> all;
  for (char who : {'P', 'Q'})
    for (int i = 0; i < kEach; ++i) all.insert(std::string(1, who) + " " + std::to_string(i));
  expectEveryRecordWhole(path, all);
}

// A change of a module whose index was never loaded is refused: there is
// nothing to check it against.
TEST(TwoCopies, ChangeOfAModuleNotLoadedIsRefused) {
  TempDir dir;
  std::string loaded = dir.file("loaded.QNB");
  std::string other = dir.file("other.QNB");
  writeFile(loaded, buildModule(L, numberedRecs(2)));
  writeFile(other, buildModule(L, numberedRecs(2)));
  load(loaded);
  Bytes before = readFile(other);
  setRecord("Note 1");
  EXPECT_EQ(rewriteRecord(other.c_str(), L, 0), 0);
  EXPECT_EQ(lastChangeRefusal(), ChangeRefusal::NotLoaded);
  EXPECT_EQ(saveIndex(other.c_str()), 0);
  EXPECT_EQ(multiWrite(other.c_str(), L, 0), 0);
  EXPECT_EQ(readFile(other), before);
}

}  // namespace
