// File watches on inotify: one inotify instance and one thread per watch,
// waiting in poll() until the kernel has events or the watch is changed or
// ended. Folders are watched rather than files, so a file replaced by a
// rename, removed or created anew is seen under its name.
#include "platform/sys/file_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/pm_dos.h"
#include "platform/pm_win.h"
#include "platform/win/process_exit.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"

namespace pm {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuiet = std::chrono::milliseconds(50);  // settled after this without a change
constexpr auto kMost = std::chrono::milliseconds(250);  // posted at the latest this long after the first

constexpr uint32_t kFolderMask = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY |
                                 IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// What one watched folder reports.
struct Folder {
  std::set<std::string> names;  // files of it, by name
  std::string ending;           // new names ending in this; none when empty
};

bool endsWithNoCase(const std::string& name, const std::string& ending) {
  if (ending.empty() || name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char a = name[name.size() - ending.size() + i], b = ending[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

void splitPath(const std::string& path, std::string* dir, std::string* name) {
  size_t slash = path.rfind('/');
  *dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folders to watch for `what`, by path: a file's own folder, and for a
// file reached through a symbolic link the folder of the file it leads to.
std::map<std::string, Folder> foldersFor(const WatchList& what) {
  std::map<std::string, Folder> folders;
  auto addFile = [&folders](const std::string& path) {
    std::string dir, name;
    splitPath(path, &dir, &name);
    if (!name.empty()) folders[dir].names.insert(name);
  };
  for (const std::string& file : what.files) {
    addFile(file);
    char resolved[PATH_MAX];
    if (::realpath(file.c_str(), resolved) && file != resolved) addFile(resolved);
  }
  for (const std::string& folder : what.folders) folders[folder].ending = what.newNamesEnding;
  return folders;
}

class Watch {
 public:
  Watch(HWATCH id, HWND hwnd, ULONG msg, int inotify, int wake)
      : id_(id), hwnd_(hwnd), msg_(msg), inotify_(inotify), wake_(wake) {}
  ~Watch() {
    ::close(inotify_);
    ::close(wake_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  int inotifyFd() const { return inotify_; }

  void start() {
    thread_ = std::thread([this] { run(); });
  }

  // Watches the folders `what` names, and no others. Folders already
  // watched keep their watch (inotify gives the same descriptor back).
  void set(const WatchList& what) {
    std::map<int, Folder> next;
    for (const auto& [path, folder] : foldersFor(what)) {
      int wd = ::inotify_add_watch(inotify_, path.c_str(), kFolderMask);
      if (wd < 0) continue;
      Folder& f = next[wd];
      f.names.insert(folder.names.begin(), folder.names.end());
      if (!folder.ending.empty()) f.ending = folder.ending;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& [wd, folder] : folders_)
      if (!next.count(wd)) ::inotify_rm_watch(inotify_, wd);
    folders_ = std::move(next);
  }

  void stop() {
    stopping_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
  }

 private:
  // Whether an event is one the watch reports. Under mutex_.
  bool reported(const inotify_event& e) {
    if (e.mask & IN_Q_OVERFLOW) return true;
    auto it = folders_.find(e.wd);
    if (it == folders_.end()) return false;
    if (e.mask & IN_IGNORED) {
      // The folder went away (or was moved): its watch is gone with it.
      folders_.erase(it);
      return true;
    }
    if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) return true;
    if (e.len == 0) return false;
    std::string name(e.name);
    if (it->second.names.count(name)) return true;
    return (e.mask & (IN_CREATE | IN_MOVED_TO)) && endsWithNoCase(name, it->second.ending);
  }

  // Reads what the kernel has; true when something of it is reported.
  bool readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool any = false;
    for (;;) {
      ssize_t n = ::read(inotify_, buffer, sizeof buffer);
      if (n <= 0) return any;
      std::lock_guard<std::mutex> guard(mutex_);
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        any = reported(*e) || any;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  // While a change waits to be posted the program counts as running.
  void hold(bool on) {
    if (held_ == on) return;
    held_ = on;
    detail::TreeLock lock;
    if (on)
      detail::reserveRunningLocked();
    else
      detail::releaseReservedLocked();
  }

  void run() {
    // Named for whoever looks at the process's threads (bench/idle_watch_bench.sh).
    pthread_setname_np(pthread_self(), "quillet-watch");
    bool pending = false;
    Clock::time_point first, last;
    while (!stopping_) {
      int timeout = -1;
      if (pending) {
        auto due = std::min(last + kQuiet, first + kMost);
        timeout = static_cast<int>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count() + 1));
      }
      pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
      if (fds[0].revents & POLLIN) {
        hold(true);
        if (readEvents()) {
          if (!pending) first = Clock::now();
          pending = true;
          last = Clock::now();
        } else if (!pending) {
          hold(false);
        }
      }
      if (pending && Clock::now() >= std::min(last + kQuiet, first + kMost)) {
        WinPostMsg(hwnd_, msg_, MPFROMLONG(id_), nullptr);
        pending = false;
        hold(false);
      }
    }
    hold(false);
  }

  const HWATCH id_;
  const HWND hwnd_;
  const ULONG msg_;
  const int inotify_;
  const int wake_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool held_ = false;  // the watcher thread's own
  std::mutex mutex_;
  std::map<int, Folder> folders_;  // by watch descriptor; under mutex_
};

struct Registry {
  std::mutex mutex;  // the map; taken before the tree lock, never inside it
  std::map<HWATCH, std::unique_ptr<Watch>> watches;
  HWATCH next = 1;
  std::vector<int> fds;  // the inotify descriptors, for idleness; under the tree lock
};

// Never destroyed, like the tree lock: a watch's thread may still run
// while the process ends.
Registry& registry() {
  static auto* const r = new Registry();
  return *r;
}

}  // namespace

HWATCH watchFiles(HWND hwnd, ULONG msg, const WatchList& what) {
  int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify < 0) return 0;
  int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake < 0) {
    ::close(inotify);
    return 0;
  }
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.mutex);
  HWATCH id = r.next++;
  auto watch = std::make_unique<Watch>(id, hwnd, msg, inotify, wake);
  watch->set(what);
  try {
    watch->start();
  } catch (const std::system_error&) {
    return 0;
  }
  {
    detail::TreeLock lock;
    r.fds.push_back(inotify);
  }
  r.watches[id] = std::move(watch);
  return id;
}

BOOL changeWatch(HWATCH watch, const WatchList& what) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.mutex);
  auto it = r.watches.find(watch);
  if (it == r.watches.end()) return FALSE;
  it->second->set(what);
  return TRUE;
}

BOOL endWatch(HWATCH watch) {
  Registry& r = registry();
  std::unique_ptr<Watch> ended;
  {
    std::lock_guard<std::mutex> guard(r.mutex);
    auto it = r.watches.find(watch);
    if (it == r.watches.end()) return FALSE;
    ended = std::move(it->second);
    r.watches.erase(it);
    detail::TreeLock lock;
    r.fds.erase(std::remove(r.fds.begin(), r.fds.end(), ended->inotifyFd()), r.fds.end());
  }
  ended->stop();
  return TRUE;
}

namespace detail {

bool watchEventsWaitingLocked() {
  for (int fd : registry().fds) {
    int bytes = 0;
    if (::ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0) return true;
  }
  return false;
}

}  // namespace detail

}  // namespace pm
