#include "store/module_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "module_builder.h"
#include "store/fixed_string.h"

using namespace fixture;

namespace {

// A list file of the given paths, 12750 bytes.
Bytes listFile(const std::vector<std::string>& paths) {
  Bytes b(QNBFILESIZE, 0);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::memcpy(b.data() + i * PATHLEN, paths[i].data(), std::min<std::size_t>(paths[i].size(), PATHLEN));
  }
  return b;
}

std::vector<std::string> entries(const DATAMOD* list) {
  std::vector<std::string> out;
  for (int i = 0; i < MAXMODS && list[i].noteText[0]; ++i) out.emplace_back(list[i].noteText);
  return out;
}

class ModuleList : public ::testing::Test {
 protected:
  void SetUp() override {
    copyString(basePath, dir.path().string());
    copyString(EXTENTION, ".QNB");
    copyString(stickyName, NODEFAULT);
    datFile.clear();
    std::memset(qnb, 0x41, sizeof qnb);
    std::memset(qnb2, 0x42, sizeof qnb2);
  }
  // An association run's kept list ends with its test.
  void TearDown() override { dropUserList(); }
  // The current module's path, as start-up holds it.
  std::string datFile;
  std::string touch(const std::string& name) {
    std::string path = dir.file(name);
    writeFile(path, {});
    return path;
  }
  std::vector<std::string> onDisk() {
    Bytes b = readFile(qnbFilePath());
    EXPECT_EQ(b.size(), static_cast<std::size_t>(QNBFILESIZE));
    DATAMOD list[MAXMODS];
    std::memcpy(list, b.data(), std::min<std::size_t>(b.size(), sizeof list));
    return entries(list);
  }

  TempDir dir;
};

TEST_F(ModuleList, ValidateDropsMissingModulesAndMovesTheRestUp) {
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) paths.push_back(touch("m" + std::to_string(i) + ".QNB"));
  writeFile(qnbFilePath(), listFile(paths));
  std::filesystem::remove(paths[3]);
  std::filesystem::remove(paths[7]);

  EXPECT_EQ(validateQNB(qnbFilePath()), 1);
  std::vector<std::string> want = paths;
  want.erase(want.begin() + 7);
  want.erase(want.begin() + 3);
  EXPECT_EQ(entries(qnb), want);
  for (int i = 8; i < MAXMODS; ++i) EXPECT_EQ(qnb[i].noteText[0], '\0') << i;
  EXPECT_EQ(onDisk(), want);
  Bytes b = readFile(qnbFilePath());
  EXPECT_EQ(std::memcmp(b.data(), qnb, QNBFILESIZE), 0);
}

TEST_F(ModuleList, ValidateWithNoModuleLeftOrNoListFile) {
  writeFile(qnbFilePath(), listFile({dir.file("gone.QNB"), dir.file("also.QNB")}));
  EXPECT_EQ(validateQNB(qnbFilePath()), -1);
  EXPECT_EQ(qnb[0].noteText[0], '\0');
  EXPECT_TRUE(onDisk().empty());

  std::filesystem::remove(qnbFilePath());
  EXPECT_EQ(validateQNB(qnbFilePath()), -1);
  EXPECT_FALSE(std::filesystem::exists(qnbFilePath()));  // not created
}

TEST_F(ModuleList, ReaderBoundsEntriesAndClosesHoles) {
  std::string a = touch("a.QNB"), b = touch("b.QNB");
  Bytes file = listFile({a, "", "", b});
  std::memset(file.data() + 10 * PATHLEN, 'x', PATHLEN);  // no terminator
  file.resize(11 * PATHLEN);                              // and a short file
  writeFile(qnbFilePath(), file);
  DATAMOD list[MAXMODS];
  ASSERT_EQ(readQNBFile(qnbFilePath(), list), 1);
  std::vector<std::string> got = entries(list);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], a);
  EXPECT_EQ(got[1], b);
  EXPECT_EQ(got[2], std::string(254, 'x'));
  EXPECT_EQ(readQNBFile(dir.file("none.DAT"), list), 0);
  EXPECT_TRUE(entries(list).empty());
}

TEST_F(ModuleList, WriterReplacesTheFileWhole) {
  std::string a = touch("a.QNB");
  copyString(qnb[0].noteText, a);
  for (int i = 1; i < MAXMODS; ++i) qnb[i].noteText[0] = '\0';
  ASSERT_EQ(writeQNBFile(qnbFilePath(), qnb), 1);
  EXPECT_EQ(onDisk(), std::vector<std::string>{a});
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // a.QNB and QUILLET.DAT, no temporary left
  EXPECT_EQ(writeQNBFile(dir.file("no/such/dir/QUILLET.DAT"), qnb), 0);
}

TEST_F(ModuleList, ChkQNBAppliesTheDefaultModuleOnlyWhenItIsOnTheList) {
  std::string a = touch("a.QNB"), b = touch("b.QNB"), c = touch("c.QNB");
  struct {
    const char* what;
    std::string sticky;
    std::vector<std::string> wantList;
    std::string wantDatFile;
    std::string wantSticky;
  } cases[] = {
      {"default on the list", c, {c, b, a}, c, c},
      {"default is entry 0", a, {a, b, c}, a, a},
      {"default no longer on the list", dir.file("gone.QNB"), {a, b, c}, a, NODEFAULT},
      {"default differs in case only", dir.file("C.QNB"), {a, b, c}, a, NODEFAULT},
      {"no default", NODEFAULT, {a, b, c}, a, NODEFAULT},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    writeFile(qnbFilePath(), listFile({a, b, c}));
    datFile = a;
    copyString(stickyName, t.sticky);
    ASSERT_EQ(chkQNB("", &datFile), 1);
    EXPECT_EQ(ASSOCI, 0u);
    EXPECT_EQ(entries(qnb), t.wantList);
    EXPECT_EQ(datFile, t.wantDatFile);
    EXPECT_EQ(std::string(stickyName), t.wantSticky);
    EXPECT_EQ(onDisk(), t.wantList);
  }
}

TEST_F(ModuleList, ChkQNBWithoutListFileStartsTheListWithTheModule) {
  std::string a = dir.file("first.QNB");
  datFile = a;
  ASSERT_EQ(chkQNB("", &datFile), 1);
  EXPECT_EQ(entries(qnb), std::vector<std::string>{a});
  EXPECT_EQ(onDisk(), std::vector<std::string>{a});
  // A list file that names no module is taken the same way.
  writeFile(qnbFilePath(), listFile({}));
  ASSERT_EQ(chkQNB("", &datFile), 1);
  EXPECT_EQ(onDisk(), std::vector<std::string>{a});
}

TEST_F(ModuleList, ChkQNBCommandLineModule) {
  std::string a = touch("a.QNB"), b = touch("b.QNB");
  struct {
    const char* what;
    std::string arg;
    bool module;
  } cases[] = {
      {"extension in another case", dir.file("other.qnb"), true},
      {"same extension", dir.file("other.QNB"), true},
      {"another extension", dir.file("other.txt"), false},
      {"shorter than the extension", "QNB", false},
      {"too long for a path", "/" + std::string(260, 'p') + ".QNB", false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    writeFile(qnbFilePath(), listFile({a, b}));
    datFile = a;
    copyString(stickyName, b);
    ASSERT_EQ(chkQNB(t.arg.c_str(), &datFile), 1);
    if (t.module) {
      EXPECT_EQ(ASSOCI, 1u);
      EXPECT_EQ(datFile, t.arg);
      EXPECT_EQ(std::string(datFileOrg), a);
      EXPECT_EQ(entries(qnb), std::vector<std::string>{t.arg});
      EXPECT_EQ(onDisk(), std::vector<std::string>{t.arg});
      DATAMOD saved[MAXMODS];
      std::memcpy(saved, qnb2, sizeof saved);
      EXPECT_EQ(entries(saved), (std::vector<std::string>{a, b}));  // the user's list waits
      EXPECT_EQ(std::string(stickyName), b);                        // not applied, not forgotten
    } else {
      EXPECT_EQ(ASSOCI, 0u);
      EXPECT_EQ(entries(qnb), (std::vector<std::string>{b, a}));
      EXPECT_EQ(datFile, b);
    }
  }
}

TEST_F(ModuleList, ChkQNBAssociationWithoutListFileSavesAnEmptyList) {
  std::string arg = dir.file("x.QNB");
  ASSERT_EQ(chkQNB(arg.c_str(), &datFile), 1);
  EXPECT_EQ(ASSOCI, 1u);
  DATAMOD saved[MAXMODS];
  std::memcpy(saved, qnb2, sizeof saved);
  EXPECT_TRUE(entries(saved).empty());
}

TEST_F(ModuleList, ExistFileAndExistPath) {
  std::string f = touch("Notes.QNB");
  std::filesystem::create_directory(dir.file("Sub"));
  std::string sub = dir.file("Sub");
  std::string subSlash = sub + "/";
  std::string copy = subSlash;
  struct {
    std::string path;
    int file;
    int dirExists;
  } cases[] = {
      {f, 1, 0},
      {sub, 0, 1},
      {subSlash, 0, 1},
      {"/", 0, 1},
      {dir.file("missing"), 0, 0},
      {"", 0, 0},
      {dir.file("notes.qnb"), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(existFile(c.path.c_str()), c.file);
    EXPECT_EQ(existPath(c.path.c_str()), c.dirExists);
  }
  EXPECT_EQ(copy, subSlash);  // the caller's path is not changed
}

TEST_F(ModuleList, FilesInBasePath) {
  struct {
    const char* base;
    const char* want;
  } cases[] = {{"/home/ann/notes", "/home/ann/notes/"}, {"/home/ann/notes/", "/home/ann/notes/"}, {"/", "/"}};
  for (const auto& c : cases) {
    copyString(basePath, c.base);
    EXPECT_EQ(qnbFilePath(), std::string(c.want) + "QUILLET.DAT");
    EXPECT_EQ(basePathFile("QUILLET.INI"), std::string(c.want) + "QUILLET.INI");
  }
}

}  // namespace
