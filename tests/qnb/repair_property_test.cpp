// Whatever a module's bytes, repair makes of them a module the check finds
// sound; a sound module it copies byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "../store/module_builder.h"
#include "qnb/damage.h"

using namespace fixture;
using qnbcli::findProblems;
using qnbcli::moduleBytes;
using qnbcli::ModuleImage;
using qnbcli::salvageModule;

namespace {

ModuleImage imageOf(const Bytes& b) {
  ModuleImage image;
  image.bytes.assign(b.begin(), b.end());
  image.fileSize = static_cast<int64_t>(b.size());
  return image;
}

std::vector<Rec> someRecords(std::mt19937& rng) {
  std::vector<Rec> recs;
  int n = static_cast<int>(rng() % 7);
  for (int i = 0; i < n; ++i) {
    std::string name = "Rec " + std::to_string(rng() % 5);  // names may repeat
    recs.push_back({name + " " + std::to_string(i), std::string(rng() % 900, static_cast<char>('a' + i))});
  }
  return recs;
}

// Damage of the kinds the store's readers guard against, at random.
void damage(Bytes& b, std::mt19937& rng) {
  int hits = 1 + static_cast<int>(rng() % 4);
  for (int h = 0; h < hits && !b.empty(); ++h) {
    switch (rng() % 6) {
      case 0:
        b[rng() % std::min<std::size_t>(b.size(), 8 * 44)] = static_cast<uint8_t>(rng());
        break;
      case 1:
        b[rng() % b.size()] = static_cast<uint8_t>(rng());
        break;
      case 2:
        b.resize(rng() % (b.size() + 1));
        break;
      case 3:
        b.insert(b.end(), rng() % 3000, static_cast<uint8_t>(rng()));
        break;
      case 4: {  // a length the readers refuse, or one of another module
        int16_t len = static_cast<int16_t>(rng() % 2 ? 30001 + rng() % 2767 : 1000 * (1 + rng() % 30));
        if (b.size() >= 4) std::memcpy(b.data() + 2, &len, 2);
        break;
      }
      case 5: {  // a name run on without its terminator
        std::size_t at = 4 + 44 * (rng() % 6);
        if (b.size() >= at + 40) std::memset(b.data() + at, 'N', 40);
        break;
      }
    }
  }
}

TEST(QnbRepair, AnyDamageRepairsToASoundModule) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    unsigned len = rng() % 2 ? 1000 : 4000;
    Bytes b = buildModule(len, someRecords(rng));
    damage(b, rng);
    qnbcli::Salvage saved = salvageModule(imageOf(b));
    std::vector<char> out = moduleBytes(saved);
    std::vector<std::string> left = findProblems(imageOf(Bytes(out.begin(), out.end())));
    ASSERT_TRUE(left.empty()) << left.front();
    ASSERT_LE(saved.records.size(), static_cast<std::size_t>(saved.named));
    ASSERT_EQ(saved.named - saved.lost, static_cast<int>(saved.records.size()));
  }
}

TEST(QnbRepair, ASoundModuleIsCopiedByteForByte) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<Rec> recs = someRecords(rng);
    std::set<std::string> seen;
    std::vector<Rec> unique;
    for (const Rec& r : recs)
      if (seen.insert(r.name).second) unique.push_back(r);
    Bytes b = buildModule(1000, unique);
    if (unique.empty()) b.resize(INDEXSIZE);
    ASSERT_TRUE(findProblems(imageOf(b)).empty());
    qnbcli::Salvage saved = salvageModule(imageOf(b));
    EXPECT_TRUE(saved.notes.empty());
    std::vector<char> out = moduleBytes(saved);
    EXPECT_EQ(Bytes(out.begin(), out.end()), b);
  }
}

}  // namespace
