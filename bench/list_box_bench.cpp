// List box speed: filling a list of 1000 record names one sorted insert at
// a time and in one message (as the main list is loaded), and finding a
// name by reading the items back one by one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/pm.h"

namespace {

// 1000 distinct names of mixed case in a fixed shuffled order.
const std::vector<std::string>& names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 1000; ++i) {
      char name[40];
      std::snprintf(name, sizeof name, "%s note %04d",
                    (i % 3 == 0)   ? "Meeting"
                    : (i % 3 == 1) ? "budget"
                                   : "PLAN",
                    (i * 7919) % 1000);
      v.push_back(name);
    }
    std::shuffle(v.begin(), v.end(), std::mt19937(42));
    return v;
  }();
  return list;
}

// The benchmark thread's queue, made once.
void ensureQueue() {
  static bool done = [] {
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    return true;
  }();
  (void)done;
}

HWND newList() {
  return WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, "", WS_VISIBLE | LS_HORZSCROLL, 0, 0, 300, 400, 0,
                         HWND_TOP, 1000, nullptr, nullptr);
}

void fillSorted(HWND list) {
  WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
  WinEnableWindowUpdate(list, FALSE);
  for (const std::string& n : names())
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP(n.c_str()));
  WinEnableWindowUpdate(list, TRUE);
}

void BM_Fill1000Sorted(benchmark::State& state) {
  ensureQueue();
  HWND list = newList();
  for (auto _ : state) fillSorted(list);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names().size()));
  WinDestroyWindow(list);
}
BENCHMARK(BM_Fill1000Sorted)->Unit(benchmark::kMillisecond);

// The same names in one LM_INSERTMULTITEMS, as a module is loaded into the
// main list.
void BM_Fill1000SortedInOneMessage(benchmark::State& state) {
  ensureQueue();
  HWND list = newList();
  std::vector<const char*> texts;
  for (const std::string& n : names()) texts.push_back(n.c_str());
  LBOXINFO info{LIT_SORTASCENDING, static_cast<ULONG>(texts.size()), 0, 0};
  for (auto _ : state) {
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    WinSendMsg(list, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(texts.data()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names().size()));
  WinDestroyWindow(list);
}
BENCHMARK(BM_Fill1000SortedInOneMessage)->Unit(benchmark::kMicrosecond);

void BM_Fill1000AtEnd(benchmark::State& state) {
  ensureQueue();
  HWND list = newList();
  for (auto _ : state) {
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    for (const std::string& n : names())
      WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(n.c_str()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names().size()));
  WinDestroyWindow(list);
}
BENCHMARK(BM_Fill1000AtEnd)->Unit(benchmark::kMillisecond);

// Reads every item into a 40-byte buffer until the name is found, as the
// program looks a record name up in its list.
void BM_FindByReadingItems(benchmark::State& state) {
  ensureQueue();
  HWND list = newList();
  fillSorted(list);
  const std::string& wanted = names().back();
  for (auto _ : state) {
    SHORT count = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    char buffer[40];
    int found = -1;
    for (SHORT i = 0; i < count && found < 0; ++i) {
      WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof buffer), buffer);
      if (wanted == buffer) found = i;
    }
    benchmark::DoNotOptimize(found);
  }
  WinDestroyWindow(list);
}
BENCHMARK(BM_FindByReadingItems)->Unit(benchmark::kMicrosecond);

}  // namespace
