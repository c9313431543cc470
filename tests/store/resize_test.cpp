// The resize of a module: every record kept in its slot, the file's
// length and index as the new record length gives them, and, stopped or
// failing at any write, fsync, link, rename or unlink, the module is the
// old one or the complete new one, never missing.
#include "store/resize.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "module_builder.h"
#include "store/journal.h"
#include "store/module_list.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "tests/support/forwarding_io.h"
#include "tests/support/sim_io.h"

using namespace fixture;

namespace {

const std::string DIR = "/notes";
const std::string MODULE = DIR + "/work.QNB";
const std::string COPY = DIR + "/" + RESIZECOPY;
const std::string OLD = DIR + "/" + RESIZEOLD;

// Records whose texts run from empty to `longest` characters.
std::vector<Rec> textsUpTo(int n, std::size_t longest) {
  std::vector<Rec> recs;
  for (int i = 0; i < n; ++i) {
    std::size_t length =
        n == 1 ? longest : longest * static_cast<std::size_t>(i) / static_cast<std::size_t>(n - 1);
    std::string text;
    for (std::size_t c = 0; c < length; ++c)
      text += static_cast<char>('a' + (c * 7 + static_cast<std::size_t>(i)) % 26);
    recs.push_back({"Record " + std::to_string(i), text});
  }
  return recs;
}

TEST(Resize, ThereAndBackGivesTheSameModule) {
  TempDir dir;
  std::string path = dir.file("big.QNB");
  std::vector<Rec> recs = textsUpTo(500, 2999);
  Bytes original = buildModule(30000, recs);
  writeFile(path, original);

  ModuleMeasure m;
  ASSERT_EQ(measureModule(path.c_str(), &m), 1);
  EXPECT_EQ(m.len, 30000u);
  EXPECT_EQ(m.records, 500);
  EXPECT_EQ(m.longest, 2999u);
  EXPECT_EQ(m.size, static_cast<int64_t>(original.size()));

  ASSERT_EQ(resizeModule(path.c_str(), 3000), ResizeResult::Done);
  Bytes small = readFile(path);
  EXPECT_EQ(small, buildModule(3000, recs));
  EXPECT_EQ(small.size(), 44000u + 500u * 3042u);
  EXPECT_EQ(entryAt(small, 0).alIndex, 3000);
  ASSERT_EQ(resizeModule(path.c_str(), 30000), ResizeResult::Done);
  EXPECT_EQ(readFile(path), original);
  EXPECT_FALSE(std::filesystem::exists(dir.file(RESIZECOPY)));
  EXPECT_FALSE(std::filesystem::exists(dir.file(RESIZEOLD)));
}

TEST(Resize, TheRecordsKeepTheirHeadersAndTheBytesOfTheirTexts) {
  struct Case {
    const char* what;
    Bytes module;
    unsigned newLen;
    Bytes expect;
  };
  std::vector<Rec> recs = {{"One", "short"}, {"Two", std::string(999, 'x')}};
  Bytes empty(INDEXSIZE, 0);
  Bytes emptyResized = empty;
  DAT e0{};
  e0.alIndex = 7000;
  putEntry(emptyResized, 0, e0);
  // Entry 0 of 0 (30000): a stored 0 is read as 30000 and replaced.
  Case cases[] = {
      {"shrink", buildModule(4000, recs), 1000, buildModule(1000, recs)},
      {"grow", buildModule(1000, recs), 30000, buildModule(30000, recs)},
      {"same", buildModule(2000, recs), 2000, buildModule(2000, recs)},
      {"no records", buildModule(3000, {}), 7000, emptyResized},
      {"zero-byte module", Bytes{}, 7000, emptyResized},
      {"stored length 0", buildModule(30000, recs, 0), 1000, buildModule(1000, recs)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimIo sim({{MODULE, c.module}}, {DIR});
    setStoreIo(&sim);
    EXPECT_EQ(resizeModule(MODULE.c_str(), c.newLen), ResizeResult::Done);
    setStoreIo(nullptr);
    EXPECT_EQ(*sim.file(MODULE), c.expect);
    EXPECT_FALSE(sim.file(COPY));
    EXPECT_FALSE(sim.file(OLD));
  }
}

// The bytes after a text's terminator carry no meaning; a slot's own
// header and the text up to its terminator do, and stay.
TEST(Resize, BytesAfterATerminatorAreCutAndATextWithoutOneKeepsWhatReadersSee) {
  Bytes module = buildModule(1000, {{"Garbage after", "text"}, {"Unterminated", ""}});
  std::memset(module.data() + slotOffset(1000, 0) + SLOTHEADER + 5, 'g', 995);
  std::memset(module.data() + slotOffset(1000, 1) + SLOTHEADER, 'u', 1000);
  SimIo sim({{MODULE, module}}, {DIR});
  setStoreIo(&sim);
  ModuleMeasure m;
  ASSERT_EQ(measureModule(MODULE.c_str(), &m), 1);
  EXPECT_EQ(m.longest, 999u);
  EXPECT_EQ(resizeModule(MODULE.c_str(), 2000), ResizeResult::Done);
  setStoreIo(nullptr);
  Bytes after = *sim.file(MODULE);
  EXPECT_EQ(textAt(after, 2000, 0), "text");
  EXPECT_EQ(textAt(after, 2000, 1), std::string(999, 'u'));
}

TEST(Resize, ATextThatNoLongerFitsChangesNothing) {
  Bytes module = buildModule(4000, {{"Long", std::string(2500, 'l')}});
  SimIo sim({{MODULE, module}}, {DIR});
  setStoreIo(&sim);
  EXPECT_EQ(resizeModule(MODULE.c_str(), 2000), ResizeResult::TooLong);
  EXPECT_EQ(resizeModule(MODULE.c_str(), 2500), ResizeResult::TooLong);
  EXPECT_EQ(resizeModule(MODULE.c_str(), 2501), ResizeResult::Done);
  setStoreIo(nullptr);
  EXPECT_EQ(*sim.file(MODULE), buildModule(2501, {{"Long", std::string(2500, 'l')}}));
  EXPECT_FALSE(sim.file(COPY));
}

TEST(Resize, LeftoversOfAnUnfinishedResizeAreTakenOverOrRemoved) {
  TempDir dir;
  std::string path = dir.file("m.QNB");
  std::vector<Rec> recs = textsUpTo(3, 100);
  writeFile(path, buildModule(1000, recs));
  writeFile(dir.file(RESIZECOPY), Bytes(5000, 'c'));
  writeFile(dir.file(RESIZEOLD), Bytes(100, 'x'));
  ASSERT_EQ(resizeModule(path.c_str(), 2000), ResizeResult::Done);
  EXPECT_EQ(readFile(path), buildModule(2000, recs));
  EXPECT_FALSE(std::filesystem::exists(dir.file(RESIZECOPY)));
  EXPECT_FALSE(std::filesystem::exists(dir.file(RESIZEOLD)));

  // A copy another resize holds: this one waits for nothing and changes
  // nothing, and the start-up clean-up leaves that copy alone.
  writeFile(dir.file(RESIZECOPY), Bytes(10, 'c'));
  int other = ::open(dir.file(RESIZECOPY).c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(resizeModule(path.c_str(), 3000), ResizeResult::Busy);
  EXPECT_EQ(readFile(path), buildModule(2000, recs));
  writeFile(dir.file(RESIZEOLD), Bytes(100, 'x'));
  EXPECT_EQ(removeResizeLeftovers(path), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.file(RESIZECOPY)));
  ::close(other);
  EXPECT_EQ(removeResizeLeftovers(path), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file(RESIZECOPY)));

  // A module of the list under a temporary name is never removed, nor
  // resized.
  writeFile(dir.file(RESIZEOLD), buildModule(1000, recs));
  std::memset(qnb, 0, sizeof qnb);
  std::strcpy(qnb[0].noteText, dir.file(RESIZEOLD).c_str());
  EXPECT_EQ(removeResizeLeftovers(path), 0);
  EXPECT_EQ(resizeModule(dir.file(RESIZEOLD).c_str(), 2000), ResizeResult::Failed);
  std::memset(qnb, 0, sizeof qnb);
  EXPECT_EQ(readFile(dir.file(RESIZEOLD)), buildModule(1000, recs));
}

TEST(Resize, ALinkIsFollowedAndStays) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "real");
  std::string target = dir.file("real/m.QNB");
  std::vector<Rec> recs = textsUpTo(2, 50);
  writeFile(target, buildModule(1000, recs));
  std::filesystem::create_symlink(target, dir.path() / "link.QNB");
  ASSERT_EQ(resizeModule(dir.file("link.QNB").c_str(), 5000), ResizeResult::Done);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.QNB"));
  EXPECT_EQ(readFile(target), buildModule(5000, recs));
}

// A change that waited for the module's lock while a resize swapped the
// new copy in is made on the module under the name now, never on the old
// file the name no longer leads to (where it would be lost).
TEST(Resize, AChangeThatWaitedForTheLockMeetsTheNewModule) {
  struct SwapWhileLocking : ForwardingIo {
    using ForwardingIo::ForwardingIo;
    int lock(int fd, LockMode m) override {
      if (swap) {
        swap = false;
        EXPECT_EQ(resizeModule(path.c_str(), 2000), ResizeResult::Done);
      }
      return ForwardingIo::lock(fd, m);
    }
    std::string path;
    bool swap = false;
  };
  TempDir dir;
  std::string path = dir.file("m.QNB");
  std::vector<Rec> recs = textsUpTo(2, 10);
  writeFile(path, buildModule(1000, recs));
  auto m = readModule(path);
  ASSERT_EQ(m->FIXEDLEN, 1000u);
  SwapWhileLocking io(storeIo());
  io.path = path;
  io.swap = true;
  UseIo use(io);
  EXPECT_EQ(appendRecord(*m, 2, 2, *recordOf("Added", "")), 0);
  EXPECT_EQ(m->refusal, ChangeRefusal::IndexChanged);
  EXPECT_EQ(readFile(path), buildModule(2000, recs));
}

// Opens the module after a crash the way the next start does: the
// leftovers of its folder removed, the module read.
Bytes reopen(const DiskImage& disk, bool* leftovers) {
  SimIo sim(disk, {DIR});
  setStoreIo(&sim);
  removeResizeLeftovers(MODULE);
  getFLRecSize(MODULE.c_str());
  setStoreIo(nullptr);
  *leftovers =
      sim.file(COPY).has_value() || sim.file(OLD).has_value() || sim.file(journalPath(MODULE)).has_value();
  auto bytes = sim.file(MODULE);
  return bytes ? *bytes : Bytes{'?'};
}

struct Resizing {
  const char* what;
  unsigned len;
  unsigned newLen;
};

// The module before and after the resize, and the changes a clean run of
// it makes.
class ResizeCrash : public ::testing::TestWithParam<Resizing> {
 protected:
  void SetUp() override {
    std::vector<Rec> recs = textsUpTo(6, 900);
    before_ = buildModule(GetParam().len, recs);
    after_ = buildModule(GetParam().newLen, recs);
    start_ = {{MODULE, before_}};
    SimIo clean(start_, {DIR});
    ASSERT_EQ(run(clean), ResizeResult::Done);
    ASSERT_EQ(*clean.file(MODULE), after_);
    points_ = clean.points();
    ASSERT_GT(points_, 8);
  }

  ResizeResult run(SimIo& sim) {
    setStoreIo(&sim);
    ResizeResult result = resizeModule(MODULE.c_str(), GetParam().newLen);
    setStoreIo(nullptr);
    return result;
  }

  Bytes before_, after_;
  DiskImage start_;
  int points_ = 0;
};

TEST_P(ResizeCrash, ReopensToTheOldOrTheNewModule) {
  const CrashMode modes[] = {CrashMode::KeepAll,      CrashMode::DropLast,  CrashMode::GarbleLast,
                             CrashMode::DropUnsynced, CrashMode::DropNames, CrashMode::KeepLastOnly,
                             CrashMode::OddWrites,    CrashMode::EvenWrites};
  int sawBefore = 0, sawAfter = 0;
  for (int point = 1; point <= points_; ++point) {
    SimIo sim(start_, {DIR});
    sim.stopAfter(point);
    run(sim);
    for (CrashMode mode : modes) {
      SCOPED_TRACE("stopped after change " + std::to_string(point) + ", crash mode " +
                   std::to_string(static_cast<int>(mode)));
      bool leftovers = false;
      Bytes found = reopen(sim.crashImage(mode), &leftovers);
      EXPECT_FALSE(leftovers);
      if (found == before_) {
        ++sawBefore;
      } else if (found == after_) {
        ++sawAfter;
      } else {
        ADD_FAILURE() << "the module is neither the old nor the new one (" << found.size() << " bytes)";
      }
    }
  }
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

// A resize whose write, fsync, link, rename or unlink fails says so and
// leaves the old module (the program then keeps the old length); one that
// answers Done has put the new module in place.
TEST_P(ResizeCrash, AFailureAtAnyPointIsReported) {
  for (int point = 1; point <= points_; ++point) {
    SCOPED_TRACE("change " + std::to_string(point) + " fails");
    SimIo sim(start_, {DIR});
    sim.failAt(point);
    ResizeResult result = run(sim);
    Bytes found = *sim.file(MODULE);
    if (result == ResizeResult::Done || result == ResizeResult::NotDurable) {
      EXPECT_EQ(found, after_);
    } else {
      EXPECT_EQ(result, ResizeResult::Failed);
      EXPECT_EQ(found, before_);
      EXPECT_FALSE(sim.file(COPY));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ResizeCrash,
                         ::testing::Values(Resizing{"shrink", 4000, 1000}, Resizing{"grow", 1000, 3000}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
