// DosBeep and the beep log.
#include <deque>
#include <mutex>

#include "platform/display/driver.h"
#include "platform/pm_dos.h"

namespace {

// The log keeps the newest beeps; a long session does not grow it forever.
constexpr size_t kBeepLogLimit = 4096;

struct BeepLog {
  std::mutex mutex;
  std::deque<pm::Beep> beeps;  // oldest first
};

BeepLog& beepLogState() {
  // Never destroyed: threads that outlive main may still beep.
  static BeepLog* const log = new BeepLog();
  return *log;
}

}  // namespace

APIRET DosBeep(ULONG frequency, ULONG duration) {
  BeepLog& log = beepLogState();
  {
    std::lock_guard lock(log.mutex);
    if (log.beeps.size() == kBeepLogLimit) log.beeps.pop_front();
    log.beeps.push_back({frequency, duration});
  }
  pm::displayDriver().beep(frequency, duration);
  return NO_ERROR;
}

namespace pm {

std::vector<Beep> beepLog() {
  BeepLog& log = beepLogState();
  std::lock_guard lock(log.mutex);
  return {log.beeps.begin(), log.beeps.end()};
}

void clearBeepLog() {
  BeepLog& log = beepLogState();
  std::lock_guard lock(log.mutex);
  log.beeps.clear();
}

}  // namespace pm
