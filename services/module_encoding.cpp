#include "services/module_encoding.h"

#include <limits.h>
#include <stdlib.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/pm.h"
#include "services/shell_globals.h"
#include "store/module_encoding.h"

namespace {

constexpr const char* kEncodingApp = "ENCODING";

std::mutex& knownLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::string, pm::TextEncoding>& known() {
  static std::map<std::string, pm::TextEncoding> byPath;
  return byPath;
}

// The module's key: its full path with links resolved when it exists.
std::string keyOf(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved)) return resolved;
  return path;
}

bool keep(const std::string& key, pm::TextEncoding encoding) {
  return hini && PrfWriteProfileString(hini, kEncodingApp, key.c_str(), pm::encodingKey(encoding));
}

}  // namespace

pm::TextEncoding moduleEncoding(const char* path) {
  std::string key = keyOf(path);
  {
    std::lock_guard<std::mutex> hold(knownLock());
    auto it = known().find(key);
    if (it != known().end()) return it->second;
  }
  char value[32] = "";
  if (hini) PrfQueryProfileString(hini, kEncodingApp, key.c_str(), "", value, sizeof value);
  std::optional<pm::TextEncoding> chosen = pm::parseTextEncoding(value);
  pm::TextEncoding encoding = chosen ? *chosen : detectModuleEncoding(path);
  if (!chosen) keep(key, encoding);
  std::lock_guard<std::mutex> hold(knownLock());
  return known().emplace(key, encoding).first->second;
}

bool setModuleEncoding(const char* path, pm::TextEncoding encoding) {
  std::string key = keyOf(path);
  {
    std::lock_guard<std::mutex> hold(knownLock());
    known()[key] = encoding;
  }
  return keep(key, encoding);
}

void forgetModuleEncodings() {
  std::lock_guard<std::mutex> hold(knownLock());
  known().clear();
}
