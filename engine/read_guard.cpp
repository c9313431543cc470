#include "engine/read_guard.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

namespace {

thread_local sigjmp_buf* guardJump = nullptr;  // the guarded call running on this thread
struct sigaction previousBus;

void onBus(int sig, siginfo_t* info, void* context) {
  if (sigjmp_buf* jump = guardJump) siglongjmp(*jump, 1);
  if (previousBus.sa_flags & SA_SIGINFO) {
    previousBus.sa_sigaction(sig, info, context);
  } else if (previousBus.sa_handler == SIG_DFL || previousBus.sa_handler == SIG_IGN) {
    // The fault comes again when the handler returns, and then ends the
    // program as it would have without us.
    std::signal(SIGBUS, SIG_DFL);
  } else {
    previousBus.sa_handler(sig);
  }
}

void installHandler() {
  struct sigaction action {};
  action.sa_sigaction = onBus;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previousBus);
}

}  // namespace

bool callGuarded(void (*fn)(void*), void* arg) {
  static std::once_flag installed;
  std::call_once(installed, installHandler);
  sigjmp_buf jump;
  sigjmp_buf* const outer = guardJump;
  if (sigsetjmp(jump, 1) != 0) {
    guardJump = outer;
    return false;
  }
  guardJump = &jump;
  fn(arg);
  guardJump = outer;
  return true;
}
