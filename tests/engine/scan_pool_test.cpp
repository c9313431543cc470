// The read-ahead pool gives, in list order, exactly the answers of scanning
// one module after another, whatever its number of threads; a module that
// cannot be searched gets its own answer and the others go on; a cancel
// ends the waits and the threads, also while the walk waits for an answer.
#include "engine/scan_pool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "raw_module.h"
#include "tests/support/forwarding_io.h"

using namespace fixture;

namespace {

std::vector<std::pair<int, std::string>> hitsOf(const ModuleScan& scan) {
  std::vector<std::pair<int, std::string>> hits;
  for (const ScanHit& h : scan.hits) hits.emplace_back(h.slot, h.name);
  return hits;
}

class ScanPoolTest : public ::testing::Test {
 protected:
  // Module m holds m + 1 records; the text of every third one holds "Quill".
  std::vector<std::string> writeModules(int count, unsigned len = 1000) {
    std::vector<std::string> paths;
    int serial = 0;
    for (int m = 0; m < count; ++m) {
      std::vector<RawRec> recs;
      for (int k = 0; k <= m; ++k, ++serial) {
        std::string text = filler(len - 1, static_cast<unsigned>(serial));
        if (serial % 3 == 0) text.replace(serial % (len - 10), 5, "Quill");
        std::string name = "M" + std::to_string(m) + " R" + std::to_string(k);
        recs.push_back({name, name, text});
      }
      paths.push_back(dir_.file("M" + std::to_string(m) + ".QNB"));
      writeFile(paths.back(), moduleBytes(len, recs));
    }
    return paths;
  }
  TempDir dir_;
};

TEST_F(ScanPoolTest, AnswersInListOrderAsScannedOneByOne) {
  std::vector<std::string> modules = writeModules(12);
  modules.insert(modules.begin() + 3, dir_.file("missing.QNB"));
  std::string damaged = dir_.file("damaged.QNB");
  writeFile(damaged, moduleBytes(1000, {{"X", "X", "quill"}}, 30001));
  modules.insert(modules.begin() + 7, damaged);

  for (ScanWhat what : {ScanWhat::Text, ScanWhat::Names}) {
    SearchNeedle needle(what == ScanWhat::Text ? "quill" : "r1", CaseRule::Fold);
    for (int threads : {1, 3, 40}) {
      ScanPool pool(modules, needle, what, threads);
      EXPECT_EQ(pool.threads(), std::min<int>(threads, static_cast<int>(modules.size())));
      for (int i = 0; i < pool.size(); ++i) {
        ModuleScan expected = scanModule(modules[i], needle, what);
        ModuleScan answer = pool.take(i);
        SCOPED_TRACE("threads " + std::to_string(threads) + " module " + std::to_string(i));
        EXPECT_EQ(answer.result, expected.result);
        EXPECT_EQ(answer.records, expected.records);
        EXPECT_EQ(hitsOf(answer), hitsOf(expected));
      }
      EXPECT_EQ(pool.take(0).result, ScanResult::Cancelled);  // taken already
      EXPECT_EQ(pool.take(pool.size()).result, ScanResult::Cancelled);
    }
  }
  EXPECT_EQ(ScanPool(modules, SearchNeedle("quill", CaseRule::Fold), ScanWhat::Text).take(3).result,
            ScanResult::Unreadable);
}

TEST_F(ScanPoolTest, CancelEndsTheWalkEarly) {
  std::vector<std::string> modules = writeModules(30);
  ScanPool pool(modules, SearchNeedle("Quill", CaseRule::Exact), ScanWhat::Text, 2);
  EXPECT_EQ(pool.take(0).result, ScanResult::Done);
  pool.cancel();
  for (int i = 1; i < pool.size(); ++i) {
    ScanResult r = pool.take(i).result;
    EXPECT_TRUE(r == ScanResult::Done || r == ScanResult::Cancelled) << i;
  }
  EXPECT_EQ(pool.take(pool.size() - 1).result, ScanResult::Cancelled);
}

// Reads of slots wait at a gate; the test sees when one waits there.
struct GatedReads final : ForwardingIo {
  using ForwardingIo::ForwardingIo;
  int64_t pread(int fd, void* b, std::size_t n, int64_t o) override {
    if (o >= INDEXSIZE) {
      std::unique_lock<std::mutex> lock(mutex);
      ++waiting;
      changed.notify_all();
      changed.wait(lock, [&] { return open; });
    }
    return real.pread(fd, b, n, o);
  }
  void waitForReader() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return waiting > 0; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  std::mutex mutex;
  std::condition_variable changed;
  int waiting = 0;
  bool open = false;
};

TEST_F(ScanPoolTest, CancelWhileTheWalkWaits) {
  // A module of several reads, so the scan sees the cancel between two.
  std::vector<std::string> modules = writeModules(1, 30000);
  writeFile(modules[0], moduleBytes(30000, sameText(30, "Quill")));
  modules.push_back(modules[0]);

  GatedReads gate(storeIo());
  UseIo use(gate);
  ScanPool pool(modules, SearchNeedle("Quill", CaseRule::Exact), ScanWhat::Text, 1);
  ScanResult seen = ScanResult::Done;
  std::thread walk([&] { seen = pool.take(0).result; });
  gate.waitForReader();
  pool.cancel();
  gate.release();
  walk.join();
  EXPECT_EQ(seen, ScanResult::Cancelled);
  EXPECT_EQ(pool.take(1).result, ScanResult::Cancelled);
}

TEST_F(ScanPoolTest, AnEmptyList) {
  ScanPool pool({}, SearchNeedle("x", CaseRule::Exact), ScanWhat::Text);
  EXPECT_EQ(pool.size(), 0);
  EXPECT_EQ(pool.take(0).result, ScanResult::Cancelled);
}

// One search finds "café" in a UTF-8 module and in a code page 850 one (é
// as 0x82), by text and by name, with its case folded only at a to z; a
// module whose encoding cannot store the string is not read. A string of
// plain ASCII never asks a module's encoding.
TEST_F(ScanPoolTest, EachModuleIsScannedWithTheStringInItsEncoding) {
  std::string utf8 = dir_.file("NEW.QNB"), old = dir_.file("OLD.QNB"), missing = dir_.file("GONE.QNB");
  writeFile(utf8, moduleBytes(1000, {{"Plain", "Plain", "no accent"},
                                     {"Caf\xC3\xA9 meeting", "Caf\xC3\xA9 meeting",
                                      "Lunch at the CAF\xC3\xA9 at noon"}}));
  writeFile(old, moduleBytes(1000, {{"Caf\x82 notes", "Caf\x82 notes", "the caf\x82 opens at 8"}}));
  std::vector<std::string> modules = {utf8, old, missing};
  auto encodingOf = [&](const std::string& m) {
    return m == old || m == missing ? pm::TextEncoding::Cp850 : pm::TextEncoding::Utf8;
  };
  for (ScanWhat what : {ScanWhat::Text, ScanWhat::Names}) {
    ScanPool pool(modules, EncodedNeedles("caf\xC3\xA9", CaseRule::Fold), what, 2, encodingOf);
    EXPECT_EQ(hitsOf(pool.take(0)), (std::vector<std::pair<int, std::string>>{{1, "Caf\xC3\xA9 meeting"}}));
    EXPECT_EQ(hitsOf(pool.take(1)), (std::vector<std::pair<int, std::string>>{{0, "Caf\x82 notes"}}));
    EXPECT_EQ(pool.take(2).result, ScanResult::Unreadable);
  }
  // The euro sign is in no record of a code page 850 module: such a module
  // is not read (the missing one is not even opened).
  ScanPool euro(modules, EncodedNeedles("5 \xE2\x82\xAC", CaseRule::Exact), ScanWhat::Text, 2, encodingOf);
  for (int i = 0; i < 3; ++i) {
    ModuleScan scan = euro.take(i);
    EXPECT_TRUE(scan.hits.empty());
    EXPECT_EQ(scan.result, ScanResult::Done);
  }
  EncodedNeedles ascii("noon", CaseRule::Exact);
  EXPECT_TRUE(ascii.sameForAll());
  ScanPool plain(modules, ascii, ScanWhat::Text, 2, [](const std::string&) -> pm::TextEncoding {
    ADD_FAILURE() << "an ASCII string asked a module's encoding";
    return pm::TextEncoding::Utf8;
  });
  EXPECT_EQ(hitsOf(plain.take(0)).size(), 1u);
}

// A text scan with a string the same in every encoding finds the encoding
// of each module not seen before as it reads it, and keeps it before its
// answer can be taken; a module with one kept already is not asked again,
// and no module's encoding is looked for by reading it.
TEST_F(ScanPoolTest, AModuleNotSeenBeforeHasItsEncodingKeptByItsScan) {
  std::string utf8 = dir_.file("NEW.QNB"), old = dir_.file("OLD.QNB"), chosen = dir_.file("CHOSEN.QNB");
  writeFile(utf8, moduleBytes(1000, {{"Caf\xC3\xA9", "Caf\xC3\xA9", "lunch at noon"}}));
  writeFile(old, moduleBytes(1000, {{"Caf\x82", "Caf\x82", "noon at the caf\x82"}}));
  writeFile(chosen, moduleBytes(1000, {{"Plain", "Plain", "noon"}}));
  std::mutex mutex;
  std::map<std::string, pm::TextEncoding> kept = {{chosen, pm::TextEncoding::Cp1252}};
  int keeps = 0;
  ModuleEncodings encodings{[](const std::string&) -> pm::TextEncoding {
                              ADD_FAILURE() << "a module was read for its encoding";
                              return pm::TextEncoding::Utf8;
                            },
                            [&](const std::string& m) -> std::optional<pm::TextEncoding> {
                              std::lock_guard<std::mutex> lock(mutex);
                              auto it = kept.find(m);
                              return it == kept.end() ? std::nullopt : std::optional(it->second);
                            },
                            [&](const std::string& m, pm::TextEncoding found) {
                              std::lock_guard<std::mutex> lock(mutex);
                              kept.emplace(m, found);
                              ++keeps;
                            }};
  std::vector<std::string> modules = {utf8, old, chosen};
  ScanPool pool(modules, EncodedNeedles("noon", CaseRule::Fold), ScanWhat::Text, 2, encodings);
  const pm::TextEncoding expected[] = {pm::TextEncoding::Utf8, pm::kLegacyEncoding, pm::TextEncoding::Cp1252};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hitsOf(pool.take(i)).size(), 1u) << i;
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(kept.at(modules[i]), expected[i]) << i;
  }
  EXPECT_EQ(keeps, 2);
  // A name search reads no text: nothing is found or kept.
  kept.erase(utf8);
  ScanPool names({utf8}, EncodedNeedles("caf", CaseRule::Fold), ScanWhat::Names, 1, encodings);
  EXPECT_EQ(hitsOf(names.take(0)).size(), 1u);
  EXPECT_EQ(keeps, 2);
}

}  // namespace
