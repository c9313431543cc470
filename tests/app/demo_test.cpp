#include "app/demo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"
#include "tests/store/module_builder.h"

using namespace fixture;

TEST(MakeDemo, TwoModulesListedInTheListFile) {
  TempDir dir;
  std::string folder = dir.file("demo/sub");
  copyString(EXTENTION, ".QNB");
  ASSERT_EQ(makeDemo(folder.c_str()), 1);

  DATAMOD list[MAXMODS];
  ASSERT_EQ(readQNBFile(folder + "/QUILLET.DAT", list), 1);
  EXPECT_EQ(std::string(list[0].noteText), folder + "/Household.QNB");
  EXPECT_EQ(std::string(list[1].noteText), folder + "/Work.QNB");
  EXPECT_EQ(list[2].noteText[0], '\0');

  struct {
    const char* file;
    int len;
  } modules[] = {{list[0].noteText, 30000}, {list[1].noteText, 4000}};
  int total = 0;
  for (const auto& m : modules) {
    SCOPED_TRACE(m.file);
    EXPECT_EQ(getFLRecSize(m.file), m.len);
    DAT index[MAXRECS];
    unsigned len = 0;
    ASSERT_EQ(readModuleIndex(m.file, index, &len), IndexRead::Loaded);
    int n = countRecords(index);
    EXPECT_GE(n, 5);
    total += n;
    EXPECT_EQ(std::filesystem::file_size(m.file), static_cast<uintmax_t>(slotOffset(len, n)));
    auto rec = std::make_unique<DATA>();
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(multiRead(m.file, len, k, rec.get()), 1);
      EXPECT_STREQ(rec->noteName, index[k].recName);
      EXPECT_GT(std::strlen(rec->noteText), 50u);
    }
  }
  EXPECT_GE(total, 10);
  EXPECT_LE(total, 14);
}
