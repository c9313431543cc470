#include "resources/resources.h"

void registerResources() {
  static bool done = false;
  if (done) return;
  done = true;
  registerMainWindowResources();
  registerRecordNameResources();
  registerAboutResources();
  registerModuleResources();
  registerRecordResources();
  registerLocalSearchResources();
  registerHelpResources();
  registerFileResources();
  registerSearchResources();
  registerSearchViewResources();
  registerHistoryResources();
  registerFindResources();
  registerShortcutResources();
  registerAccessibilityResources();
}
