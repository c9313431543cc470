// The names held for the Find window: found module by module in list
// order and sorted within each, never across two names; read again when a
// module's file changes, also when its size and modification time stay,
// and at every refresh while its times are too recent to tell.
#include "engine/held_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/record_changes.h"
#include "tests/store/module_builder.h"

using fixture::Rec;
using fixture::TempDir;

namespace {

// The module's file dated an hour back, long settled.
void backdate(const std::string& path) {
  timespec hourAgo{};
  clock_gettime(CLOCK_REALTIME, &hourAgo);
  hourAgo.tv_sec -= 3600;
  timespec times[2] = {hourAgo, hourAgo};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string write(const TempDir& dir, const std::string& name, const std::vector<Rec>& recs) {
  std::string path = dir.file(name);
  fixture::writeFile(path, fixture::buildModule(1000, recs));
  return path;
}

// Each hit as "module:slot:name".
std::vector<std::string> found(const HeldNames& held, const std::string& text, CaseRule rule,
                               int passedBy = -1) {
  SearchNeedle needle(text, rule);
  std::vector<std::string> out;
  for (const NameHit& h : held.find([&](int m) { return m == passedBy ? nullptr : &needle; }))
    out.push_back(std::to_string(h.module) + ":" + std::to_string(h.slot) + ":" + std::string(h.name));
  return out;
}

TEST(HeldNames, FindsModulesInListOrderAndNamesSortedNeverAcrossTwoNames) {
  TempDir dir;
  std::vector<std::string> modules = {
      write(dir, "A.QNB", {{"zeta walk", ""}, {"Alpha walk", ""}, {"xab", ""}, {"beta", ""}, {"xcd", ""}}),
      write(dir, "B.QNB", {{"Walkway", ""}}),
      write(dir, "C.QNB", {}),
      dir.file("MISSING.QNB"),
  };
  HeldNames held;
  EXPECT_EQ(held.refresh(modules), 4);
  EXPECT_EQ(held.count(0), 5);
  EXPECT_EQ(held.state(3), IndexRead::Missing);
  EXPECT_EQ(held.nameAt(0, 2), "xab");
  EXPECT_EQ(held.nameAt(0, 7), "");

  struct Case {
    const char* text;
    CaseRule rule;
    int passedBy;
    std::vector<std::string> hits;
  } cases[] = {
      {"walk", CaseRule::Fold, -1, {"0:1:Alpha walk", "0:0:zeta walk", "1:0:Walkway"}},
      {"walk", CaseRule::Exact, -1, {"0:1:Alpha walk", "0:0:zeta walk"}},
      {"WALK", CaseRule::Fold, 0, {"1:0:Walkway"}},
      // "xab" and "xcd" stand side by side in the sorted names.
      {"abx", CaseRule::Fold, -1, {}},
      {"X", CaseRule::Fold, -1, {"0:2:xab", "0:4:xcd"}},
      {"", CaseRule::Exact, 1, {"0:1:Alpha walk", "0:3:beta", "0:2:xab", "0:4:xcd", "0:0:zeta walk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(found(held, c.text, c.rule, c.passedBy), c.hits);
  }
}

TEST(HeldNames, ReadsAgainOnlyTheModulesThatChanged) {
  TempDir dir;
  std::string a = write(dir, "A.QNB", {{"Harbour log", ""}, {"Tides", ""}});
  std::string b = write(dir, "B.QNB", {{"Ferry times", ""}});
  backdate(a);
  backdate(b);
  HeldNames held;
  ASSERT_EQ(held.refresh({a, b}), 2);
  EXPECT_EQ(held.refresh({a, b}), 0);

  // A record another program adds.
  auto m = fixture::readModule(b);
  ASSERT_EQ(appendRecord(*m, 1, 1, *fixture::recordOf("Tide pools", "Rock pools.")), 1);
  EXPECT_EQ(held.refresh({a, b}), 1);
  EXPECT_EQ(found(held, "tide", CaseRule::Fold), (std::vector<std::string>{"0:1:Tides", "1:1:Tide pools"}));

  // A name changed in place, the file's size and modification time put
  // back as they were: its change time still tells.
  backdate(b);
  ASSERT_EQ(held.refresh({a, b}), 1);
  FileIdentity before = fileIdentity(a);
  fixture::Bytes bytes = fixture::readFile(a);
  DAT e = fixture::entryAt(bytes, 1);
  std::memcpy(e.recName, "Tidal", 5);
  fixture::putEntry(bytes, 1, e);
  fixture::writeFile(a, bytes);
  timespec times[2] = {{before.modified / 1'000'000'000, before.modified % 1'000'000'000},
                       {before.modified / 1'000'000'000, before.modified % 1'000'000'000}};
  ASSERT_EQ(utimensat(AT_FDCWD, a.c_str(), times, 0), 0);
  EXPECT_EQ(held.refresh({a, b}), 1);
  EXPECT_EQ(found(held, "tid", CaseRule::Fold), (std::vector<std::string>{"0:1:Tidal", "1:1:Tide pools"}));

  // A module left out of the list is let go; one named again is read.
  EXPECT_EQ(held.refresh({b}), 0);
  EXPECT_EQ(held.modules(), std::vector<std::string>{b});
  EXPECT_EQ(held.refresh({a, b}), 1);
}

// A file changed just now could change again within the same time stamp:
// it is read at every refresh until its times are safely older.
TEST(HeldNames, ARecentChangeIsReadAtEveryRefresh) {
  TempDir dir;
  std::string a = write(dir, "A.QNB", {{"Harbour log", ""}});
  HeldNames held;
  EXPECT_EQ(held.refresh({a}), 1);
  EXPECT_EQ(held.refresh({a}), 1);
  backdate(a);
  EXPECT_EQ(held.refresh({a}), 1);
  EXPECT_EQ(held.refresh({a}), 0);
}

}  // namespace
