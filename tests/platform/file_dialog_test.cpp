// The file dialog: masks and listings, a person browsing, typing and
// choosing in the dialog of our own layout, and a program's template whose
// procedure adds a file size display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/win/file_listing.h"
#include "tests/platform/sys_test_support.h"

using namespace testing_pm;

namespace {

TEST(FileListing, MasksMatchNamesWithLettersInEitherCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"notes.QNB", "*.QNB", true},      {"notes.qnb", "*.QNB", true},    {"Notes.Qnb", "*.qnb", true},
      {"notes.QNB.bak", "*.QNB", false}, {"notes", "*.*", true},          {"notes", "*", true},
      {"a.txt", "*.QNB;*.TXT", true},    {"a.doc", "*.QNB;*.TXT", false}, {"abc", "a?c", true},
      {"notes.QNB", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
    EXPECT_EQ(pm::detail::matchesMask(c.name, c.mask), c.matches);
  }
}

TEST(FileListing, APathSplitsIntoDirectoryMaskAndName) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  const std::string base = dir.path();
  struct Case {
    std::string pattern;
    std::string directory, mask, name;
  };
  const std::vector<Case> cases = {
      {base + "/*.QNB", base, "*.QNB", ""},
      {"*.QNB", base, "*.QNB", ""},
      {"", base, "*", ""},
      {base + "/sub", base + "/sub", "*", ""},
      {base + "/sub/", base + "/sub", "*", ""},
      {"sub/../sub/notes.txt", base + "/sub", "*", "notes.txt"},
      {base + "/missing/*.QNB", base, "*.QNB", ""},
      {base + "/missing/", base, "*", ""},
      {"/", "/", "*", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    pm::detail::FileSpec s = pm::detail::splitFileSpec(c.pattern, base);
    EXPECT_EQ(s.directory, c.directory);
    EXPECT_EQ(s.mask, c.mask);
    EXPECT_EQ(s.name, c.name);
  }
  test::ScopedEnv home("HOME", base);
  EXPECT_EQ(pm::detail::resolvePath("~/sub", "/"), base + "/sub");
  EXPECT_EQ(pm::detail::homeDirectory(), base);
}

TEST(FileListing, TheFolderTreeRunsFromTheRootDownWithTheSubdirectoriesBelow) {
  pm::detail::FolderTree t = pm::detail::folderTree("/home/u/notes", {"a", "B"});
  EXPECT_EQ(t.names, (std::vector<std::string>{"/", "home", "u", "notes", "a", "B"}));
  EXPECT_EQ(t.paths, (std::vector<std::string>{"/", "/home", "/home/u", "/home/u/notes", "/home/u/notes/a",
                                               "/home/u/notes/B"}));
  EXPECT_EQ(t.levels, (std::vector<int>{0, 1, 2, 3, 4, 4}));
  EXPECT_EQ(t.current, 3);
  t = pm::detail::folderTree("/", {"tmp"});
  EXPECT_EQ(t.names, (std::vector<std::string>{"/", "tmp"}));
  EXPECT_EQ(t.paths, (std::vector<std::string>{"/", "/tmp"}));
  EXPECT_EQ(t.levels, (std::vector<int>{0, 1}));
  EXPECT_EQ(t.current, 0);
}

// The file dialog on the screen, as its procedure saw it created.
std::atomic<HWND> shownDialog{0};

// A directory with modules, a text file, a hidden module and two
// subdirectories.
class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFile(dir_ / "a.QNB", "123456789");
    test::writeFile(dir_ / "b.qnb", "");
    test::writeFile(dir_ / "c.txt", "text");
    test::writeFile(dir_ / ".hidden.QNB", "");
    std::filesystem::create_directory(dir_ / "sub");
    std::filesystem::create_directory(dir_ / "Zeta");
    test::writeFile(dir_ / "sub/inner.QNB", "");
  }

  // Runs the dialog while a person does `steps` with it.
  void run(FILEDLG* fd, std::function<void(HWND dlg)> steps) {
    shownDialog = 0;
    Person person([&] {
      HWND dlg = shownDialog.load();
      ASSERT_NE(dlg, 0u);
      steps(dlg);
    });
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, fd), 0u);
  }

  static FILEDLG openDialog(const std::string& pattern) {
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FDS_OPEN_DIALOG | FDS_CENTER;
    fd.pfnDlgProc = noteDialog;
    std::snprintf(fd.szFullFile, sizeof fd.szFullFile, "%s", pattern.c_str());
    return fd;
  }

  static MRESULT noteDialog(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) shownDialog = hwnd;
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
  }

  QueueScope queue_;
  test::TempDir dir_;
};

pm::WindowView viewOf(HWND dlg, ULONG id) {
  pm::WindowView v;
  EXPECT_TRUE(pm::queryWindowView(WinWindowFromID(dlg, id), &v)) << "no control " << id;
  return v;
}

using Items = std::vector<std::string>;

// What the directory list shows in `directory`: each folder from "/" down
// to it, then its subdirectories.
Items treeOf(const std::string& directory, Items subdirectories = {}) {
  Items items = {"/"};
  for (const auto& part : std::filesystem::path(directory).relative_path()) items.push_back(part.string());
  items.insert(items.end(), subdirectories.begin(), subdirectories.end());
  return items;
}
int depthOf(const std::string& directory) { return static_cast<int>(treeOf(directory).size()) - 1; }

// The folder the dialog shows: the drive field's text, the directory
// list's items and selection.
void expectShown(HWND dlg, const std::string& directory, const Items& subdirectories) {
  EXPECT_EQ(viewOf(dlg, DID_DRIVE_CB).editText, directory);
  pm::WindowView tree = viewOf(dlg, DID_DIRECTORY_LB);
  EXPECT_EQ(tree.items, treeOf(directory, subdirectories));
  EXPECT_EQ(tree.selected, std::vector<int>{depthOf(directory)});
  std::vector<int> levels;
  for (int i = 0; i <= depthOf(directory); ++i) levels.push_back(i);
  levels.resize(levels.size() + subdirectories.size(), depthOf(directory) + 1);
  EXPECT_EQ(tree.folderLevels, levels);
}

// The person's actions. One that goes on with the dialog waits until the
// dialog has taken it; the one that ends the dialog cannot.
enum class Then { GoesOn, Ends };

void settle(Then then) {
  if (then == Then::GoesOn) Person::waitForInput();
}
void type(HWND dlg, const std::string& text, Then then = Then::GoesOn) {
  EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, DID_FILENAME_ED), text));
  settle(then);
}
void clearName(HWND dlg) {
  LONG n = static_cast<LONG>(viewOf(dlg, DID_FILENAME_ED).editText.size());
  EXPECT_TRUE(pm::inputEditSelection(WinWindowFromID(dlg, DID_FILENAME_ED), 0, n));
  EXPECT_TRUE(
      pm::inputKey(WinWindowFromID(dlg, DID_FILENAME_ED), pm::KeyChar::None, pm::virtualKey(VK_DELETE)));
  settle(Then::GoesOn);
}
void click(HWND dlg, ULONG id, Then then = Then::GoesOn) {
  EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, id)));
  settle(then);
}
void select(HWND dlg, ULONG list, int index) {
  EXPECT_TRUE(pm::inputSelectItem(WinWindowFromID(dlg, list), index));
  settle(Then::GoesOn);
}
void doubleClick(HWND dlg, ULONG list, int index, Then then = Then::GoesOn) {
  EXPECT_TRUE(pm::inputEnterItem(WinWindowFromID(dlg, list), index));
  settle(then);
}

TEST_F(FileDialogs, APersonBrowsesTypesAndChoosesAFile) {
  const std::string d = dir_.path();
  struct Case {
    const char* what;
    std::string pattern;
    std::function<void(HWND)> steps;
    LONG lReturn;
    std::string fullFile;
  };
  const std::vector<Case> cases = {
      {"a file selected in the list, then OK", d + "/*.QNB",
       [](HWND dlg) {
         EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"a.QNB", "b.qnb"}));
         EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "");
         EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, DID_FILENAME_ED));
         select(dlg, DID_FILES_LB, 1);
         EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "b.qnb");
         click(dlg, DID_OK, Then::Ends);
       },
       DID_OK, d + "/b.qnb"},
      {"a name typed and Enter", d + "/*.QNB", [](HWND dlg) { type(dlg, "a.QNB\n", Then::Ends); }, DID_OK,
       d + "/a.QNB"},
      {"a typed directory is entered; a double click on a file is OK", d + "/*.QNB",
       [](HWND dlg) {
         type(dlg, "sub");
         click(dlg, DID_OK);
         EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"inner.QNB"}));
         EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "");
         doubleClick(dlg, DID_FILES_LB, 0, Then::Ends);
       },
       DID_OK, d + "/sub/inner.QNB"},
      {"double clicks enter a subdirectory and go back up the tree; Cancel", d + "/*.QNB",
       [d](HWND dlg) {
         doubleClick(dlg, DID_DIRECTORY_LB, depthOf(d) + 1);
         EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"inner.QNB"}));
         doubleClick(dlg, DID_DIRECTORY_LB, depthOf(d));
         EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"a.QNB", "b.qnb"}));
         click(dlg, DID_CANCEL, Then::Ends);
       },
       DID_CANCEL, d + "/"},
      {"a typed mask lists other files; a missing file only beeps; Escape", d + "/*.QNB",
       [](HWND dlg) {
         type(dlg, "*.TXT\n");
         EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"c.txt"}));
         clearName(dlg);
         size_t beeps = pm::beepLog().size();
         type(dlg, "missing.txt\n");
         EXPECT_EQ(pm::beepLog().size(), beeps + 1);
         EXPECT_TRUE(viewOf(dlg, DID_FILES_LB).visible) << "the dialog ended";
         EXPECT_TRUE(pm::inputKey(0, pm::keyChar(27), pm::virtualKey(VK_ESC)));
       },
       DID_CANCEL, d + "/"},
      {"a file name alone is offered in its directory", d + "/sub/inner.QNB",
       [](HWND dlg) {
         EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "inner.QNB");
         EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"inner.QNB"}));
         click(dlg, DID_OK, Then::Ends);
       },
       DID_OK, d + "/sub/inner.QNB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FILEDLG fd = openDialog(c.pattern);
    run(&fd, c.steps);
    EXPECT_EQ(fd.lReturn, c.lReturn);
    EXPECT_EQ(std::string(fd.szFullFile), c.fullFile);
  }
}

void chooseInDriveField(HWND dlg, int index) {
  EXPECT_TRUE(pm::inputComboSelect(WinWindowFromID(dlg, DID_DRIVE_CB), index));
  settle(Then::GoesOn);
}

// Every way to another folder, and what the dialog shows after each move:
// the path in the drive field, the tree of folders, the files.
TEST_F(FileDialogs, EveryMoveShowsTheFolderItReaches) {
  const std::string d = dir_.path();
  std::filesystem::create_directory(dir_ / "sub/deeper");
  test::ScopedEnv home("HOME", d + "/Zeta");
  FILEDLG fd = openDialog(d + "/*.QNB");
  run(&fd, [&](HWND dlg) {
    auto files = [dlg] { return viewOf(dlg, DID_FILES_LB).items; };
    expectShown(dlg, d, {"sub", "Zeta"});
    // The places: each folder down to the shown one, then the home directory.
    Items places;
    for (std::string p = d; p != "/"; p = std::filesystem::path(p).parent_path().string())
      places.insert(places.begin(), p);
    places.insert(places.begin(), "/");
    places.push_back(d + "/Zeta");
    EXPECT_EQ(viewOf(dlg, DID_DRIVE_CB).items, places);

    type(dlg, "sub\n");  // relative
    expectShown(dlg, d + "/sub", {"deeper"});
    EXPECT_EQ(files(), (Items{"inner.QNB"}));
    EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "");
    type(dlg, "..\n");
    expectShown(dlg, d, {"sub", "Zeta"});
    type(dlg, d + "/sub/deeper\n");  // absolute
    expectShown(dlg, d + "/sub/deeper", {});
    EXPECT_EQ(files(), Items{});
    type(dlg, "~/\n");  // from the home directory
    expectShown(dlg, d + "/Zeta", {});
    doubleClick(dlg, DID_DIRECTORY_LB, depthOf(d));  // up the tree
    expectShown(dlg, d, {"sub", "Zeta"});
    // A folder selected, then OK: with no name, or with a mask.
    select(dlg, DID_DIRECTORY_LB, depthOf(d) + 1);
    click(dlg, DID_OK);
    expectShown(dlg, d + "/sub", {"deeper"});
    doubleClick(dlg, DID_DIRECTORY_LB, depthOf(d));
    select(dlg, DID_DIRECTORY_LB, depthOf(d) + 1);
    type(dlg, "*.txt\n");
    expectShown(dlg, d + "/sub", {"deeper"});
    EXPECT_EQ(files(), Items{});
    // The drive field's places.
    chooseInDriveField(dlg, 0);
    EXPECT_EQ(viewOf(dlg, DID_DRIVE_CB).editText, "/");
    EXPECT_EQ(viewOf(dlg, DID_DIRECTORY_LB).items.front(), "/");
    EXPECT_EQ(viewOf(dlg, DID_DIRECTORY_LB).selected, std::vector<int>{0});
    chooseInDriveField(dlg, static_cast<int>(viewOf(dlg, DID_DRIVE_CB).items.size()) - 1);
    expectShown(dlg, d + "/Zeta", {});
    // A path that is not there only beeps, and stays in the field.
    size_t beeps = pm::beepLog().size();
    type(dlg, "missing/\n");
    EXPECT_EQ(pm::beepLog().size(), beeps + 1);
    EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "missing/");
    expectShown(dlg, d + "/Zeta", {});
    click(dlg, DID_CANCEL, Then::Ends);
  });
  EXPECT_EQ(std::string(fd.szFullFile), d + "/Zeta/");
}

// A folder asked for that cannot be shown (here: its path does not fit
// szFullFile with the "/" the dialog adds) gives way to the home directory.
TEST_F(FileDialogs, TheFirstFolderIsTheOneAskedForOrElseTheHomeDirectory) {
  std::string longest = dir_.path() + "/" + std::string(200, 'a');
  longest += "/" + std::string(CCHMAXPATH - 1 - longest.size() - 1, 'b');
  ASSERT_EQ(longest.size(), static_cast<size_t>(CCHMAXPATH - 1));
  std::filesystem::create_directories(longest);
  test::ScopedEnv home("HOME", dir_ / "sub");
  FILEDLG fd = openDialog(longest);
  run(&fd, [this](HWND dlg) {
    expectShown(dlg, dir_ / "sub", {});
    EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"inner.QNB"}));
    click(dlg, DID_CANCEL, Then::Ends);
  });
}

TEST_F(FileDialogs, AMaskAloneOrNoDirectoryListsTheCurrentDirectory) {
  std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  FILEDLG fd = openDialog("*.qnb");
  run(&fd, [](HWND dlg) {
    EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"a.QNB", "b.qnb"}));
    click(dlg, DID_CANCEL, Then::Ends);
  });
  EXPECT_EQ(std::string(fd.szFullFile), dir_.path() + "/");

  // A pattern without its terminator is read no further than the field.
  fd = openDialog("");
  std::memset(fd.szFullFile, 'x', sizeof fd.szFullFile);
  run(&fd, [this](HWND dlg) {
    expectShown(dlg, dir_.path(), {"sub", "Zeta"});
    click(dlg, DID_CANCEL, Then::Ends);
  });
  EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL));
  ASSERT_EQ(chdir(before.c_str()), 0);
}

// ----------------------------------------------------- a program's template

constexpr ULONG kTemplate = 9680;
constexpr ULONG kSizeText = 681;

void registerLocatorTemplate() {
  const ULONG text = WS_VISIBLE | SS_TEXT | DT_LEFT;
  const ULONG tab = WS_VISIBLE | WS_TABSTOP;
  pm::registerDialog(
      pm::DialogTemplate{kTemplate,
                         "Select File ...",
                         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
                         FS_DLGBORDER,
                         0,
                         0,
                         260,
                         160,
                         {
                             {WC_STATIC, "Selected Filename", DID_FILENAME_TXT, text, 8, 142, 120, 8},
                             {WC_ENTRYFIELD, "", DID_FILENAME_ED, tab | ES_MARGIN, 8, 130, 160, 10},
                             {WC_STATIC, "Drive", DID_DRIVE_TXT, text, 8, 116, 60, 8},
                             {WC_COMBOBOX, "", DID_DRIVE_CB, tab | CBS_DROPDOWNLIST, 8, 70, 100, 45},
                             {WC_STATIC, "Type of file", DID_FILTER_TXT, text, 0, 0, 0, 0},
                             {WC_COMBOBOX, "", DID_FILTER_CB, WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 0, 0},
                             {WC_STATIC, "Directory", DID_DIRECTORY_TXT, text, 8, 100, 100, 8},
                             {WC_LISTBOX, "", DID_DIRECTORY_LB, tab, 8, 30, 110, 68},
                             {WC_STATIC, "Files", DID_FILES_TXT, text, 130, 100, 100, 8},
                             {WC_LISTBOX, "", DID_FILES_LB, tab, 130, 30, 120, 68},
                             {WC_STATIC, "File Size :", 101, text, 130, 16, 50, 8},
                             {WC_STATIC, "", kSizeText, text, 182, 16, 60, 8},
                             {WC_BUTTON, "~OK", DID_OK, tab | BS_PUSHBUTTON | BS_DEFAULT, 8, 6, 40, 14},
                             {WC_BUTTON, "~Cancel", DID_CANCEL, tab | BS_PUSHBUTTON, 54, 6, 40, 14},
                         }});
}

// Like the program's locator procedure: a shorter name field, the size of
// the selected file, and (ours) no file whose name starts with "b".
MRESULT locatorProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSendDlgItemMsg(hwnd, DID_FILENAME_ED, EM_SETTEXTLIMIT, MPFROMSHORT(40), nullptr);
    shownDialog = hwnd;
  }
  if (msg == FDM_FILTER && static_cast<PCSZ>(PVOIDFROMMP(mp1))[0] == 'b') return MRFROMLONG(FALSE);
  if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == DID_FILES_LB && SHORT2FROMMP(mp1) == LN_SELECT) {
    auto* fd = static_cast<PFILEDLG>(WinQueryWindowPtr(hwnd, QWL_USER));
    SHORT i = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, DID_FILES_LB, LM_QUERYSELECTION,
                                             MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr));
    std::string size;
    if (i >= 0 && fd) {
      char name[CCHMAXPATH];
      WinSendDlgItemMsg(hwnd, DID_FILES_LB, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof name), name);
      struct stat st {};
      if (stat((std::string(fd->szFullFile) + name).c_str(), &st) == 0) size = std::to_string(st.st_size);
    }
    WinSetDlgItemText(hwnd, kSizeText, size.c_str());
  }
  return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(FileDialogs, AProgramsTemplateAndItsProcedureShowTheSelectedFilesSize) {
  registerLocatorTemplate();
  FILEDLG fd = openDialog(dir_.path() + "/*.QNB");
  fd.fl |= FDS_CUSTOM;
  fd.usDlgId = kTemplate;
  fd.pfnDlgProc = locatorProc;
  run(&fd, [](HWND dlg) {
    pm::WindowView frame;
    ASSERT_TRUE(pm::queryWindowView(dlg, &frame));
    EXPECT_EQ(frame.text, "Select File ...");
    EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"a.QNB"}));
    EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).textLimit, 40);
    EXPECT_FALSE(viewOf(dlg, DID_FILTER_CB).visible) << "a control without a size shows";
    EXPECT_TRUE(viewOf(dlg, DID_FILES_LB).visible);
    select(dlg, DID_FILES_LB, 0);
    EXPECT_EQ(viewOf(dlg, kSizeText).text, "9");
    EXPECT_EQ(viewOf(dlg, DID_FILENAME_ED).editText, "a.QNB");
    // Another folder: the size of a file of the old one goes.
    clearName(dlg);
    type(dlg, "sub\n");
    EXPECT_EQ(viewOf(dlg, DID_FILES_LB).items, (Items{"inner.QNB"}));
    EXPECT_EQ(viewOf(dlg, kSizeText).text, "");
    type(dlg, "..\n");
    select(dlg, DID_FILES_LB, 0);
    EXPECT_EQ(viewOf(dlg, kSizeText).text, "9");
    click(dlg, DID_OK, Then::Ends);
  });
  EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_OK));
  EXPECT_EQ(std::string(fd.szFullFile), dir_.path() + "/a.QNB");
  EXPECT_FALSE(WinIsWindow(0, shownDialog.load())) << "the dialog outlived its run";
}

TEST_F(FileDialogs, AMissingTemplateOrAModelessDialogIsNotShown) {
  FILEDLG fd = openDialog("*");
  fd.fl |= FDS_CUSTOM;
  fd.usDlgId = 9999;
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd), 0u);
  EXPECT_EQ(fd.lReturn, 0);
  fd = openDialog("*");
  fd.fl |= FDS_MODELESS;
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd), 0u);
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr), 0u);
}

}  // namespace
