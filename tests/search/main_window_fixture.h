// The main window as the global search sees it, for the tests of the
// search's windows: the main frame with its menu bar, the main dialog
// (256) with its list, and a folder of modules A.QNB, B.QNB ... of
// 1000-byte records that make the module list, the first one loaded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "resources/resources.h"
#include "search/module_walk.h"
#include "search/search_session.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"

// The main dialog: what a search's walk asks of it is carried out as the
// program's main dialog does it.
inline MRESULT plainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_WALK) return walkStep(mp1, mp2);
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class MainWindowTest : public ::testing::Test {
 protected:
  // The windows, and one module of `modules` for each entry of the list,
  // in a fresh folder named after `folder`.
  void setUpMainWindow(const std::string& folder, const std::vector<std::vector<fixture::Rec>>& modules) {
    registerResources();
    scrWid = 1024;
    scrLen = 768;
    defaultPgmData(pgmData, scrWid, scrLen);
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON, 0, 256};
    hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 460, 640, 0, HWND_TOP, 256,
                                &fcd, nullptr);
    hwndMainDlg = WinLoadDlg(hwndFrame, hwndFrame, plainDlgProc, 0, 256, nullptr);
    hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);
    hwndMLBox = WinWindowFromID(hwndMainDlg, 1000);
    dir_ = std::filesystem::temp_directory_path() / ("quillet-" + folder + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::memset(qnb, 0, sizeof qnb);
    for (size_t m = 0; m < modules.size(); ++m) {
      std::string path = (dir_ / (std::string(1, static_cast<char>('A' + m)) + ".QNB")).string();
      fixture::writeFile(path, fixture::buildModule(1000, modules[m]));
      copyString(qnb[m].noteText, path);
    }
    currentModule().datFile = fixedView(qnb[0].noteText);
    ASSERT_EQ(initLoad_index(hwndMLBox, currentModule().datFile.c_str(), currentModule()), 1);
    testing_pm::pump();
  }
  // A search for `text`, a to z and A to Z alike, over the module list, as
  // the Search command makes it; the record windows' search string too.
  static std::shared_ptr<SearchSession> newSession(const char* text, bool names, bool accumulative) {
    SearchRequest request;
    copyString(request.text, text);
    request.names = names;
    request.accumulative = accumulative;
    copyString(schText, text);
    copyString(xtext, text);
    CASE = 0;
    return std::make_shared<SearchSession>(hwndMainDlg, request, walkModules(false));
  }
  // The results a session keeps of module m.
  static int resultsOf(const SearchSession& session, int m) {
    int n = 0;
    for (const SearchResult& r : session.results()) n += r.module == m ? 1 : 0;
    return n;
  }

  // The path of module A, B, C ... of the folder.
  std::string module(char letter) const { return (dir_ / (std::string(1, letter) + ".QNB")).string(); }
  // The entries of the module list in memory.
  std::vector<std::string> listInMemory() const {
    std::vector<std::string> list;
    for (const DATAMOD& m : qnb)
      if (m.noteText[0]) list.emplace_back(m.noteText);
    return list;
  }

  // The module list made of the folder's modules named by `letters`
  // ("ABC"), the first one loaded; the list file removed, and with
  // `listWritable` false a folder put in its place, which the list cannot
  // replace.
  void startList(const std::string& letters, bool listWritable) {
    std::memset(qnb, 0, sizeof qnb);
    for (size_t m = 0; m < letters.size(); ++m) copyString(qnb[m].noteText, module(letters[m]));
    currentModule().datFile = module(letters[0]);
    ASSERT_EQ(initLoad_index(hwndMLBox, currentModule().datFile.c_str(), currentModule()), 1);
    std::filesystem::remove_all(listFile());
    if (!listWritable) std::filesystem::create_directory(listFile());
    copyString(basePath, dir_.string());
  }
  std::filesystem::path listFile() const { return dir_ / "QUILLET.DAT"; }
  // The entries of the list file.
  std::vector<std::string> listOnDisk() const {
    DATAMOD onDisk[MAXMODS];
    std::vector<std::string> entries;
    if (readQNBFile(listFile().string(), onDisk) != 1) return entries;
    for (const DATAMOD& m : onDisk)
      if (m.noteText[0]) entries.emplace_back(m.noteText);
    return entries;
  }

  void TearDown() override {
    WinDestroyWindow(hwndFrame);
    std::filesystem::remove_all(dir_);
  }

  testing_pm::QueueScope queue_;
  std::filesystem::path dir_;
};
