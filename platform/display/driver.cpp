#include "platform/display/driver.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/headless/headless_driver.h"
#include "platform/win/tree_lock.h"

namespace pm {

namespace {

// A driver with the measures it gave when it was installed.
struct Installed {
  DisplayDriver* driver;
  Metrics metrics;
};

std::atomic<const Installed*> installed{nullptr};

const Installed& headless() {
  static const Installed entry{&headlessDriver(), headlessDriver().metrics()};
  return entry;
}

const Installed& current() {
  const Installed* entry = installed.load(std::memory_order_acquire);
  return entry ? *entry : headless();
}

}  // namespace

DisplayDriver& displayDriver() {
  detail::assertUnlocked("the display driver");
  return *current().driver;
}

const Metrics& displayMetrics() { return current().metrics; }

void setDisplayDriver(DisplayDriver* driver) {
  detail::assertUnlocked("setDisplayDriver");
  // Entries stay for the whole run: a thread may still read the measures of
  // the one before.
  static std::mutex mutex;
  static std::vector<std::unique_ptr<Installed>> entries;
  const Installed* entry = nullptr;
  if (driver) {
    std::lock_guard lock(mutex);
    entries.push_back(std::make_unique<Installed>(Installed{driver, driver->metrics()}));
    entry = entries.back().get();
  }
  installed.store(entry, std::memory_order_release);
}

}  // namespace pm
