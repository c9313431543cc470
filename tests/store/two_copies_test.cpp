// Two processes change one module, each against the index it loaded, as two
// copies of the program do. A change made against an index the other one
// has changed meanwhile is refused, so that no change is lost and no
// record ends up with another one's text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>

#include "module_builder.h"
#include "store/fixed_string.h"
#include "store/record_changes.h"
#include "store/record_store.h"

using namespace fixture;

namespace {

constexpr unsigned L = 1000;

void load(const std::string& path, Module& m) {
  ASSERT_EQ(readModuleIndex(path.c_str(), &m), IndexRead::Loaded);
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

std::unique_ptr<DATA> recordNamed(const std::string& name) { return recordOf(name, "text of " + name); }

TEST(TwoCopies, StaleDeleteIsRefusedAndWorksAfterReload) {
  TempDir dir;
  std::string path = dir.file("shared.QNB");
  std::vector<Rec> recs;
  for (const char* name : {"Shopping", "Meeting", "Garden", "Book"})
    recs.push_back({name, std::string("text of ") + name});
  writeFile(path, buildModule(L, recs));
  auto m = std::make_unique<Module>();
  load(path, *m);

  // The other copy removes "Shopping": "Book" moves into slot 0.
  ASSERT_EQ(inChild([&] {
              auto other = std::make_unique<Module>();
              if (readModuleIndex(path.c_str(), other.get()) != IndexRead::Loaded) return 2;
              return removeRecord(*other, 4, 0, nullptr) == 1 ? 0 : 1;
            }),
            0);
  Bytes afterOther = readFile(path);

  // This copy's index still has "Book" last: removing it would leave
  // "Shopping" in the index with Book's text in its slot.
  EXPECT_EQ(removeRecord(*m, 4, 3, nullptr), 0);
  EXPECT_EQ(m->refusal, ChangeRefusal::IndexChanged);
  EXPECT_EQ(readFile(path), afterOther);
  EXPECT_STREQ(m->recIndex[0].recName, "Shopping");  // as it was loaded

  load(path, *m);
  ASSERT_STREQ(m->recIndex[0].recName, "Book");
  ASSERT_EQ(removeRecord(*m, 3, 0, nullptr), 1);
  EXPECT_EQ(m->refusal, ChangeRefusal::None);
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
        auto m = std::make_unique<Module>();
        for (int attempt = 0;; ++attempt) {
          if (readModuleIndex(path.c_str(), m.get()) != IndexRead::Loaded) return 2;
          if (appendRecord(*m, countRecords(m->recIndex), 0, *recordNamed(name)) == 1) break;
          if (m->refusal != ChangeRefusal::IndexChanged || attempt > 1000) return 1;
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

// A change through a Module that did not read its file's index is refused:
// there is nothing to check it against. So is one whose Module read another
// file of the same records.
TEST(TwoCopies, ChangeOfAModuleNotReadIsRefused) {
  TempDir dir;
  std::string loaded = dir.file("loaded.QNB");
  std::string other = dir.file("other.QNB");
  writeFile(loaded, buildModule(L, numberedRecs(2)));
  Bytes before = buildModule(L, numberedRecs(2));
  std::strcpy(reinterpret_cast<DAT*>(before.data())[1].recName, "Elsewhere");
  writeFile(other, before);
  auto never = std::make_unique<Module>();
  never->datFile = other;
  never->FIXEDLEN = L;
  std::memcpy(never->recIndex, buildModule(L, numberedRecs(2)).data(), INDEXSIZE);
  auto m = std::make_unique<Module>();
  load(loaded, *m);
  m->datFile = other;
  auto rec = recordNamed("Note 1");
  for (Module* wrong : {never.get(), m.get()}) {
    EXPECT_EQ(rewriteRecord(*wrong, 0, *rec), 0);
    EXPECT_EQ(wrong->refusal, ChangeRefusal::IndexChanged);
    EXPECT_EQ(saveIndex(*wrong), 0);
    EXPECT_EQ(multiWrite(*wrong, 0, *rec), 0);
  }
  EXPECT_EQ(readFile(other), before);
}

}  // namespace
