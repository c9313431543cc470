// The program's resources: dialog templates, menus, pointers and help tables, each
// family in a file of its own, all registered at start-up.
#pragma once

// Registers every resource of the program with the platform layer.
void registerResources();

void registerMainWindowResources();
void registerRecordNameResources();
void registerAboutResources();
void registerModuleResources();
void registerRecordResources();
void registerLocalSearchResources();
void registerHelpResources();
void registerFileResources();
void registerSearchResources();
void registerSearchViewResources();
void registerHistoryResources();
void registerFindResources();
void registerShortcutResources();
void registerAccessibilityResources();
