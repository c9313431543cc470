#include "platform/display/driver.h"

#include <atomic>

#include "platform/display/headless/headless_driver.h"

namespace pm {

namespace {
std::atomic<DisplayDriver*> installedDriver{nullptr};
}

DisplayDriver& displayDriver() {
  DisplayDriver* driver = installedDriver.load(std::memory_order_acquire);
  return driver != nullptr ? *driver : headlessDriver();
}

void setDisplayDriver(DisplayDriver* driver) {
  installedDriver.store(driver, std::memory_order_release);
}

}  // namespace pm
