// One global search, from the request to its end: the request the search
// dialog built, the modules it walks, its results, the read-ahead pool
// while it scans, and the hand-over between the interactive text search
// and its search view. The Search command makes it on the main thread;
// the worker, the results window and the search view share it for as
// long as each of them needs it (a shared_ptr each).
//
// Who touches what: the request and the modules never change; the results
// belong to the results window's thread (the worker hands them over in a
// message to the window); the stop, the pool, the answer and the
// hand-over are for any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/needle.h"
#include "platform/pm.h"
#include "services/search_globals.h"

class ScanPool;

// What the search dialog asks for.
struct SearchRequest {
  char text[SCHTEXTLEN] = {};  // the search string, as typed
  int exact = 0;               // "Case Sensitive": 1 exact, 0 a-z and A-Z alike
  bool names = false;          // record names instead of texts
  bool currentOnly = false;    // the current module only
  bool accumulative = false;   // every match into the results window
};

// One result of an accumulative search.
struct SearchResult {
  int module = 0;    // its module, as an index into the session's modules
  int slot = -1;     // its slot and index entry in that module
  std::string name;  // its record's name as the module held it
};

// Results of one module on their way to the results window: sent by the
// worker to the results dialog (WM_ADDRESULTS, mp1 the batch), which puts
// `texts` at the end of its list and keeps the results the list took; it
// answers how many that is.
inline constexpr ULONG WM_ADDRESULTS = WM_USER + 61;
struct ResultBatch {
  std::vector<SearchResult> results;
  std::vector<const char*> texts;  // what the list shows of each
};

class SearchSession {
 public:
  // The search of `request` over `modules` (paths, in list order) for the
  // main dialog `mainDlg`.
  SearchSession(HWND mainDlg, const SearchRequest& request, std::vector<std::string> modules);
  ~SearchSession();
  SearchSession(const SearchSession&) = delete;
  SearchSession& operator=(const SearchSession&) = delete;

  HWND mainDlg() const { return mainDlg_; }
  const SearchRequest& request() const { return request_; }
  const std::vector<std::string>& modules() const { return modules_; }
  // The request's string (UTF-8) with its case rule, made for each
  // encoding modules are kept in.
  EncodedNeedles needles() const;

  // ---- the end of an accumulative search
  // Stop (the results window's Stop and Quit, a full results list): the
  // walk goes on to no further module, and the modules being scanned ahead
  // are given up at once. Any thread.
  void stop();
  bool stopped() const { return stopped_; }
  // The read-ahead pool the worker scans with, for stop(); null when it
  // has none. A pool is given before its first answer is taken and taken
  // back before it goes.
  void scanWith(ScanPool* pool);

  // ---- the results window of an accumulative search
  // The window `results` (the results dialog) shows: it calls this once
  // on its initialisation; the worker waits for it before it walks.
  void resultsWindowShown(HWND results);
  void waitForResultsWindow();
  // The results dialog, 0 before it shows.
  HWND resultsDlg() const { return resultsDlg_; }
  // The results in the results list's order (the results window's thread).
  std::vector<SearchResult>& results() { return results_; }
  const std::vector<SearchResult>& results() const { return results_; }
  // The path of a result's module.
  const std::string& moduleOf(const SearchResult& r) const { return modules_[static_cast<size_t>(r.module)]; }

  // ---- the end of an interactive search: 1 "~Current" (stay in the
  // module of the last match shown), 0 go back to the module shown before.
  std::atomic<ULONG> current{0};

  // ---- the hand-over between the interactive text search and its view:
  // the worker shows a match and waits; the view answers Continue (taken
  // only while the worker waits for it) or a stop, each answer once.
  // At the start of the walk: answers are taken.
  void openHandOver();
  // Before a match is shown or the end of the walk told: false when the
  // user has stopped the search meanwhile.
  bool expectAnswer();
  // Waits for the answer to what was shown: true for Continue.
  bool waitAnswer();
  // True once the user has stopped the search (also while the worker scans).
  bool answeredStop();
  // At the end of the walk: no more answers are taken (`current` stays as
  // answered).
  void closeHandOver();
  // The view's answer: Continue, or a stop with "~Current" (1) or
  // "~Original" (0).
  void answer(bool goOn, ULONG currentAnswer);
  // The open search view, 0 before it opens (a stale handle after it).
  std::atomic<HWND> view{0};
  // The view was closed while minimized: the walk ends.
  std::atomic<bool> viewClosedMinimized{false};

 private:
  const HWND mainDlg_;
  const SearchRequest request_;
  const std::vector<std::string> modules_;
  std::vector<SearchResult> results_;

  std::atomic<bool> stopped_{false};
  std::mutex poolMutex_;
  ScanPool* pool_ = nullptr;
  HEV shown_ = 0;  // the results window shows
  std::atomic<HWND> resultsDlg_{0};

  std::mutex handOverMutex_;
  HEV answered_ = 0;  // an answer was given
  bool handOverOpen_ = false;
  bool awaiting_ = false;     // the worker waits: a match or the end is shown
  bool userStopped_ = false;  // the user has stopped the search
};

// A pool the session's stop() cancels while it is in scope.
class ScanningWith {
 public:
  ScanningWith(SearchSession& session, ScanPool& pool) : session_(session) { session_.scanWith(&pool); }
  ~ScanningWith() { session_.scanWith(nullptr); }
  ScanningWith(const ScanningWith&) = delete;
  ScanningWith& operator=(const ScanningWith&) = delete;

 private:
  SearchSession& session_;
};

// A session handed to a thread as its argument, and taken back by it.
void* handToThread(std::shared_ptr<SearchSession> session);
std::shared_ptr<SearchSession> takeFromThread(void* arg);
