// The headless display driver: shows nothing, sounds nothing, and keeps
// what the program asked of the display so tests can look at it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/display/driver.h"

namespace pm {

class HeadlessDriver final : public DisplayDriver {
 public:
  // Metrics are the defaults of pm::Metrics, with the screen size taken
  // from QUILLET_SCREEN ("WIDTHxHEIGHT") when it holds a sound value.
  HeadlessDriver();
  explicit HeadlessDriver(const Metrics& metrics);

  Metrics metrics() const override { return metrics_; }
  bool clipboardText(std::string* text) override;
  void setClipboardText(const std::string& text) override;
  void showPalette(PaletteKind kind) override;
  bool dragOut(const std::vector<ExternalFile>& files) override;

  // The palettes asked for so far, oldest first.
  std::vector<PaletteKind> paletteRequests() const;
  // The file lists offered to other programs so far, oldest first.
  std::vector<std::vector<ExternalFile>> dragOuts() const;
  // What dragOut answers from now on (false until changed).
  void setDragOutAccepted(bool accepted);
  // Forgets the recorded palettes and drags and empties the clipboard.
  void clearRecords();

 private:
  const Metrics metrics_;
  mutable std::mutex mutex_;
  std::string clipboard_;                         // empty: holds no text
  std::vector<PaletteKind> palettes_;             // requests, oldest first
  std::vector<std::vector<ExternalFile>> drags_;  // offers, oldest first
  bool dragAccepted_ = false;                     // answer of dragOut
};

// The process's headless driver, the one in use unless another was
// installed with setDisplayDriver.
HeadlessDriver& headlessDriver();

// Reads "WIDTHxHEIGHT" (both 1 to 100000); false and nothing changed when
// the text is not of that form.
bool parseScreenSize(const char* text, LONG* width, LONG* height);

}  // namespace pm
