#include "platform/display/headless/headless_driver.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace pm {

namespace {

Metrics metricsFromEnvironment() {
  Metrics metrics;
  parseScreenSize(std::getenv("QUILLET_SCREEN"), &metrics.screenWidth, &metrics.screenHeight);
  return metrics;
}

bool parseDimension(const char* first, const char* last, LONG* value) {
  LONG parsed = 0;
  auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last || parsed < 1 || parsed > 100000) return false;
  *value = parsed;
  return true;
}

}  // namespace

bool parseScreenSize(const char* text, LONG* width, LONG* height) {
  if (text == nullptr) return false;
  const char* end = text + std::strlen(text);
  const char* x = std::strchr(text, 'x');
  LONG w = 0;
  LONG h = 0;
  if (x == nullptr || !parseDimension(text, x, &w) || !parseDimension(x + 1, end, &h)) return false;
  *width = w;
  *height = h;
  return true;
}

HeadlessDriver::HeadlessDriver() : metrics_(metricsFromEnvironment()) {}

HeadlessDriver::HeadlessDriver(const Metrics& metrics) : metrics_(metrics) {}

bool HeadlessDriver::clipboardText(std::string* text) {
  std::lock_guard lock(mutex_);
  if (clipboard_.empty()) return false;
  *text = clipboard_;
  return true;
}

void HeadlessDriver::setClipboardText(const std::string& text) {
  std::lock_guard lock(mutex_);
  clipboard_ = text;
}

void HeadlessDriver::showPalette(PaletteKind kind) {
  std::lock_guard lock(mutex_);
  palettes_.push_back(kind);
}

bool HeadlessDriver::dragOut(const std::vector<ExternalFile>& files) {
  std::lock_guard lock(mutex_);
  drags_.push_back(files);
  return dragAccepted_;
}

std::vector<PaletteKind> HeadlessDriver::paletteRequests() const {
  std::lock_guard lock(mutex_);
  return palettes_;
}

std::vector<std::vector<ExternalFile>> HeadlessDriver::dragOuts() const {
  std::lock_guard lock(mutex_);
  return drags_;
}

void HeadlessDriver::setDragOutAccepted(bool accepted) {
  std::lock_guard lock(mutex_);
  dragAccepted_ = accepted;
}

void HeadlessDriver::clearRecords() {
  std::lock_guard lock(mutex_);
  clipboard_.clear();
  palettes_.clear();
  drags_.clear();
}

HeadlessDriver& headlessDriver() {
  // Never destroyed: threads that outlive main may still reach it.
  static HeadlessDriver* const driver = new HeadlessDriver();
  return *driver;
}

}  // namespace pm
