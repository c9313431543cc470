#include "search/find_texts.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/needle.h"
#include "engine/scan_pool.h"
#include "search/search_session.h"
#include "search/worker_thread.h"

namespace {

// The modules that share a needle, in list order.
struct NeedleGroup {
  const SearchNeedle* needle;
  std::vector<int> modules;
};

std::vector<NeedleGroup> groupsOf(const TextFind& job) {
  std::vector<NeedleGroup> groups;
  for (int i = 0; i < static_cast<int>(job.needleOf.size()); ++i) {
    const SearchNeedle* needle = job.needleOf[static_cast<size_t>(i)];
    if (!needle) continue;
    auto g =
        std::find_if(groups.begin(), groups.end(), [&](const NeedleGroup& x) { return x.needle == needle; });
    if (g == groups.end()) g = groups.insert(groups.end(), NeedleGroup{needle, {}});
    g->modules.push_back(i);
  }
  return groups;
}

// Hands the answers to the window in list order, each as soon as those
// before it have gone; false once the window takes no more.
class InOrder {
 public:
  explicit InOrder(const TextFind& job) : job_(job), found_(job.needleOf.size()) {}

  bool put(FoundTexts found) {
    found_[static_cast<size_t>(found.module)] = std::move(found);
    for (; next_ < found_.size(); ++next_) {
      if (!job_.needleOf[next_]) continue;
      if (!found_[next_]) return true;
      if (!WinSendMsg(job_.window, WM_FOUNDTEXTS, MPFROMP(&*found_[next_]), MPFROMLONG(job_.generation)))
        return false;
      found_[next_].reset();
    }
    return true;
  }

 private:
  const TextFind& job_;
  std::vector<std::optional<FoundTexts>> found_;
  size_t next_ = 0;
};

// Every module of the search, one pool of scanners per needle (one for
// all of them unless the modules' encodings give the string other bytes).
void scanAll(const TextFind& job) {
  SearchSession& session = *job.session;
  InOrder order(job);
  for (const NeedleGroup& group : groupsOf(job)) {
    std::vector<std::string> paths;
    for (int m : group.modules) paths.push_back(session.modules()[static_cast<size_t>(m)]);
    ScanPool pool(std::move(paths), *group.needle, ScanWhat::Text);
    ScanningWith stoppable(session, pool);
    for (size_t k = 0; k < group.modules.size(); ++k) {
      ModuleScan scan = pool.take(static_cast<int>(k));
      if (session.stopped() || scan.result == ScanResult::Cancelled) return;
      if (!order.put(FoundTexts{group.modules[k], scan.result, std::move(scan.hits)})) return;
    }
  }
  if (!session.stopped()) WinSendMsg(job.window, WM_TEXTSDONE, nullptr, MPFROMLONG(job.generation));
}

void findTexts(void* arg) {
  std::unique_ptr<TextFind> job(static_cast<TextFind*>(arg));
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
  TextFind* arg = job.release();
  if (pm::beginThread(findTexts, kStack, arg)) return true;
  delete arg;
  return false;
}
