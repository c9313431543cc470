#include "services/module_encoding.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pm.h"
#include "services/shell_globals.h"
#include "store/module_encoding.h"

namespace {

std::mutex& knownLock() {
  static std::mutex lock;
  return lock;
}
// The encodings this run holds that QUILLET.INI does not: those it could
// not keep there, which hold until it ends, and those a scan found, until
// saveFoundEncodings writes them. Every other one is read from the
// settings as they are now, which another copy of the program may have
// changed (a Convert there).
std::map<std::string, pm::TextEncoding>& unkept() {
  static std::map<std::string, pm::TextEncoding> byPath;
  return byPath;
}
// The keys of unkept() a scan found, in the order found.
std::vector<std::string>& unsaved() {
  static std::vector<std::string> keys;
  return keys;
}

bool keep(const std::string& key, pm::TextEncoding encoding) {
  return hini && PrfWriteProfileString(hini, kEncodingApp, key.c_str(), pm::encodingKey(encoding));
}

// Held while a module's encoding is written, so that a found one written
// late never replaces one the user chose meanwhile.
std::mutex& writeLock() {
  static std::mutex lock;
  return lock;
}

// Keeps it in the settings, or for this run when they cannot be written.
bool remember(const std::string& key, pm::TextEncoding encoding) {
  std::lock_guard<std::mutex> writing(writeLock());
  bool kept = keep(key, encoding);
  std::lock_guard<std::mutex> hold(knownLock());
  if (kept)
    unkept().erase(key);
  else
    unkept()[key] = encoding;
  return kept;
}

// Writes what scans found of the modules under `keys` in one replacement
// of the file, those the run no longer holds left out (the user chose one
// since, or the settings took it).
void save(const std::vector<std::string>& keys) {
  std::lock_guard<std::mutex> writing(writeLock());
  std::vector<PCSZ> names, values;
  {
    std::lock_guard<std::mutex> hold(knownLock());
    for (const std::string& key : keys) {
      auto it = unkept().find(key);
      if (it == unkept().end()) continue;
      names.push_back(key.c_str());
      values.push_back(pm::encodingKey(it->second));
    }
  }
  if (names.empty() || !hini ||
      !PrfWriteProfileStrings(hini, kEncodingApp, static_cast<ULONG>(names.size()), names.data(),
                              values.data()))
    return;
  std::lock_guard<std::mutex> hold(knownLock());
  for (PCSZ name : names) unkept().erase(name);
}

// What this run holds or the settings keep for the module under `key`.
std::optional<pm::TextEncoding> knownUnder(const std::string& key, const char* path) {
  {
    std::lock_guard<std::mutex> hold(knownLock());
    auto it = unkept().find(key);
    if (it != unkept().end()) return it->second;
  }
  return keptModuleEncoding(hini, path);
}

}  // namespace

pm::TextEncoding moduleEncoding(const char* path) {
  std::string key = encodingKeyOf(path);
  if (std::optional<pm::TextEncoding> known = knownUnder(key, path)) return *known;
  pm::TextEncoding encoding = detectModuleEncoding(path);
  remember(key, encoding);
  return encoding;
}

std::optional<pm::TextEncoding> knownModuleEncoding(const char* path) {
  return knownUnder(encodingKeyOf(path), path);
}

void keepFoundEncoding(const char* path, pm::TextEncoding found) {
  std::string key = encodingKeyOf(path);
  if (knownUnder(key, path)) return;
  std::lock_guard<std::mutex> hold(knownLock());
  if (unkept().emplace(key, found).second) unsaved().push_back(key);
}

void saveFoundEncodings() {
  std::vector<std::string> keys;
  {
    std::lock_guard<std::mutex> hold(knownLock());
    keys.swap(unsaved());
  }
  save(keys);
}

bool setModuleEncoding(const char* path, pm::TextEncoding encoding) {
  return remember(encodingKeyOf(path), encoding);
}

void forgetModuleEncodings() {
  std::lock_guard<std::mutex> hold(knownLock());
  unkept().clear();
  unsaved().clear();
}

std::optional<pm::TextEncoding> keptModuleEncoding(HINI ini, const char* path) {
  if (!ini) return std::nullopt;
  char value[32] = "";
  PrfQueryProfileString(ini, kEncodingApp, encodingKeyOf(path).c_str(), "", value, sizeof value);
  return pm::parseTextEncoding(value);
}
