// What a screen reader says of the controls whose own text does not tell
// what they are: the fields named by the label beside them, the lists and
// editors by their purpose, the buttons with a sign for a text by what
// they do.
#include "platform/pm.h"
#include "resources/file_ids.h"
#include "resources/find_ids.h"
#include "resources/history_ids.h"
#include "resources/local_search_ids.h"
#include "resources/main_window_ids.h"
#include "resources/module_ids.h"
#include "resources/record_name_ids.h"
#include "resources/record_window_ids.h"
#include "resources/resources.h"
#include "resources/search_ids.h"
#include "resources/search_view_ids.h"

namespace {

using Names = std::vector<pm::AccessibleNameTemplate>;

void dialog(ULONG id, std::vector<pm::LabelTemplate> labels, Names names) {
  pm::registerDialogAccessibility(pm::DialogAccessibility{id, std::move(labels), std::move(names)});
}

// The record windows: "Record :" names the name field; "+" and "-" go to
// the next and previous match.
void recordWindow(ULONG id, ULONG nameField, ULONG editor, ULONG forward, ULONG backward, Names more = {}) {
  Names names{{editor, "Record text"}};
  if (forward) names.push_back({forward, "Next match"});
  if (backward) names.push_back({backward, "Previous match"});
  names.insert(names.end(), more.begin(), more.end());
  dialog(id, {{RecordIds::kNameLabel, nameField}}, names);
}

// The in-record search's "+" and "-" of the Edit and View windows.
constexpr ULONG kEditForward = 509, kEditBackward = 518;
constexpr ULONG kViewForward = 445, kViewBackward = 438;

// Labels of the dialogs that have them, by the labels' ids.
constexpr ULONG kNewNameLabel = 101, kNewSizeLabel = 103;  // new module
constexpr ULONG kSaveAllLabel = 102;
constexpr ULONG kDupeNameLabel = 101;

}  // namespace

void registerAccessibilityResources() {
  dialog(MainIds::kDialog, {},
         {{MainIds::kList, "Records"},
          {MainIds::kPreviousModule, "Previous module"},
          {MainIds::kNextModule, "Next module"}});
  recordWindow(AddIds::kDialog, AddIds::kName, AddIds::kEditor, 0, 0);
  recordWindow(EditIds::kDialog, EditIds::kName, EditIds::kEditor, kEditForward, kEditBackward);
  recordWindow(ViewIds::kDialog, ViewIds::kName, ViewIds::kEditor, kViewForward, kViewBackward,
               {{ViewIds::kPrevious, "Previous record"}, {ViewIds::kNext, "Next record"}});
  recordWindow(SearchViewIds::kDialog, SearchViewIds::kName, SearchViewIds::kEditor, SearchViewIds::kForward,
               SearchViewIds::kBackward);
  dialog(SearchIds::kDialog, {}, {{SearchIds::kString, "Search for"}});
  dialog(LocalSearchIds::kDialog, {}, {{LocalSearchIds::kString, "Search for"}});
  dialog(ResultsIds::kDialog, {}, {{ResultsIds::kList, "Search results"}});
  dialog(ModuleListIds::kDialog, {}, {{ModuleListIds::kList, "Data files used in global searches"}});
  dialog(TargetIds::kDialog, {}, {{TargetIds::kList, "Data modules"}});
  dialog(DefaultModuleIds::kDialog, {}, {{DefaultModuleIds::kCombo, "Default module"}});
  dialog(LocatorIds::kDialog,
         {{DID_FILENAME_TXT, DID_FILENAME_ED},
          {DID_DRIVE_TXT, DID_DRIVE_CB},
          {DID_FILTER_TXT, DID_FILTER_CB},
          {DID_DIRECTORY_TXT, DID_DIRECTORY_LB},
          {DID_FILES_TXT, DID_FILES_LB}},
         {});
  dialog(ExtensionIds::kDialog, {}, {{ExtensionIds::kField, "File extension"}});
  dialog(NewModuleIds::kDialog, {{kNewNameLabel, NewModuleIds::kName}, {kNewSizeLabel, NewModuleIds::kSize}},
         {});
  dialog(NewSizeIds::kDialog, {}, {{NewSizeIds::kSizeSpin, "Possible sizes in kbytes"}});
  dialog(RecordFileIds::kDialog, {}, {{RecordFileIds::kName, "File name"}});
  dialog(SaveAllIds::kDialog, {{kSaveAllLabel, SaveAllIds::kName}}, {});
  dialog(DupeNameIds::kDialog, {{kDupeNameLabel, DupeNameIds::kName}}, {});
  dialog(OsNameIds::kDialog, {}, {{OsNameIds::kName, "Record name"}});
  dialog(EncodingIds::kDialog, {{EncodingIds::kLabel, EncodingIds::kEncodings}}, {});
  dialog(FindIds::kDialog, {{FindIds::kLabel, FindIds::kField}}, {{FindIds::kList, "Records found"}});
  dialog(HistoryIds::kDialog, {}, {{VersionListIds::kList, "Versions kept"}});
  dialog(DeletedIds::kDialog, {}, {{VersionListIds::kList, "Deleted records"}});
  dialog(VersionIds::kDialog, {}, {{VersionIds::kEditor, "Text of the version"}});
  dialog(LimitsIds::kDialog, {},
         {{LimitsIds::kKeep, "Versions kept of each record"},
          {LimitsIds::kBytes, "Megabytes the history may take"}});
}
