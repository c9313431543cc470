// The scanner against the plain rule, record by record, over generated
// modules: the string at the start and the end of a text, cut by its NUL,
// after it, twice, in the other case, with bytes 128-255, with overlapping
// prefixes, at every alignment and across the reads of the module. Then
// the next match after a slot, the names, and the modules that cannot be
// searched.
#include "engine/scanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "plain_rule.h"
#include "raw_module.h"
#include "store/journal.h"
#include "store/module_encoding.h"
#include "store/record_store.h"
#include "store/store_io.h"
#include "tests/store/module_builder.h"
#include "tests/support/forwarding_io.h"

using fixture::Bytes;
using fixture::filler;
using fixture::moduleBytes;
using fixture::RawRec;
using fixture::sameText;
using fixture::TempDir;

namespace {

// What the plain rule finds in a module written from `recs`: slot numbers
// and header names.
std::vector<std::pair<int, std::string>> plainHits(unsigned len, const std::vector<RawRec>& recs,
                                                   const std::string& needle, CaseRule rule) {
  std::vector<std::pair<int, std::string>> hits;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    std::string text = recs[k].text;
    text.resize(len, '\0');
    if (plain::matches(text.data(), len, needle, rule)) {
      hits.emplace_back(static_cast<int>(k), recs[k].headerName.substr(0, NAMELEN - 1));
    }
  }
  return hits;
}

std::vector<std::pair<int, std::string>> hitsOf(const ModuleScan& scan) {
  std::vector<std::pair<int, std::string>> hits;
  for (const ScanHit& h : scan.hits) hits.emplace_back(h.slot, h.name);
  return hits;
}

std::string swapCase(std::string s) {
  for (char& c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c ^= 0x20;
  }
  return s;
}

// Texts of `size` bytes, the seed telling one from another.
using Filler = std::string (*)(std::size_t size, unsigned seed);

// A text made of the string's commonest bytes: "aab" over and over.
std::string aab(std::size_t size, unsigned) {
  std::string out;
  while (out.size() < size) out += "aab";
  out.resize(size);
  return out;
}

// UTF-8's "é" over and over.
std::string accents(std::size_t size, unsigned) {
  std::string out;
  while (out.size() < size) out += "\xc3\xa9";
  out.resize(size);
  return out;
}

// Records that put `needle` where a scanner could go wrong, in a module of
// record length len, in texts made by `fill`.
std::vector<RawRec> trickyRecords(unsigned len, const std::string& needle, Filler fill = filler) {
  const std::size_t m = needle.size();
  const std::size_t full = len - 1;  // the longest text
  std::vector<std::string> texts;
  auto with = [&](std::size_t at, const std::string& what, std::size_t size) {
    std::string t = fill(size, static_cast<unsigned>(texts.size()));
    t.replace(at, what.size(), what);
    return t;
  };
  texts.push_back(fill(full, 1));                                      // nowhere
  texts.push_back(with(0, needle, full));                              // at the start
  texts.push_back(with(full - m, needle, full));                       // at the end of a full text
  texts.push_back(with(len - m, needle, len));                         // into the last byte, no NUL at all
  texts.push_back(with(full - m + 1, needle.substr(0, m - 1), full));  // its end cut off by the terminator
  std::string cut = with(100, needle, full);
  cut[100 + m / 2] = '\0';  // cut by the text's NUL
  texts.push_back(cut);
  std::string after = with(300, needle, full);
  after[200] = '\0';  // only after the text's end
  texts.push_back(after);
  texts.push_back(with(5, needle, 40));  // a short text, zeros after it
  std::string twice = with(10, needle, full);
  twice.replace(full - m, m, needle);
  texts.push_back(twice);
  texts.push_back(with(50, swapCase(needle), full));  // the other case
  // The other case, and the case bit flipped on the bytes 128-255 too,
  // which never fold.
  std::string flipped = swapCase(needle);
  for (char& c : flipped) {
    if (c & 0x80) c = static_cast<char>(c ^ 0x20);
  }
  texts.push_back(with(60, flipped, full));
  texts.push_back("");
  // Overlapping prefixes: all but the last byte, then the whole string.
  texts.push_back(with(70, needle.substr(0, m - 1) + needle, full));
  // Every alignment of the vectors near the start and near the end.
  for (std::size_t at = 0; at < 70; at += 3) texts.push_back(with(at, needle, full));
  for (std::size_t back = m; back < m + 70 && back <= full; back += 5) {
    texts.push_back(with(full - back, needle, full));
  }
  std::vector<RawRec> recs;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    recs.push_back({"Index " + std::to_string(k), "Slot " + std::to_string(k), texts[k]});
  }
  return recs;
}

const FindKernel KERNELS[] = {FindKernel::Plain, FindKernel::Sse2, FindKernel::Avx2};
const CaseRule RULES[] = {CaseRule::Exact, CaseRule::Fold};

class ScannerTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const Bytes& bytes) {
    std::string path = dir_.file(name);
    fixture::writeFile(path, bytes);
    return path;
  }
  TempDir dir_;
};

const ScanWay WAYS[] = {ScanWay::Read, ScanWay::Mapped};

ModuleScan scanWith(ScanWay way, const std::string& path, const SearchNeedle& needle) {
  Scanner scanner(way);
  return scanner.scan(path, needle, ScanWhat::Text);
}

// English-like texts, and texts made of the string's own bytes, which the
// scanner's probes are tuned to.
TEST_F(ScannerTest, TrickyRecordsAgreeWithThePlainRule) {
  const struct {
    Filler fill;
    std::string needle;
  } cases[] = {{filler, "aab"},
               {filler, "N\xe4t"},
               {filler, std::string(38, 'a') + "b"},
               {filler, "Meeting about the paper list, Monday!!"},
               {aab, std::string(38, 'a') + "b"},
               {aab,
                "aabaabaabaabaabaabaabaabaabaabaabaab"
                "aba"},
               {accents, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa8"}};
  for (unsigned len : {1000u, 30000u}) {
    for (const auto& [fill, needle] : cases) {
      std::vector<RawRec> recs = trickyRecords(len, needle, fill);
      // Enough records that the module is searched in several pieces.
      while (recs.size() * (len + SLOTHEADER) < 2500 * 1024) {
        std::size_t k = recs.size();
        if (k == MAXRECS) break;
        recs.push_back({"Index " + std::to_string(k), "Slot " + std::to_string(k), recs[k % 40].text});
      }
      std::string path = write("tricky.QNB", moduleBytes(len, recs));
      for (CaseRule rule : RULES) {
        auto expected = plainHits(len, recs, needle, rule);
        ASSERT_FALSE(expected.empty());
        for (FindKernel k : KERNELS) {
          for (ScanWay way : WAYS) {
            SCOPED_TRACE("len " + std::to_string(len) + " needle '" + needle + "' kernel " +
                         std::to_string(static_cast<int>(k)) + " rule " +
                         std::to_string(static_cast<int>(rule)) +
                         (way == ScanWay::Read ? " read" : " mapped"));
            ModuleScan scan = scanWith(way, path, SearchNeedle(needle, rule, k));
            EXPECT_EQ(scan.result, ScanResult::Done);
            EXPECT_EQ(scan.records, static_cast<int>(recs.size()));
            EXPECT_EQ(scan.len, len);
            EXPECT_EQ(hitsOf(scan), expected);
          }
        }
      }
    }
  }
}

TEST_F(ScannerTest, RandomRecordsAgreeWithThePlainRule) {
  const char alphabet[] = {'a', 'A', 'b', 'B', '\xe1', '\xc1', ' ', '\r', '\n'};
  std::mt19937 rng(7);
  const unsigned len = 1000;
  std::vector<RawRec> recs;
  for (int k = 0; k < 400; ++k) {
    std::string text(len, ' ');
    for (char& c : text) c = alphabet[rng() % sizeof alphabet];
    if (rng() % 4 != 0) text[rng() % len] = '\0';
    recs.push_back({"R" + std::to_string(k), "S" + std::to_string(k), text});
  }
  // A file cut short in the middle of a slot: the rest reads as zeros.
  Bytes bytes = moduleBytes(len, recs);
  bytes.resize(bytes.size() - 50 * (len + SLOTHEADER) - 300);
  std::string path = write("random.QNB", bytes);
  for (auto& r : recs) r.text.resize(len, '\0');
  for (std::size_t k = 349; k < recs.size(); ++k) {
    std::size_t keep = k == 349 ? len - 300 : 0;
    std::fill(recs[k].text.begin() + static_cast<long>(keep), recs[k].text.end(), '\0');
    if (k > 349) recs[k].headerName.clear();
  }
  for (int round = 0; round < 30; ++round) {
    std::string needle(3 + rng() % 5, ' ');
    for (char& c : needle) c = alphabet[rng() % 6];
    for (CaseRule rule : RULES) {
      for (ScanWay way : WAYS) {
        ModuleScan scan = scanWith(way, path, SearchNeedle(needle, rule));
        ASSERT_EQ(scan.records, 400);
        ASSERT_EQ(hitsOf(scan), plainHits(len, recs, needle, rule)) << "needle '" << needle << "'";
      }
    }
  }
}

// A scanner left to find the faster way tries both and goes on trying the
// slower now and then; whichever it takes, it answers the same.
TEST_F(ScannerTest, AScannerThatFindsItsWayAnswersTheSame) {
  const unsigned len = 30000;
  std::vector<RawRec> recs = trickyRecords(len, "Meeting about the paper list, Monday!!");
  while (recs.size() < 200) recs.push_back(recs[recs.size() % 40]);  // over 4 MB: the scans are timed
  std::string path = write("ways.QNB", moduleBytes(len, recs));
  SearchNeedle needle("meeting about the paper list, monday!!", CaseRule::Fold);
  auto expected = plainHits(len, recs, "meeting about the paper list, monday!!", CaseRule::Fold);
  ASSERT_FALSE(expected.empty());
  Scanner scanner;
  for (int k = 0; k < 20; ++k) {
    ModuleScan scan = scanner.scan(path, needle, ScanWhat::Text);
    ASSERT_EQ(scan.result, ScanResult::Done) << k;
    ASSERT_EQ(hitsOf(scan), expected) << k;
  }
}

TEST_F(ScannerTest, NextMatchAfterEachSlot) {
  const unsigned len = 2000;
  std::vector<RawRec> recs = trickyRecords(len, "Zebra");
  std::string path = write("next.QNB", moduleBytes(len, recs));
  SearchNeedle needle("zebra", CaseRule::Fold);
  auto expected = plainHits(len, recs, "zebra", CaseRule::Fold);
  for (int from = -1; from <= static_cast<int>(recs.size()) + 1; ++from) {
    int want = -1;
    for (const auto& h : expected) {
      if (h.first >= from) {
        want = h.first;
        break;
      }
    }
    ScanHit hit;
    ASSERT_EQ(nextTextMatch(path, needle, from, &hit), ScanResult::Done);
    ASSERT_EQ(hit.slot, want) << "from " << from;
    if (want >= 0) {
      EXPECT_EQ(std::string(hit.name), "Slot " + std::to_string(want));
    }
  }
}

TEST_F(ScannerTest, NamesFromTheIndexCutTo39) {
  std::vector<RawRec> recs = {{"Shopping list", "x", "a"},
                              {"Letters to ANNA", "x", "a"},
                              {std::string(39, 'n') + "A", "x", "a"},  // no terminator: 39 characters
                              {"Annual \xe1nna", "x", "a"},
                              {"", "x", "anna"},  // ends the index
                              {"anna", "x", "a"}};
  std::string path = write("names.QNB", moduleBytes(1000, recs));
  struct Case {
    const char* needle;
    CaseRule rule;
    std::vector<int> entries;
  };
  const Case cases[] = {{"anna", CaseRule::Fold, {1}},    {"ANNA", CaseRule::Exact, {1}},
                        {"nnnA", CaseRule::Fold, {}},  // the 40th byte is not part of the name
                        {"nnnn", CaseRule::Exact, {2}},   {"\xc1nna", CaseRule::Fold, {}},
                        {"\xe1NNA", CaseRule::Fold, {3}}, {"list", CaseRule::Exact, {0}}};
  for (const Case& c : cases) {
    SearchNeedle needle(c.needle, c.rule);
    ModuleScan scan = scanModule(path, needle, ScanWhat::Names);
    ASSERT_EQ(scan.result, ScanResult::Done);
    EXPECT_EQ(scan.records, 4);
    std::vector<int> found;
    for (const ScanHit& h : scan.hits) found.push_back(h.slot);
    EXPECT_EQ(found, c.entries) << c.needle;
    // The same over an index a window has loaded.
    unsigned l = 0;
    std::vector<DAT> index(MAXRECS);
    ASSERT_EQ(readModuleIndex(path.c_str(), index.data(), &l), IndexRead::Loaded);
    std::vector<int> again;
    for (int k = nextNameMatch(index.data(), needle, 0); k >= 0;
         k = nextNameMatch(index.data(), needle, k + 1)) {
      again.push_back(k);
    }
    EXPECT_EQ(again, c.entries) << c.needle;
  }
  ModuleScan scan = scanModule(path, SearchNeedle("letters", CaseRule::Fold), ScanWhat::Names);
  ASSERT_EQ(scan.hits.size(), 1u);
  EXPECT_STREQ(scan.hits[0].name, "Letters to ANNA");
}

TEST_F(ScannerTest, ModulesThatCannotBeSearched) {
  std::vector<RawRec> recs = {{"One", "One", "find me"}};
  std::string tooLong = write("long.QNB", moduleBytes(1000, recs, 30001));
  std::string folder = dir_.file("folder.QNB");
  std::filesystem::create_directory(folder);
  std::string pipe = dir_.file("pipe.QNB");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Bytes shortIndex = moduleBytes(1000, recs);
  shortIndex.resize(100);  // the name is there, its slot is not
  std::string cut = write("short.QNB", shortIndex);
  std::string empty = write("empty.QNB", {});

  struct Case {
    std::string path;
    ScanResult result;
    int records;
  };
  const Case cases[] = {{dir_.file("missing.QNB"), ScanResult::Unreadable, 0},
                        {folder, ScanResult::Unreadable, 0},
                        {pipe, ScanResult::Unreadable, 0},
                        {tooLong, ScanResult::Damaged, 0},
                        {cut, ScanResult::Done, 1},
                        {empty, ScanResult::Done, 0}};
  SearchNeedle needle("find", CaseRule::Fold);
  for (const Case& c : cases) {
    for (ScanWhat what : {ScanWhat::Text, ScanWhat::Names}) {
      ModuleScan scan = scanModule(c.path, needle, what);
      EXPECT_EQ(scan.result, c.result) << c.path;
      EXPECT_EQ(scan.records, c.records) << c.path;
      EXPECT_TRUE(scan.hits.empty()) << c.path;
    }
    ScanHit hit;
    EXPECT_EQ(nextTextMatch(c.path, needle, 0, &hit), c.result) << c.path;
    EXPECT_EQ(hit.slot, -1);
  }
}

// Reads fail from a given offset on.
struct FailingReads final : ForwardingIo {
  FailingReads(StoreIo& real, int64_t from) : ForwardingIo(real), from(from) {}
  int64_t pread(int fd, void* b, std::size_t n, int64_t o) override {
    return o + static_cast<int64_t>(n) > from ? -1 : real.pread(fd, b, n, o);
  }
  int64_t from;
};

// Maps as the real file system does, then cuts the file short, as another
// program could while it is searched.
struct CutAfterMapping final : ForwardingIo {
  CutAfterMapping(StoreIo& real, std::string path, int64_t length)
      : ForwardingIo(real), path(std::move(path)), length(length) {}
  const char* map(int fd, int64_t n) override {
    const char* at = real.map(fd, n);
    if (at) {
      EXPECT_EQ(::truncate(path.c_str(), length), 0);
    }
    return at;
  }
  void unmap(const char* at, int64_t n) override { real.unmap(at, n); }
  void release(const char* at, int64_t n) override { real.release(at, n); }
  std::string path;
  int64_t length;
};

// A read that fails, or a file cut short by another program while it is
// mapped, in the middle of a module: Unreadable, with the hits before it.
TEST_F(ScannerTest, AFailureInTheMiddleKeepsTheHitsBeforeIt) {
  const unsigned len = 30000;
  std::string path = write("failing.QNB", moduleBytes(len, sameText(200, "hit here")));
  FailingReads failing(storeIo(), slotOffset(len, 100));
  CutAfterMapping cut(storeIo(), path, slotOffset(len, 100));
  const struct {
    StoreIo* io;
    ScanWay way;
  } cases[] = {{&failing, ScanWay::Read}, {&cut, ScanWay::Mapped}};
  for (const auto& c : cases) {
    ModuleScan scan;
    {
      UseIo use(*c.io);
      scan = scanWith(c.way, path, SearchNeedle("hit", CaseRule::Exact));
    }
    EXPECT_EQ(scan.result, ScanResult::Unreadable);
    EXPECT_EQ(scan.records, 200);
    ASSERT_FALSE(scan.hits.empty());
    EXPECT_LT(scan.hits.size(), 100u);
    for (std::size_t i = 0; i < scan.hits.size(); ++i) EXPECT_EQ(scan.hits[i].slot, static_cast<int>(i));
  }
  // The program goes on; the next search sees the module as it is now.
  ModuleScan again = scanModule(path, SearchNeedle("hit", CaseRule::Exact), ScanWhat::Text);
  EXPECT_EQ(again.result, ScanResult::Done);
  EXPECT_EQ(again.hits.size(), 100u);
}

TEST_F(ScannerTest, AnInterruptedChangeIsRolledBackFirst) {
  const unsigned len = 1000;
  std::vector<RawRec> before = {{"A", "A", "old text with the word"}, {"B", "B", "other"}};
  std::vector<RawRec> after = {{"A", "A", "new text"}, {"B", "B", "other"}};
  Bytes old = moduleBytes(len, before);
  std::string path = write("journal.QNB", moduleBytes(len, after));
  int64_t at = slotOffset(len, 0);
  std::vector<char> region(old.begin() + at, old.begin() + at + SLOTHEADER + len);
  JournalContents c;
  c.oldLength = c.minLength = c.maxLength = static_cast<int64_t>(old.size());
  c.regions = {{at, region}};
  c.identity = moduleIdentity(std::vector<char>(old.begin(), old.end()), c.oldLength, c.regions);
  std::vector<char> journal = encodeJournal(c);
  fixture::writeFile(journalPath(path), Bytes(journal.begin(), journal.end()));

  ModuleScan scan = scanModule(path, SearchNeedle("the word", CaseRule::Exact), ScanWhat::Text);
  EXPECT_EQ(scan.result, ScanResult::Done);
  ASSERT_EQ(scan.hits.size(), 1u);
  EXPECT_EQ(scan.hits[0].slot, 0);
  EXPECT_FALSE(hasJournal(path));
}

// A scan asked to find the module's encoding finds what the store's own
// reading of the whole module finds, name and text of every record, the
// bytes past a text's NUL and its last byte not counted; a scan that does
// not read every record finds none.
TEST_F(ScannerTest, TheEncodingFoundAsTheStoreFindsIt) {
  const unsigned len = 1000;
  auto text = [&](std::string t, char last) {
    t.resize(len, '\0');
    t[len - 1] = last;
    return t;
  };
  std::string full40 = std::string(38, 'n') + "\xc3\xa9";  // 40 bytes: cut to 39, no longer UTF-8
  const pm::TextEncoding utf8 = pm::TextEncoding::Utf8, legacy = pm::kLegacyEncoding;
  const struct {
    const char* what;
    std::vector<RawRec> recs;
    pm::TextEncoding expected;
  } cases[] = {
      {"ASCII", sameText(300, "plain text"), utf8},
      {"UTF-8", {{"Caf\xc3\xa9", "Caf\xc3\xa9", "na\xc3\xafve \xe2\x82\xac"}}, utf8},
      {"code page text", {{"A", "A", "plain"}, {"B", "B", "caf\x82"}}, legacy},
      {"code page index name", {{"Caf\x82", "Cafe", "plain"}}, legacy},
      {"code page header name", {{"Cafe", "Caf\x82", "plain"}}, legacy},
      {"after the NUL", {{"A", "A", std::string("short\0\x82", 7)}}, utf8},
      {"the last byte", {{"A", "A", text("plain", '\x82')}}, utf8},
      {"a 40-byte index name", {{full40, "A", "plain"}}, utf8},
      {"a 40-byte header name", {{"A", full40, "plain"}}, legacy},
      {"a text to its last byte but one",
       {{"A", "A", text(std::string(len - 2, 'a') + "\x82", '\0')}},
       legacy},
  };
  for (const auto& c : cases) {
    std::vector<RawRec> recs = c.recs;
    while (recs.size() < 300) recs.push_back(recs.back());  // several reads
    std::string path = write("encoding.QNB", moduleBytes(len, recs));
    ASSERT_EQ(detectModuleEncoding(path), c.expected) << c.what;
    for (ScanWay way : WAYS) {
      Scanner scanner(way);
      ScanOptions find;
      find.findEncoding = true;
      ModuleScan scan = scanner.scan(path, SearchNeedle("zzz", CaseRule::Fold), ScanWhat::Text, find);
      EXPECT_EQ(scan.encoding, std::optional(c.expected)) << c.what;
      EXPECT_FALSE(scanner.scan(path, SearchNeedle("zzz", CaseRule::Fold), ScanWhat::Text).encoding)
          << c.what;
    }
  }
  // A file cut short: its missing slots read as empty texts.
  Bytes cut = moduleBytes(len, sameText(20, "plain"));
  cut.resize(static_cast<std::size_t>(slotOffset(len, 12)) + 5);
  std::string shortPath = write("short.QNB", cut);
  ScanOptions find;
  find.findEncoding = true;
  EXPECT_EQ(scanModule(shortPath, SearchNeedle("zzz", CaseRule::Fold), ScanWhat::Text, find).encoding,
            std::optional(detectModuleEncoding(shortPath)));
  // Scans that leave records unread tell none.
  std::string path = write("part.QNB", moduleBytes(len, sameText(20, "a hit")));
  ScanOptions later = find, few = find;
  later.firstSlot = 1;
  few.maxHits = 3;
  EXPECT_FALSE(scanModule(path, SearchNeedle("hit", CaseRule::Fold), ScanWhat::Text, later).encoding);
  EXPECT_FALSE(scanModule(path, SearchNeedle("hit", CaseRule::Fold), ScanWhat::Text, few).encoding);
  EXPECT_FALSE(scanModule(path, SearchNeedle("hit", CaseRule::Fold), ScanWhat::Names, find).encoding);
}

TEST_F(ScannerTest, StopAndLimits) {
  std::string path = write("many.QNB", moduleBytes(1000, sameText(30, "x y x")));
  SearchNeedle needle("y x", CaseRule::Exact);

  std::atomic<bool> stop{true};
  ScanOptions stopped;
  stopped.stop = &stop;
  EXPECT_EQ(scanModule(path, needle, ScanWhat::Text, stopped).result, ScanResult::Cancelled);
  EXPECT_EQ(scanModule(path, needle, ScanWhat::Names, stopped).result, ScanResult::Cancelled);

  ScanOptions some;
  some.firstSlot = 25;
  some.maxHits = 3;
  ModuleScan scan = scanModule(path, needle, ScanWhat::Text, some);
  EXPECT_EQ(scan.result, ScanResult::Done);
  EXPECT_EQ(hitsOf(scan), (std::vector<std::pair<int, std::string>>{{25, "N25"}, {26, "N26"}, {27, "N27"}}));
}

}  // namespace
