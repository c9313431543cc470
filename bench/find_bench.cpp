// The Find window over a module list, headless, for bench/find_bench.sh:
//
//   bench_find LIST PHRASE TEXT [--repeat R] [--gap MS]
//
// loads the window over the modules of LIST (a module list of full paths,
// such as the search corpus's QUILLET.DAT), not case sensitive, and
// measures what a person waits for:
//
// * typed: PHRASE typed one key every MS milliseconds (30), the texts of
//   each key still being scanned when the next comes: for each key, from
//   the key to the list holding the names of the field's new text; then
//   whether the field holds the whole phrase and the window shows what one
//   search of the whole phrase shows (no key lost);
// * text: TEXT put in the field at once, R times (5): from then to the
//   first lines of texts shown, and to the last module's texts in;
// * memory: the bytes of the names held for LIST, and for 50 modules of
//   1000 names of 39 bytes (written to a temporary folder).
//
// Not a test: nothing is asserted.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/held_names.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/pm.h"
#include "resources/find_ids.h"
#include "resources/resources.h"
#include "search/find_texts.h"
#include "search/find_window.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr ULONG kTextsIn = WM_USER + 50;  // posted by the watch: the texts are in

struct Watch {
  PFNWP proc = nullptr;
  Clock::time_point firstLines{};  // the first lines of texts shown
  Clock::time_point textsIn{};
  bool watching = false;
  int linesBefore = 0;
};
Watch watch;

int lineCount(HWND find) {
  return SHORT1FROMMR(WinSendDlgItemMsg(find, FindIds::kList, LM_QUERYITEMCOUNT, nullptr, nullptr));
}

std::string textOf(HWND hwnd) {
  pm::WindowView view;
  pm::queryWindowView(hwnd, &view);
  return view.kind == pm::WindowKind::ListBox ? std::string() : view.text;
}

std::vector<std::string> linesOf(HWND find) {
  pm::WindowView view;
  pm::queryWindowView(WinWindowFromID(find, FindIds::kList), &view);
  return view.items;
}

std::string countOf(HWND find) { return textOf(WinWindowFromID(find, FindIds::kCount)); }

bool stillComing(const std::string& count) {
  return count.size() >= 3 && count.compare(count.size() - 3, 3, "...") == 0;
}

MRESULT watchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = watch.proc(hwnd, msg, mp1, mp2);
  if (watch.watching && msg == WM_FOUNDTEXTS && lineCount(hwnd) > watch.linesBefore &&
      watch.firstLines == Clock::time_point{})
    watch.firstLines = Clock::now();
  if (msg == WM_TEXTSDONE && !stillComing(countOf(hwnd))) {
    watch.textsIn = Clock::now();
    WinPostMsg(hwnd, kTextsIn,
               MPFROMLONG(static_cast<ULONG>(textOf(WinWindowFromID(hwnd, FindIds::kField)).size())),
               nullptr);
  }
  return result;
}

// Dispatches until the texts of a search of `length` bytes are in.
void untilTextsIn(size_t length) {
  QMSG qmsg;
  while (WinGetMsg(0, &qmsg, 0, 0, 0)) {
    if (qmsg.msg == kTextsIn && LONGFROMMP(qmsg.mp1) == length) return;
    WinDispatchMsg(0, &qmsg);
  }
}

// Dispatches what is there until `until`, the workers' answers among it.
void dispatchUntil(Clock::time_point until) {
  QMSG qmsg;
  while (Clock::now() < until) {
    if (WinPeekMsg(0, &qmsg, 0, 0, 0, PM_REMOVE))
      WinDispatchMsg(0, &qmsg);
    else
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// A key typed into the field, up to the moment its press has been handled
// (the list then holds the names of the new text).
double typeKey(HWND field, char32_t ch) {
  auto start = Clock::now();
  pm::inputKey(field, pm::keyChar(ch));
  QMSG qmsg;
  while (WinGetMsg(0, &qmsg, 0, 0, 0)) {
    bool press = qmsg.msg == WM_CHAR && qmsg.hwnd == field && !(SHORT1FROMMP(qmsg.mp1) & KC_KEYUP);
    WinDispatchMsg(0, &qmsg);
    if (press) break;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// The bytes held for 50 modules of 1000 names of 39 bytes each.
size_t fullNamesBytes() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("quillet-find-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<std::string> modules;
  std::vector<DAT> index(MAXRECS);
  for (int m = 0; m < 50; ++m) {
    std::memset(index.data(), 0, INDEXSIZE);
    index[0].alIndex = 1000;
    for (int k = 0; k < MAXRECS; ++k) {
      std::snprintf(index[static_cast<size_t>(k)].recName, NAMELEN, "Record %02d-%04d of thirty-nine bytes..",
                    m, k);
      index[static_cast<size_t>(k)].posIndex = static_cast<int16_t>(k);
    }
    modules.push_back((dir / ("N" + std::to_string(m) + ".QNB")).string());
    std::ofstream(modules.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(index.data()), INDEXSIZE);
  }
  HeldNames held;
  held.refresh(modules);
  size_t bytes = held.bytes();
  fs::remove_all(dir);
  return bytes;
}

struct Options {
  std::string list, phrase, text;
  int repeat = 5;
  int gapMs = 30;
};

HWND makeMainWindow(const Options& o) {
  registerResources();
  scrWid = 1024;
  scrLen = 768;
  defaultPgmData(pgmData, scrWid, scrLen);
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON, 0, 256};
  hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 460, 640, 0, HWND_TOP, 256, &fcd,
                              nullptr);
  hwndMainDlg = WinLoadDlg(hwndFrame, hwndFrame, WinDefDlgProc, 0, 256, nullptr);
  hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);
  hwndMLBox = WinWindowFromID(hwndMainDlg, 1000);
  if (readQNBFile(o.list, qnb) != 1) return 0;
  currentModule().datFile = fixedView(qnb[0].noteText);
  initLoad_index(hwndMLBox, currentModule().datFile.c_str(), currentModule());
  return hwndMainDlg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_find LIST PHRASE TEXT [--repeat R] [--gap MS]\n");
    return 2;
  }
  Options o{argv[1], argv[2], argv[3]};
  for (int i = 4; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--repeat") == 0) o.repeat = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--gap") == 0) o.gapMs = std::max(0, std::atoi(argv[i + 1]));
  }
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!makeMainWindow(o)) {
    std::fprintf(stderr, "bench_find: cannot read the module list %s\n", o.list.c_str());
    return 2;
  }
  CASESENSITIVE() = 0;
  CURMODONLY() = 0;
  HeldNames held;
  FindParams params;
  params.names = &held;
  HWND find = WinLoadDlg(HWND_DESKTOP, hwndMainDlg, findRecordsProc, 0, FindIds::kDialog, &params);
  watch.proc = WinSubclassWindow(find, watchProc);
  HWND field = WinWindowFromID(find, FindIds::kField);
  WinSetFocus(HWND_DESKTOP, field);

  // The answer of one search of the whole phrase.
  WinSetDlgItemText(find, FindIds::kField, o.phrase.c_str());
  untilTextsIn(o.phrase.size());
  std::vector<std::string> oneLines = linesOf(find);
  std::string oneCount = countOf(find);
  WinSetDlgItemText(find, FindIds::kField, "");

  // Typed one key every gap, each key's texts still coming.
  std::vector<double> keys;
  auto next = Clock::now();
  for (char c : o.phrase) {
    dispatchUntil(next);
    next = Clock::now() + std::chrono::milliseconds(o.gapMs);
    keys.push_back(typeKey(field, static_cast<unsigned char>(c)));
  }
  untilTextsIn(o.phrase.size());
  bool whole = textOf(field) == o.phrase;
  bool same = linesOf(find) == oneLines && countOf(find) == oneCount;
  std::printf(
      "typed keys=%zu gap_ms=%d names_p50_ms=%.3f names_p95_ms=%.3f names_max_ms=%.3f field_whole=%s "
      "same_as_one_search=%s count=\"%s\"\n",
      keys.size(), o.gapMs, percentile(keys, 0.5), percentile(keys, 0.95), percentile(keys, 1.0),
      whole ? "yes" : "no", same ? "yes" : "no", oneCount.c_str());

  // The text at once.
  std::vector<double> first, complete;
  std::string count;
  for (int r = 0; r < o.repeat; ++r) {
    WinSetDlgItemText(find, FindIds::kField, "");
    watch.firstLines = {};
    watch.linesBefore = 0;
    watch.watching = true;
    auto start = Clock::now();
    WinSetDlgItemText(find, FindIds::kField, o.text.c_str());
    watch.linesBefore = lineCount(find);
    untilTextsIn(o.text.size());
    watch.watching = false;
    complete.push_back(std::chrono::duration<double>(watch.textsIn - start).count());
    if (watch.firstLines != Clock::time_point{})
      first.push_back(std::chrono::duration<double, std::milli>(watch.firstLines - start).count());
    count = countOf(find);
  }
  std::sort(complete.begin(), complete.end());
  std::printf("text best=%.6f median=%.6f first_lines_best_ms=%.3f first_lines_median_ms=%.3f count=\"%s\"\n",
              complete.front(), complete[complete.size() / 2], first.empty() ? -1.0 : percentile(first, 0.0),
              first.empty() ? -1.0 : percentile(first, 0.5), count.c_str());

  std::printf("memory held_names_mb=%.2f full_names_mb=%.2f\n", static_cast<double>(held.bytes()) / 1e6,
              static_cast<double>(fullNamesBytes()) / 1e6);
  std::fflush(stdout);
  WinDestroyWindow(find);
  WinDestroyWindow(hwndFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
