#include "services/module_encoding.h"


#include <map>
#include <mutex>
#include <string>

#include "platform/pm.h"
#include "services/shell_globals.h"
#include "store/module_encoding.h"

namespace {

std::mutex& knownLock() {
  static std::mutex lock;
  return lock;
}
// The encodings this run could not keep in QUILLET.INI; they hold until it
// ends. Every other one is read from the settings as they are now, which
// another copy of the program may have changed (a Convert there).
std::map<std::string, pm::TextEncoding>& unkept() {
  static std::map<std::string, pm::TextEncoding> byPath;
  return byPath;
}

bool keep(const std::string& key, pm::TextEncoding encoding) {
  return hini && PrfWriteProfileString(hini, kEncodingApp, key.c_str(), pm::encodingKey(encoding));
}

// Keeps it in the settings, or for this run when they cannot be written.
bool remember(const std::string& key, pm::TextEncoding encoding) {
  bool kept = keep(key, encoding);
  std::lock_guard<std::mutex> hold(knownLock());
  if (kept)
    unkept().erase(key);
  else
    unkept()[key] = encoding;
  return kept;
}

}  // namespace

pm::TextEncoding moduleEncoding(const char* path) {
  std::string key = encodingKeyOf(path);
  {
    std::lock_guard<std::mutex> hold(knownLock());
    auto it = unkept().find(key);
    if (it != unkept().end()) return it->second;
  }
  if (std::optional<pm::TextEncoding> chosen = keptModuleEncoding(hini, path)) return *chosen;
  pm::TextEncoding encoding = detectModuleEncoding(path);
  remember(key, encoding);
  return encoding;
}

bool setModuleEncoding(const char* path, pm::TextEncoding encoding) {
  return remember(encodingKeyOf(path), encoding);
}

void forgetModuleEncodings() {
  std::lock_guard<std::mutex> hold(knownLock());
  unkept().clear();
}

std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path) {
  if (!ini) return std::nullopt;
  char value[32] = "";
  PrfQueryProfileString(ini, kEncodingApp, encodingKeyOf(path).c_str(), "", value, sizeof value);
  return pm::parseTextEncoding(value);
}
