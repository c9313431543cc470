#include "shell/module_encoding.h"

#include <limits.h>
#include <stdlib.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/pm.h"
#include "shell/shell_globals.h"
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

bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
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
  std::optional<pm::TextEncoding> chosen = keptModuleEncoding(hini, path);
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

std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path) {
  if (!ini) return std::nullopt;
  char value[32] = "";
  PrfQueryProfileString(ini, kEncodingApp, keyOf(path).c_str(), "", value, sizeof value);
  return pm::parseTextEncoding(value);
}

EncodingOf moduleEncodingOf() {
  return [](const std::string& module) { return moduleEncoding(module.c_str()); };
}

const SearchNeedle* moduleNeedle(const EncodedNeedles& needles, const std::string& module) {
  if (needles.sameForAll()) return &needles.given();
  return needles.forEncoding(moduleEncoding(module.c_str()));
}

std::string shownName(std::string_view name, const char* module) {
  if (isAscii(name)) return std::string(name);
  return pm::toUtf8(name, moduleEncoding(module));
}

std::string storedName(std::string_view utf8, const char* module) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  if (!pm::fromUtf8(utf8, moduleEncoding(module), out)) return std::string(utf8);
  return out;
}
