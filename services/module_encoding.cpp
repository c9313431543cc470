#include "services/module_encoding.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/pm.h"
#include "services/shell_globals.h"
#include "store/module_encoding.h"

namespace {

std::mutex& knownLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::string, pm::TextEncoding>& known() {
  static std::map<std::string, pm::TextEncoding> byPath;
  return byPath;
}

bool keep(const std::string& key, pm::TextEncoding encoding) {
  return hini && PrfWriteProfileString(hini, kEncodingApp, key.c_str(), pm::encodingKey(encoding));
}

// What this run or the settings know of the module kept under `key`, now
// also known to this run.
std::optional<pm::TextEncoding> knownUnder(const std::string& key, const char* path) {
  {
    std::lock_guard<std::mutex> hold(knownLock());
    auto it = known().find(key);
    if (it != known().end()) return it->second;
  }
  std::optional<pm::TextEncoding> kept = keptModuleEncoding(hini, path);
  if (!kept) return std::nullopt;
  std::lock_guard<std::mutex> hold(knownLock());
  return known().emplace(key, *kept).first->second;
}

// Found encodings this run knows and QUILLET.INI does not have yet (under
// knownLock).
std::vector<std::string>& unsaved() {
  static std::vector<std::string> keys;
  return keys;
}

enum class Save { Now, Later };

// Keeps what was found of the module unless another thread was first;
// what the module's encoding is now.
pm::TextEncoding keepFound(const std::string& key, pm::TextEncoding found, Save save) {
  {
    std::lock_guard<std::mutex> hold(knownLock());
    auto [it, added] = known().emplace(key, found);
    if (!added) return it->second;
    if (save == Save::Later) {
      unsaved().push_back(key);
      return found;
    }
  }
  keep(key, found);
  return found;
}

}  // namespace

pm::TextEncoding moduleEncoding(const char* path) {
  std::string key = encodingKeyOf(path);
  if (std::optional<pm::TextEncoding> encoding = knownUnder(key, path)) return *encoding;
  return keepFound(key, detectModuleEncoding(path), Save::Now);
}

std::optional<pm::TextEncoding> knownModuleEncoding(const char* path) {
  std::string key = encodingKeyOf(path);
  return knownUnder(key, path);
}

void keepFoundEncoding(const char* path, pm::TextEncoding found) {
  std::string key = encodingKeyOf(path);
  if (!knownUnder(key, path)) keepFound(key, found, Save::Later);
}

void saveFoundEncodings() {
  std::vector<std::pair<std::string, pm::TextEncoding>> writes;
  {
    std::lock_guard<std::mutex> hold(knownLock());
    for (const std::string& key : unsaved()) {
      auto it = known().find(key);
      if (it != known().end()) writes.emplace_back(key, it->second);
    }
    unsaved().clear();
  }
  for (const auto& [key, encoding] : writes) keep(key, encoding);
}

bool setModuleEncoding(const char* path, pm::TextEncoding encoding) {
  std::string key = encodingKeyOf(path);
  {
    std::lock_guard<std::mutex> hold(knownLock());
    known()[key] = encoding;
  }
  return keep(key, encoding);
}

void forgetModuleEncodings() {
  std::lock_guard<std::mutex> hold(knownLock());
  known().clear();
  unsaved().clear();
}

std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path) {
  if (!ini) return std::nullopt;
  char value[32] = "";
  PrfQueryProfileString(ini, kEncodingApp, encodingKeyOf(path).c_str(), "", value, sizeof value);
  return pm::parseTextEncoding(value);
}
