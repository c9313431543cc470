/*
 * Searches modules for a text away from the window's thread. startTextFind hands the job to
 * findTexts, which owns it from then on and lets scanAll take the modules from the pool in order.
 * WinSendMsg returns only after the window has answered, so each result can live on the stack, and
 * a FALSE answer ends the scan.
 */
#include "search/find_texts.h"

#include <string>

#include "search/search_session.h"
#include "search/worker_thread.h"

namespace {

// Every module of the search, in list order, each module's hits sent as
// soon as it is done.
void scanAll(const TextFind& job) {
  SearchSession& session = *job.session;
  std::vector<std::string> paths(session.modules().begin(), session.modules().begin() + job.modules);
  ScanPool pool(std::move(paths), *job.needles, ScanWhat::Text, 0, job.encodingOf);
  ScanningWith stoppable(session, pool);
  for (int m = 0; m < job.modules; ++m) {
    ModuleScan scan = pool.take(m);
    if (session.stopped() || scan.result == ScanResult::Cancelled) return;
    FoundTexts found{m, scan.result, std::move(scan.hits)};
    if (!WinSendMsg(job.window, WM_FOUNDTEXTS, MPFROMP(&found), MPFROMLONG(job.generation))) return;
  }
  if (!session.stopped()) WinSendMsg(job.window, WM_TEXTSDONE, nullptr, MPFROMLONG(job.generation));
}

void findTexts(void* arg) {
  std::unique_ptr<TextFind> job(static_cast<TextFind*>(arg));
  // The handle is copied because the job, and with it the hold on the session, is gone before the
  // semaphore is posted.
  HEV ended = job->ended;
  {
    WorkerThread thread;
    scanAll(*job);
    job.reset();
  }
  DosPostEventSem(ended);
}

}  // namespace

bool startTextFind(std::unique_ptr<TextFind> job) {
  constexpr ULONG kStack = 16384;
  // The thread takes a bare pointer, so ownership is given up first and taken back only when no
  // thread starts. The semaphore then remains the caller's to close.
  TextFind* arg = job.release();
  if (pm::beginThread(findTexts, kStack, arg)) return true;
  delete arg;
  return false;
}
