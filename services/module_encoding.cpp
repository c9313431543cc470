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
std::map<std::string, pm::TextEncoding>& known() {
  static std::map<std::string, pm::TextEncoding> byPath;
  return byPath;
}

bool keep(const std::string& key, pm::TextEncoding encoding) {
  return hini && PrfWriteProfileString(hini, kEncodingApp, key.c_str(), pm::encodingKey(encoding));
}

}  // namespace

pm::TextEncoding moduleEncoding(const char* path) {
  std::string key = encodingKeyOf(path);
  {
    std::lock_guard<std::mutex> hold(knownLock());
    auto it = known().find(key);
    if (it != known().end()) return it->second;
  }
  std::optional<pm::TextEncoding> chosen = keptModuleEncoding(hini, path);
  pm::TextEncoding encoding = chosen ? *chosen : detectModuleEncoding(path);
  if (!chosen) keep(key, encoding);
  std::lock_guard<std::mutex> hold(knownLock());
  return known().emplace(key, encoding).first->second;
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
}

std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path) {
  if (!ini) return std::nullopt;
  char value[32] = "";
  PrfQueryProfileString(ini, kEncodingApp, encodingKeyOf(path).c_str(), "", value, sizeof value);
  return pm::parseTextEncoding(value);
}
