// The program's resources, registered as data.
#include <map>
#include <mutex>

#include "platform/pm_resources.h"
#include "platform/pm_win.h"

namespace pm {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<ULONG, DialogTemplate> dialogs;
  std::map<ULONG, MenuTemplate> menus;
  std::map<ULONG, PointerTemplate> pointers;
  std::map<ULONG, HelpTable> helpTables;
  std::map<ULONG, AccelTableTemplate> accelTables;
  std::map<ULONG, DialogAccessibility> accessibility;
};

Registry& registry() {
  static Registry r;
  return r;
}

template <typename T>
const T* find(std::map<ULONG, T>& map, ULONG id) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto it = map.find(id);
  // Entries are never removed, only replaced in place: the pointer stays
  // valid for the program's run.
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

PresParamInit PresParamInit::fontName(const char* name) {
  return PresParamInit{PP_FONTNAMESIZE, name ? name : "", 0};
}

PresParamInit PresParamInit::color(ULONG id, UCHAR r, UCHAR g, UCHAR b) {
  return PresParamInit{id, "", RGBFROM(r, g, b)};
}

void registerDialog(const DialogTemplate& dialog) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().dialogs.insert_or_assign(dialog.id, dialog);
}

void registerMenu(const MenuTemplate& menu) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().menus.insert_or_assign(menu.id, menu);
}

void registerPointer(const PointerTemplate& pointer) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().pointers.insert_or_assign(pointer.id, pointer);
}

void registerHelpTable(const HelpTable& table) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().helpTables.insert_or_assign(table.id, table);
}

void registerAccelTable(const AccelTableTemplate& table) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().accelTables.insert_or_assign(table.id, table);
}

void registerDialogAccessibility(const DialogAccessibility& dialog) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().accessibility.insert_or_assign(dialog.dialog, dialog);
}

const DialogTemplate* findDialog(ULONG id) { return find(registry().dialogs, id); }

std::vector<ULONG> registeredDialogIds() {
  std::lock_guard<std::mutex> lock(registry().mutex);
  std::vector<ULONG> ids;
  for (const auto& [id, dialog] : registry().dialogs) ids.push_back(id);
  return ids;
}
const MenuTemplate* findMenu(ULONG id) { return find(registry().menus, id); }
const PointerTemplate* findPointer(ULONG id) { return find(registry().pointers, id); }
const HelpTable* findHelpTable(ULONG id) { return find(registry().helpTables, id); }
const AccelTableTemplate* findAccelTable(ULONG id) { return find(registry().accelTables, id); }
const DialogAccessibility* findDialogAccessibility(ULONG dialog) {
  return find(registry().accessibility, dialog);
}

}  // namespace pm
