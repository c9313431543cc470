// The profile calls over profile files kept in memory. Every handle of one
// file shares one copy of its data; each write replaces the file whole.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/pm_prf.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/profile_format.h"
#include "platform/win/tree_lock.h"

namespace {

// What tells one version of a file from the next.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileStamp stampOf(const struct stat& info) { return {info.st_dev, info.st_ino, info.st_size, info.st_mtim}; }

struct Profile {
  std::mutex mutex;
  std::string path;      // the file's resolved path, written in place
  pm::ProfileData data;  // what the file holds
  FileStamp stamp;       // the version of the file `data` was read from or written as
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<Profile>> byPath;    // open files by resolved path
  std::map<HINI, std::shared_ptr<Profile>> handles;        // PrfOpenProfile's handles
  std::map<std::string, std::shared_ptr<Profile>> system;  // user and system profiles
  HINI nextHandle = 1;                                     // handles are never reused
};

Registry& registry() {
  static Registry* const state = new Registry();
  return *state;
}

// Profiles hold a few kilobytes; one far larger is damaged, not read.
constexpr size_t kMaxProfile = 1 << 20;

// Reads the whole file, at most kMaxProfile bytes; a longer one reads as
// empty, as a damaged profile does.
bool readWhole(int fd, std::string* contents) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    contents->append(buffer, static_cast<size_t>(n));
    if (contents->size() > kMaxProfile) {
      contents->clear();
      return true;
    }
  }
}

// Opens a regular file without waiting on it (a FIFO or a device under
// the name is refused before anything is opened).
int openRegular(const std::string& fileName, int flags) {
  struct stat info {};
  if (stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  return open(fileName.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
}

// Opens the file (creating it when missing) and resolves its path; false
// when it can be neither read nor created, or is not a regular file.
bool openFile(const std::string& fileName, std::string* resolved, std::string* contents, FileStamp* stamp) {
  int fd = openRegular(fileName, O_RDONLY);
  if (fd < 0 && errno == ENOENT) {
    int created = openRegular(fileName, O_WRONLY | O_CREAT);
    if (created < 0) return false;
    close(created);
    fd = openRegular(fileName, O_RDONLY);
  }
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readWhole(fd, contents);
  close(fd);
  *stamp = stampOf(info);
  char path[PATH_MAX];
  if (!ok || realpath(fileName.c_str(), path) == nullptr) return false;
  *resolved = path;
  return true;
}

// The shared data of a file, read when no handle has it open yet.
std::shared_ptr<Profile> profileFor(Registry& state, const std::string& fileName) {
  std::string resolved;
  std::string contents;
  FileStamp stamp;
  if (!openFile(fileName, &resolved, &contents, &stamp)) return nullptr;
  std::lock_guard lock(state.mutex);
  if (std::shared_ptr<Profile> open = state.byPath[resolved].lock()) return open;
  auto profile = std::make_shared<Profile>();
  profile->path = resolved;
  profile->data = pm::parseProfile(contents);
  profile->stamp = stamp;
  state.byPath[resolved] = profile;
  std::erase_if(state.byPath, [](const auto& entry) { return entry.second.expired(); });
  return profile;
}

bool makeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// $XDG_CONFIG_HOME/quillet, or ~/.config/quillet; a relative
// XDG_CONFIG_HOME is not used. Empty when there is no home.
std::string configDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quillet";
  std::string home;
  if (const char* value = std::getenv("HOME"); value != nullptr && value[0] == '/') {
    home = value;
  } else {
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
        entry.pw_dir != nullptr) {
      home = entry.pw_dir;
    }
  }
  if (home.empty()) return {};
  return home + "/.config/quillet";
}

// The user or system profile of the configuration directory that the
// environment names now; opened on first use and kept open.
std::shared_ptr<Profile> systemProfile(Registry& state, const char* fileName) {
  std::string directory = configDirectory();
  if (directory.empty()) return nullptr;
  std::string path = directory + "/" + fileName;
  {
    std::lock_guard lock(state.mutex);
    if (auto found = state.system.find(path); found != state.system.end()) return found->second;
  }
  if (!makeDirectories(directory)) return nullptr;
  std::shared_ptr<Profile> profile = profileFor(state, path);
  if (profile == nullptr) return nullptr;
  std::lock_guard lock(state.mutex);
  return state.system.emplace(path, profile).first->second;
}

std::shared_ptr<Profile> lookUp(HINI hini) {
  Registry& state = registry();
  if (hini == HINI_USERPROFILE) return systemProfile(state, "user.ini");
  if (hini == HINI_PROFILE) return systemProfile(state, "system.ini");
  std::lock_guard lock(state.mutex);
  auto found = state.handles.find(hini);
  if (found == state.handles.end()) {
    pm::detail::debugLog("Prf: %#lx is not an open profile", static_cast<unsigned long>(hini));
    return nullptr;
  }
  return found->second;
}

// The names, each NUL-terminated, and a NUL after the last.
template <typename Map>
std::string nameList(const Map& map) {
  std::string list;
  for (const auto& entry : map) {
    list += entry.first;
    list += '\0';
  }
  list += '\0';
  return list;
}

// What a query reads: a value, or a list of names for a null key (the
// application's keys) or a null application (the applications).
std::optional<std::string> queried(const Profile& profile, PCSZ app, PCSZ key) {
  if (app == nullptr) return nameList(profile.data);
  auto application = profile.data.find(app);
  if (application == profile.data.end()) return std::nullopt;
  if (key == nullptr) return nameList(application->second);
  auto value = application->second.find(key);
  if (value == application->second.end()) return std::nullopt;
  return value->second.bytes;
}

// Another program (another copy of this one) may have replaced the file
// since it was read: the data follows it, so that what is read is the file
// as it is and a write keeps the other program's keys. A file that cannot
// be read now leaves the data as it was. Called with the profile's mutex.
void follow(Profile& profile) {
  struct stat info {};
  if (stat(profile.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || stampOf(info) == profile.stamp)
    return;
  int fd = openRegular(profile.path, O_RDONLY);
  if (fd < 0) return;
  std::string contents;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readWhole(fd, &contents);
  close(fd);
  if (!ok) return;
  profile.data = pm::parseProfile(contents);
  profile.stamp = stampOf(info);
}

// The version of the file just written.
void stampWritten(Profile& profile) {
  struct stat info {};
  if (stat(profile.path.c_str(), &info) == 0) profile.stamp = stampOf(info);
}

std::optional<std::string> query(HINI hini, PCSZ app, PCSZ key) {
  std::shared_ptr<Profile> profile = lookUp(hini);
  if (profile == nullptr) return std::nullopt;
  std::lock_guard lock(profile->mutex);
  follow(*profile);
  return queried(*profile, app, key);
}

// A change of one key of an application: a value, or none to delete the
// key (a null key: the application).
struct Change {
  PCSZ key;
  std::optional<pm::ProfileValue> value;
};

bool validChange(PCSZ app, const Change& c) {
  return app != nullptr && *app != '\0' && (c.key == nullptr || *c.key != '\0') &&
         (c.key != nullptr || !c.value);
}

void apply(pm::ProfileData& data, PCSZ app, const Change& c) {
  if (c.key == nullptr) {
    data.erase(app);
  } else if (c.value) {
    data[app][c.key] = *c.value;
  } else if (auto application = data.find(app); application != data.end()) {
    application->second.erase(c.key);
    if (application->second.empty()) data.erase(application);
  }
}

// Applies the changes and replaces the file once; on failure the data
// stays as the file still has it.
BOOL write(HINI hini, PCSZ app, const std::vector<Change>& changes) {
  for (const Change& c : changes)
    if (!validChange(app, c)) return FALSE;
  std::shared_ptr<Profile> profile = lookUp(hini);
  if (profile == nullptr) return FALSE;
  std::lock_guard lock(profile->mutex);
  follow(*profile);
  pm::ProfileData next = profile->data;
  for (const Change& c : changes) apply(next, app, c);
  switch (pm::replaceFile(profile->path, pm::formatProfile(next))) {
    case pm::ReplaceResult::Replaced:
      profile->data = std::move(next);
      stampWritten(*profile);
      return TRUE;
    case pm::ReplaceResult::NotDurable:
      // The file has the change, but it may not survive a crash.
      profile->data = std::move(next);
      stampWritten(*profile);
      return FALSE;
    case pm::ReplaceResult::Failed:
      break;
  }
  return FALSE;
}

}  // namespace

HINI PrfOpenProfile(HAB, PCSZ fileName) {
  if (fileName == nullptr || *fileName == '\0') return 0;
  Registry& state = registry();
  std::shared_ptr<Profile> profile = profileFor(state, fileName);
  if (profile == nullptr) return 0;
  std::lock_guard lock(state.mutex);
  HINI handle = state.nextHandle++;
  state.handles.emplace(handle, std::move(profile));
  return handle;
}

BOOL PrfCloseProfile(HINI hini) {
  Registry& state = registry();
  std::lock_guard lock(state.mutex);
  return state.handles.erase(hini) != 0 ? TRUE : FALSE;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, PULONG size) {
  if (size == nullptr) return FALSE;
  std::optional<std::string> value = query(hini, app, key);
  if (!value) return FALSE;
  *size = static_cast<ULONG>(value->size());
  return TRUE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buffer, PULONG size) {
  if (size == nullptr || (buffer == nullptr && *size > 0)) return FALSE;
  std::optional<std::string> value = query(hini, app, key);
  if (!value) return FALSE;
  ULONG count = std::min<ULONG>(*size, static_cast<ULONG>(value->size()));
  if (count > 0) std::memcpy(buffer, value->data(), count);
  *size = count;
  return TRUE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultValue, PVOID buffer,
                            ULONG bufferSize) {
  if (buffer == nullptr || bufferSize == 0) return 0;
  auto* out = static_cast<char*>(buffer);
  std::optional<std::string> found = query(hini, app, key);
  std::string result;
  if (found && (app == nullptr || key == nullptr)) {
    result = std::move(*found);  // a list, its names already terminated
  } else if (found) {
    result = found->c_str();  // a value reads as text up to its first NUL
    result += '\0';
  } else if (defaultValue != nullptr) {
    result = defaultValue;
    result += '\0';
  } else {
    out[0] = '\0';
    return 0;
  }
  ULONG count = std::min<ULONG>(bufferSize, static_cast<ULONG>(result.size()));
  std::memcpy(out, result.data(), count);
  out[count - 1] = '\0';
  return count;
}

BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG size) {
  if (data == nullptr) return write(hini, app, {{key, std::nullopt}});
  return write(hini, app,
               {{key, pm::ProfileValue{std::string(static_cast<const char*>(data), size), false}}});
}

BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ value) {
  if (value == nullptr) return write(hini, app, {{key, std::nullopt}});
  return write(hini, app, {{key, pm::ProfileValue{std::string(value) + '\0', true}}});
}

BOOL PrfWriteProfileStrings(HINI hini, PCSZ app, ULONG count, const PCSZ* keys, const PCSZ* values) {
  if (count > 0 && (keys == nullptr || values == nullptr)) return FALSE;
  std::vector<Change> changes;
  for (ULONG i = 0; i < count; ++i) {
    if (keys[i] == nullptr || values[i] == nullptr) return FALSE;
    changes.push_back({keys[i], pm::ProfileValue{std::string(values[i]) + '\0', true}});
  }
  return write(hini, app, changes);
}
