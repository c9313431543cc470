/*
 * Keeps the state that one search shares between threads. Two mutexes guard separate parts: one
 * the pool that stop() cancels, the other the view's answers. To show a match the worker calls
 * expectAnswer, shows it, then sleeps in waitAnswer until answer() posts the semaphore.
 */
#include "search/search_session.h"

#include "engine/scan_pool.h"
#include "store/fixed_string.h"

SearchSession::SearchSession(HWND mainDlg, const SearchRequest& request, std::vector<std::string> modules)
    : mainDlg_(mainDlg), request_(request), modules_(std::move(modules)) {
  DosCreateEventSem(nullptr, &shown_, 0, FALSE);
  DosCreateEventSem(nullptr, &answered_, 0, FALSE);
}

SearchSession::~SearchSession() {
  DosCloseEventSem(shown_);
  DosCloseEventSem(answered_);
}

EncodedNeedles SearchSession::needles() const {
  return EncodedNeedles(fixedView(request_.text), request_.exact ? CaseRule::Exact : CaseRule::Fold);
}

void SearchSession::stop() {
  stopped_ = true;
  std::lock_guard<std::mutex> lock(poolMutex_);
  if (pool_) pool_->cancel();
}

void SearchSession::scanWith(ScanPool* pool) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  pool_ = pool;
  // stop() sets stopped_ before it takes the lock, so a pool given at the same moment is cancelled
  // by one side or the other.
  if (pool_ && stopped_) pool_->cancel();
}

void SearchSession::resultsWindowShown(HWND results) {
  // Stored before the post, so that the woken worker finds the handle.
  resultsDlg_ = results;
  DosPostEventSem(shown_);
}

void SearchSession::waitForResultsWindow() { DosWaitEventSem(shown_, SEM_INDEFINITE_WAIT); }

void SearchSession::openHandOver() {
  std::lock_guard<std::mutex> lock(handOverMutex_);
  handOverOpen_ = true;
  awaiting_ = false;
  userStopped_ = false;
  viewClosedMinimized = false;
}

bool SearchSession::expectAnswer() {
  std::lock_guard<std::mutex> lock(handOverMutex_);
  if (userStopped_) return false;
  ULONG posts = 0;
  // Reset before the match is shown; done later, it could wipe out a quick answer and leave
  // waitAnswer asleep.
  DosResetEventSem(answered_, &posts);
  awaiting_ = true;
  return true;
}

bool SearchSession::waitAnswer() {
  DosWaitEventSem(answered_, SEM_INDEFINITE_WAIT);
  return !answeredStop();
}

bool SearchSession::answeredStop() {
  std::lock_guard<std::mutex> lock(handOverMutex_);
  return userStopped_;
}

void SearchSession::closeHandOver() {
  std::lock_guard<std::mutex> lock(handOverMutex_);
  handOverOpen_ = false;
  awaiting_ = false;
}

void SearchSession::answer(bool goOn, ULONG currentAnswer) {
  std::lock_guard<std::mutex> lock(handOverMutex_);
  // A second Continue on the same match finds awaiting_ false and is dropped. A stop is taken even
  // while the worker scans, and the first one stands.
  if (!handOverOpen_ || userStopped_ || (goOn && !awaiting_)) return;
  current = goOn ? 0 : currentAnswer;
  userStopped_ = !goOn;
  awaiting_ = false;
  DosPostEventSem(answered_);
}

void* handToThread(std::shared_ptr<SearchSession> session) {
  return new std::shared_ptr<SearchSession>(std::move(session));
}

// Call it once for each handToThread, since it deletes the holder.
std::shared_ptr<SearchSession> takeFromThread(void* arg) {
  std::unique_ptr<std::shared_ptr<SearchSession>> held(static_cast<std::shared_ptr<SearchSession>*>(arg));
  return *held;
}
